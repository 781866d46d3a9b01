/*
 * Prints the settings in two passes, first the catalog's entries with the values the store gives
 * for them, then the run-only values whose keys the catalog lacks, both through one lambda that
 * adds the source.
 */
#include "SettingsCommand.h"

#include <cstdio>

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

// Case is ignored, so a run value whose key is spelled in other case than the catalog's is not
// listed a second time.
bool InCatalog(std::string_view section, std::string_view key) {
    for (const CatalogEntry& entry : SettingsCatalog())
        if (EqualsNoCase(entry.section, section) && EqualsNoCase(entry.key, key)) return true;
    return false;
}

}  // namespace

int PrintSettings(SettingsStore& settings) {
    TerminalText text;
    auto print = [&](std::string_view section, std::string_view key, const std::string& value) {
        // Line() escapes control bytes: a tab inside a value prints as \x09, which leaves the tab
        // before the source as the only one.
        const std::string line = std::string(section) + "/" + std::string(key) + "=" + value;
        std::printf("%s\t%s\n", text.Line(line).c_str(),
                    SourceName(settings.SourceOf(section, key)));
    };
    for (const CatalogEntry& entry : SettingsCatalog()) {
        const std::string value =
            entry.isInt
                ? std::to_string(settings.GetInt(entry.section, entry.key, std::stoi(entry.def)))
                : settings.GetString(entry.section, entry.key, entry.def);
        print(entry.section, entry.key, value);
    }
    for (const SettingsStore::RunValue& run : settings.RunValues())
        if (!InCatalog(run.section, run.key)) print(run.section, run.key, run.value);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace velmara
