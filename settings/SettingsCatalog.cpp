/*
 * Turns the typed setting constants of the profile schema into one uniform list, with each default
 * as text. The list is written out by hand, so a setting added to the schema appears here only
 * once it gets its own Entry line.
 */
#include "SettingsCatalog.h"

#include "ProfileSchema.h"

namespace velmara {

namespace {

// The overload chosen by the constant's type sets isInt, so the flag cannot disagree with the
// schema; a default of 3 becomes "3".
CatalogEntry Entry(const IntSetting& s) { return {s.section, s.key, true, std::to_string(s.def)}; }
CatalogEntry Entry(const StringSetting& s) { return {s.section, s.key, false, std::string(s.def)}; }

}  // namespace

const std::vector<CatalogEntry>& SettingsCatalog() {
    using namespace setting;
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. The order written here is the order callers see.
    static const std::vector<CatalogEntry> catalog = {
        Entry(kExt),          Entry(kOutDir),         Entry(kMode),         Entry(kNoExtChange),
        Entry(kCharCodeConv), Entry(kEuc2Sjis),       Entry(kDirStructure), Entry(kDelete),
        Entry(kReplace),      Entry(kDelSpace),       Entry(kSubDir),       Entry(kBinary),
        Entry(kPartial),      Entry(kSucceedingLFOn), Entry(kSucceedingLF), Entry(kCurName),
        Entry(kUserDefNames), Entry(kTimeRenDir),     Entry(kShreExt),      Entry(kIndent),
        Entry(kNum),          Entry(kIndentCols),     Entry(kMetaCode),     Entry(kEnableBeep),
        Entry(kPrevDir),      Entry(kTimeMode),       Entry(kConv2Norm),    Entry(kFileName),
        Entry(kExec),         Entry(kExecExt),        Entry(kPict),         Entry(kPictExt),
        Entry(kData),         Entry(kDataExt),        Entry(kArc),          Entry(kArcExt),
        Entry(kUser),         Entry(kUserExt),        Entry(kVerifyMode),   Entry(kVerifyNewExt),
        Entry(kCode),         Entry(kInputCode),      Entry(kOutputCode),   Entry(kLineEnds),
        Entry(kUnmappable),   Entry(kHtml),
    };
    return catalog;
}

}  // namespace velmara
