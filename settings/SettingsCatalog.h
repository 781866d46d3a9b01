#pragma once
// The fixed keys of the profile that runs and the window read, in the order of their sections,
// each with the default its usual reader passes and, for a key of "Extended", the values it
// names: what `velmara-cli --settings` lists, what `--set` checks and docs/profile.md describes.
// The user patterns, the group sections and the entity table hold names chosen by the user and
// are not in it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

// The values the readers of the "Extended" keys name; any other value reads as the default.
inline constexpr std::string_view kInputCodeChoices[] = {"auto", "sjis", "euc", "jis", "utf8"};
inline constexpr std::string_view kOutputCodeChoices[] = {"sjis", "utf8"};
inline constexpr std::string_view kLineEndsChoices[] = {"crlf", "lf"};
inline constexpr std::string_view kUnmappableChoices[] = {"geta", "question", "reference"};
inline constexpr std::string_view kFlagChoices[] = {"0", "1"};
inline constexpr std::string_view kTablesChoices[] = {"tab", "aligned"};

struct CatalogEntry {
    std::string_view section;
    std::string_view key;
    bool isInt;
    std::string def;  // an integer's default in decimal
    // The values the key's reader tells apart, compared byte for byte; empty for a key whose
    // every value reads (a number by its leading digits, a text as it stands).
    std::span<const std::string_view> choices = {};
    bool orEmpty = false;  // an empty value is one of the choices too
};

const std::vector<CatalogEntry>& SettingsCatalog();

// The entry of the key, its names matched without regard to ASCII case; null when the
// catalogue does not hold it.
const CatalogEntry* FindCatalogEntry(std::string_view section, std::string_view key);

// Whether the program fixes the keys of the section: every section of the catalogue but the
// entity table, whose keys are the user's references.
bool HasFixedKeys(std::string_view section);
// Whether the program reads the key: a key of the catalogue or a user pattern ("UserDef1" to
// "UserDef10" of "Initial"). A key of a section with fixed keys that is not read is most likely
// mistyped.
bool IsReadKey(std::string_view section, std::string_view key);

// Whether the key's reader tells the value apart: one of its choices, or any value of a key
// without choices. A value it does not name reads as the key's default.
bool IsChoice(const CatalogEntry& entry, std::string_view value);

// The choices of an entry as a message names them: "sjis or utf8", "auto, ..., utf8 or empty".
std::string ChoiceNames(std::span<const std::string_view> choices, bool orEmpty = false);

}  // namespace velmara
