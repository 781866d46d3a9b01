/*
 * Builds one table of profile keys from the schema's setting constants and answers lookups by
 * scanning it from the top. The Entry overloads turn a typed setting into a row, with an integer
 * default written out as decimal text; key and section queries walk the rows, while the choice
 * functions work on the list of values a row carries. A key added to the schema is unknown to
 * these lookups until a row for it is added here too. The table is built at first use and stays
 * constant, so calls may come in any order.
 */
#include "SettingsCatalog.h"

#include <algorithm>
#include <cstdio>

#include "ProfileSchema.h"
#include "SjisText.h"

namespace velmara {

namespace {

CatalogEntry Entry(const IntSetting& s) { return {s.section, s.key, true, std::to_string(s.def)}; }
CatalogEntry Entry(const StringSetting& s) { return {s.section, s.key, false, std::string(s.def)}; }

CatalogEntry Entry(const IntSetting& s, std::span<const std::string_view> choices) {
    CatalogEntry entry = Entry(s);
    entry.choices = choices;
    return entry;
}
CatalogEntry Entry(const StringSetting& s, std::span<const std::string_view> choices,
                   bool orEmpty = false) {
    CatalogEntry entry = Entry(s);
    entry.choices = choices;
    entry.orEmpty = orEmpty;
    return entry;
}

// The user patterns of "Initial": the form reads "UserDef1" to "UserDef10".
constexpr int kUserPatterns = 10;

}  // namespace

// The static local lives until the program ends, so the pointers FindCatalogEntry hands out stay
// valid. Rows hold views and spans, not copies, of names and choices: a new row needs a choice
// array with static storage, as the constexpr arrays of the header have.
const std::vector<CatalogEntry>& SettingsCatalog() {
    using namespace setting;
    // An empty "InputCode" leaves the code to "Euc2Sjis" and "CharCodeConv".
    static const std::vector<CatalogEntry> catalog = {
        Entry(kExt),
        Entry(kOutDir),
        Entry(kMode),
        Entry(kNoExtChange),
        Entry(kCharCodeConv),
        Entry(kEuc2Sjis),
        Entry(kDirStructure),
        Entry(kDelete),
        Entry(kReplace),
        Entry(kDelSpace),
        Entry(kSubDir),
        Entry(kBinary),
        Entry(kPartial),
        Entry(kSucceedingLFOn),
        Entry(kSucceedingLF),
        Entry(kCurName),
        Entry(kUserDefNames),
        Entry(kTimeRenDir),
        Entry(kShreExt),
        Entry(kIndent),
        Entry(kNum),
        Entry(kIndentCols),
        Entry(kMetaCode),
        Entry(kEnableBeep),
        Entry(kPrevDir),
        Entry(kTimeMode),
        Entry(kConv2Norm),
        Entry(kFileName),
        Entry(kExec),
        Entry(kExecExt),
        Entry(kPict),
        Entry(kPictExt),
        Entry(kData),
        Entry(kDataExt),
        Entry(kArc),
        Entry(kArcExt),
        Entry(kUser),
        Entry(kUserExt),
        Entry(kVerifyMode),
        Entry(kVerifyNewExt),
        Entry(kCode),
        Entry(kInputCode, kInputCodeChoices, true),
        Entry(kOutputCode, kOutputCodeChoices),
        Entry(kLineEnds, kLineEndsChoices),
        Entry(kUnmappable, kUnmappableChoices),
        Entry(kHtml, kFlagChoices),
        Entry(kKeepNames, kFlagChoices),
        Entry(kTables, kTablesChoices),
        Entry(kWrap),
        Entry(kListMark),
    };
    return catalog;
}

const CatalogEntry* FindCatalogEntry(std::string_view section, std::string_view key) {
    for (const CatalogEntry& entry : SettingsCatalog())
        if (EqualsNoCase(entry.section, section) && EqualsNoCase(entry.key, key)) return &entry;
    return nullptr;
}

bool HasFixedKeys(std::string_view section) {
    // Tested before the scan, so a catalogue row in this section cannot turn the answer to true.
    if (EqualsNoCase(section, section::kDiacritics)) return false;
    for (const CatalogEntry& entry : SettingsCatalog())
        if (EqualsNoCase(entry.section, section)) return true;
    return false;
}

bool IsReadKey(std::string_view section, std::string_view key) {
    if (FindCatalogEntry(section, key)) return true;
    if (!EqualsNoCase(section, section::kInitial)) return false;
    for (int n = 1; n <= kUserPatterns; ++n) {
        char name[16];
        // The format goes to snprintf through data(), so the constant must end in a null byte, as
        // a string literal does. The longest name, "UserDef10", takes 9 characters and its
        // terminator, within the 16 of the buffer.
        std::snprintf(name, sizeof name, setting::kUserPatternFormat.data(), n);
        if (EqualsNoCase(key, name)) return true;
    }
    return false;
}

bool IsChoice(const CatalogEntry& entry, std::string_view value) {
    // An entry without choices accepts any text. Otherwise the match is exact, unlike that of the
    // key names: "UTF8" is not the choice "utf8".
    return entry.choices.empty() || (entry.orEmpty && value.empty()) ||
           std::find(entry.choices.begin(), entry.choices.end(), value) != entry.choices.end();
}

std::string ChoiceNames(std::span<const std::string_view> choices, bool orEmpty) {
    std::string names;
    const size_t count = choices.size() + (orEmpty ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        // The first item is tested before the last, so a single choice gets no separator. With
        // "sjis", "utf8" and orEmpty the count is 3 and the text grows as "sjis", ", utf8", " or
        // empty".
        names += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        // The index passes the end of choices only when orEmpty has raised the count by one, and
        // that extra item is the word "empty".
        names += i < choices.size() ? std::string(choices[i]) : std::string("empty");
    }
    return names;
}

}  // namespace velmara
