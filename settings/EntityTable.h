#pragma once
// The entity table: the profile section "#Diacritics#", whose keys are character references and
// whose values are their replacement texts in Shift-JIS.
//
// Each of the Latin-1 codes 161 to 255 except 169 and 174 (which the decoder translates itself)
// has a named row ("&eacute;") and a numbered row ("&#233;"). The flag "Code" = 1 makes the
// numbered rows part of the editable table: the editor lists them and the reset writes them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsStore.h"

namespace velmara {

struct EntityCode {
    int code;
    std::string_view name;             // as in "&name;"
    std::string_view namedDefault;     // default of the named row
    std::string_view numberedDefault;  // default of the numbered row
};

// The 93 codes in code order.
extern const std::array<EntityCode, 93> EntityCodes;

// "&name;" and "&#code;": the references as written in a document and shown by the editor.
std::string NamedReference(const EntityCode& entity);
std::string NumberedReference(const EntityCode& entity);

// The key of a reference written from "&" through ";": the text itself, with "+" appended when
// the byte after "&" is an upper-case letter, because profile keys ignore case and "&Eacute;"
// must stay apart from "&eacute;".
std::string EntityKeyOf(std::string_view reference);
// The same key without an allocation: the reference itself when it needs no "+", else the key
// formed in `buffer`.
std::string_view EntityKeyOf(std::string_view reference, std::string& buffer);

// Writes the default of every named row, then, when "Code" is 1, of every numbered row, in code
// order, as one write of the file. Other keys of the section are left as they are. Returns
// whether the table is on disk (the command line reports a failure; the editor does not).
bool ResetEntityDefaults(SettingsStore& settings);

// For each code in code order, copies a non-empty numbered value onto the named row
// ("Code->Entity name"), whatever "Code" says, as one write. An empty value is never copied.
void CopyCodesToNames(SettingsStore& settings);

// For each code in code order, copies a non-empty named value onto the numbered row
// ("Entity name->Code"), whatever "Code" says, as one write. An empty value is never copied.
void CopyNamesToCodes(SettingsStore& settings);

// The references the editor lists, unsorted: the 93 named ones, then, when "Code" is 1, the 93
// numbered ones. Shown as written, without the "+" of the keys.
std::vector<std::string> EditableReferences(SettingsStore& settings);

// The length rule the decoder relies on to replace in place: a replacement has fewer bytes than
// the reference it replaces, counted as written (without the key's "+").
bool ReplacementFits(std::string_view reference, std::string_view replacement);

// Whether the key of a reference typed into the editor can be stored so that it reads back
// unchanged: not empty, no "=", no line break, no blank at either end, not starting with "[" or
// ";". The editor tests ReplacementFits first, which already fails for an empty reference.
bool IsStorableReference(std::string_view reference);

}  // namespace velmara
