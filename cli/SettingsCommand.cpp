/*
 * Lists the effective settings in three passes: the catalogue, then the current replacement group
 * when replace mode is on, then whatever run values are left. Each pass hands its keys to one
 * lambda in PrintSettings, which skips a pair already printed, so the order of the passes decides
 * where a key appears.
 */
#include "SettingsCommand.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Flags.h"
#include "ReplacementGroups.h"
#include "SettingsCatalog.h"
#include "SettingsStore.h"
#include "SjisText.h"
#include "TerminalText.h"

namespace velmara {

namespace {

const char* SourceName(SettingSource source) {
    switch (source) {
        case SettingSource::kRunOnly:
            return "flag";
        case SettingSource::kProfile:
            return "profile";
        case SettingSource::kDefault:
            break;
    }
    return "default";
}

// The keys of the replacement group that a run in replace mode reads, in the order it reads
// them: the built-in tags, the two lists of added tags, then each tag they list.
std::vector<std::string> GroupKeys(SettingsStore& settings, std::string_view group) {
    std::vector<std::string> keys(BuiltinTags.begin(), BuiltinTags.end());
    for (std::string_view list : {setting::kGroupList0, setting::kGroupList1})
        keys.emplace_back(list);
    // A tag that stands in both lists, or is built in as well, is returned more than once;
    // PrintSettings drops the repeats.
    for (std::string_view list : {setting::kGroupList0, setting::kGroupList1}) {
        const std::string tags = settings.GetString(group, list, "");
        for (std::string_view tag : SplitList(tags)) keys.emplace_back(tag);
    }
    return keys;
}

}  // namespace

int PrintSettings(SettingsStore& settings) {
    TerminalText text;
    struct Printed {
        std::string section;
        std::string key;
    };
    std::vector<Printed> printed;
    auto print = [&](std::string_view section, std::string_view key, const std::string& value) {
        // The comparison ignores case, so a run value whose key differs from a catalogue key only
        // in case gets no second line, and the catalogue's spelling is the one shown.
        for (const Printed& p : printed)
            if (EqualsNoCase(p.section, section) && EqualsNoCase(p.key, key)) return;
        printed.push_back({std::string(section), std::string(key)});
        // Only this part goes through Line, which turns a tab inside a value into \x09, so the one
        // raw tab on the line is the separator.
        const std::string line = std::string(section) + "/" + std::string(key) + "=" + value;
        std::printf("%s\t%s\n", text.Line(line).c_str(),
                    SourceName(settings.SourceOf(section, key)));
    };
    for (const CatalogEntry& entry : SettingsCatalog()) {
        // The default of an integer entry must be numeric text, as std::stoi throws on anything
        // else.
        std::string value =
            entry.isInt
                ? std::to_string(settings.GetInt(entry.section, entry.key, std::stoi(entry.def)))
                : settings.GetString(entry.section, entry.key, entry.def);
        if (!entry.isInt && !IsChoice(entry, value)) value = entry.def;
        print(entry.section, entry.key, value);
    }
    if (IsOn(settings.GetInt(setting::kReplace))) {
        const std::string group = settings.GetString(setting::kCurName);
        for (const std::string& key : GroupKeys(settings, group))
            print(group, key, settings.GetString(group, key, ""));
    }
    for (const SettingsStore::RunValue& run : settings.RunValues())
        print(run.section, run.key, run.value);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace velmara
