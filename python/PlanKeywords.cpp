/*
 * Turns the naming keywords of a plan call into the values the run is planned from: settings go as
 * text into the store's run-only layer, while pattern and update go into the request. A keyword
 * that was not given leaves its setting as the store has it. The order matters, since the mmddyy
 * check reads the store after time_mode is set, and update replaces the collision mode last.
 */
#include "PlanKeywords.h"

#include "Flags.h"
#include "OutputChoices.h"
#include "ProfileSchema.h"

namespace py = pybind11;

namespace velmara::python {

namespace {

// time_mode and entities are read below but not listed here, so Plan has to admit them through
// ConvertKeywordNames. profile is listed for Plan, which reads it itself.
constexpr std::string_view kNames[] = {"subdirs", "copy_tree", "ext",    "collisions", "keep_names",
                                       "pattern", "mmddyy",    "update", "profile"};

// Paired by index with the modes array in ApplyPlanKeywords, so both must keep the same order.
constexpr std::string_view kCollisionChoices[] = {"number", "ask", "overwrite"};

void SetFlag(SettingsStore& settings, const IntSetting& key, std::optional<bool> value) {
    // False writes "0", which is not the same as leaving the keyword out.
    if (value) settings.SetRunValue(key.section, key.key, *value ? "1" : "0");
}

// A str in Shift-JIS, as the profile holds it.
std::string ProfileText(const char* name, const std::string& text) {
    // Needs the interpreter's lock, which Plan still holds here.
    try {
        return py::str(text).attr("encode")("cp932").cast<std::string>();
    } catch (py::error_already_set&) {
        throw py::value_error(std::string("plan(): ") + name + " " + text +
                              " is not text that Shift-JIS can hold");
    }
}

}  // namespace

std::span<const std::string_view> PlanKeywordNames() { return kNames; }

void ApplyPlanKeywords(const Keywords& keywords, SettingsStore& settings, RunPlanRequest& request) {
    SetFlag(settings, setting::kSubDir, keywords.Flag("subdirs"));
    SetFlag(settings, setting::kDirStructure, keywords.Flag("copy_tree"));
    SetFlag(settings, setting::kKeepNames, keywords.Flag("keep_names"));
    SetFlag(settings, setting::kTimeMode, keywords.Flag("time_mode"));
    SetFlag(settings, setting::kConv2Norm, keywords.Flag("entities"));
    if (const auto ext = keywords.Text("ext")) {
        // "txt" passes; "", ".txt" and "tar.gz" raise ValueError.
        if (ext->empty() || ext->find_first_of("/.") != std::string::npos)
            throw py::value_error("plan(): ext must be an extension without a dot, not '" + *ext +
                                  "'");
        settings.SetRunValue(setting::kExt.section, setting::kExt.key, ProfileText("ext", *ext));
    }
    if (const auto mode = keywords.Choice("collisions", kCollisionChoices)) {
        const CollisionMode modes[] = {CollisionMode::kNumber, CollisionMode::kAsk,
                                       CollisionMode::kOverwrite};
        // "ask" matches index 1 and stores the value of CollisionMode::kAsk.
        for (size_t i = 0; i < std::size(kCollisionChoices); ++i)
            if (*mode == kCollisionChoices[i])
                settings.SetRunValue(setting::kMode.section, setting::kMode.key,
                                     std::to_string(StoredValue(modes[i])));
    }
    // mmddyy=False acts like no keyword: nothing is written.
    if (keywords.Flag("mmddyy").value_or(false)) {
        if (!IsOn(settings.GetInt(setting::kTimeMode)))
            throw py::value_error("plan(): mmddyy needs the TIME mode (time_mode=True)");
        settings.SetRunValue(setting::kTimeRenDir.section, setting::kTimeRenDir.key, "1");
    }
    // Unlike ext, the pattern stays in UTF-8.
    if (const auto pattern = keywords.Text("pattern")) request.pattern = *pattern;
    request.update = keywords.Flag("update").value_or(false);
    if (request.update) {
        // The output each source would get by overwriting: the collision mode of the run.
        const auto mode = keywords.Text("collisions");
        if (mode && *mode != "overwrite")
            throw py::value_error(
                "plan(): update overwrites older outputs; it takes no "
                "collisions='" +
                *mode + "'");
        // Written even when collisions was not given, so no other stored mode applies to an
        // update.
        settings.SetRunValue(setting::kMode.section, setting::kMode.key,
                             std::to_string(StoredValue(CollisionMode::kOverwrite)));
    }
}

}  // namespace velmara::python
