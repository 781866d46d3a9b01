/*
 * Builds the reference texts and profile keys of the entity table from one array of codes, and
 * moves default or stored values through the settings store. NamedReference and NumberedReference
 * spell a row as it appears in a document, and EntityKeyOf turns such a spelling into the key it
 * is stored under. Reset and copy both walk the array, gather key and value pairs, and hand them
 * to the store in a single call. The last two functions test what a user types against the length
 * rule and the key rules, without touching the store.
 */
#include "EntityTable.h"

#include "ProfileFile.h"

namespace velmara {

// Full-width characters are their Shift-JIS bytes; 5C and 7E are the yen sign and the overline
// of the JIS X 0201 single-byte set. Letters get their base letter in their own case.
const std::array<EntityCode, 93> EntityCodes = {{
    {161, "iexcl", "", ""},
    {162, "cent", "\x81\x91", "\x81\x91"},
    {163, "pound", "\x81\x92", "\x81\x92"},
    {164, "curren", "", ""},
    {165, "yen", "\x5C", "\x5C"},
    {166, "brvbar", "\x7C", "\x7C"},
    {167, "sect", "\x81\x98", "\x81\x98"},
    {168, "uml", "", ""},
    {170, "ordf", "\x86\x81", "\x86\x81"},
    {171, "laquo", "\x81\xE1", "\x81\x73"},
    {172, "not", "\x81\xCA", "\x81\xCA"},
    {173, "shy", "", ""},
    {175, "macr", "\x7E", "\x7E"},
    {176, "deg", "\x81\x4B", "\x81\x4B"},
    {177, "plusmn", "\x81\x7D", "\x81\x7D"},
    {178, "sup2", "2", "2"},
    {179, "sup3", "3", "3"},
    {180, "acute", "", ""},
    {181, "micro", "\x83\xCA", "\x83\xCA"},
    {182, "para", "\x81\xF7", "\x81\xF7"},
    {183, "middot", "", ""},
    {184, "cedil", "", ""},
    {185, "sup1", "1", "1"},
    {186, "ordm", "\x81\x4B", ""},
    {187, "raquo", "\x81\x74", "\x81\x74"},
    {188, "frac14", "1/4", "1/4"},
    {189, "frac12", "1/2", "1/2"},
    {190, "frac34", "3/4", "3/4"},
    {191, "iquest", "?", ""},
    {192, "Agrave", "A", "A"},
    {193, "Aacute", "A", "A"},
    {194, "Acirc", "A", "A"},
    {195, "Atilde", "A", "A"},
    {196, "Auml", "A", "A"},
    {197, "Aring", "A", "A"},
    {198, "AElig", "AE", "AE"},
    {199, "Ccedil", "C", "C"},
    {200, "Egrave", "E", "E"},
    {201, "Eacute", "E", "E"},
    {202, "Ecirc", "E", "E"},
    {203, "Euml", "E", "E"},
    {204, "Igrave", "I", "I"},
    {205, "Iacute", "I", "I"},
    {206, "Icirc", "I", "I"},
    {207, "Iuml", "I", "I"},
    {208, "ETH", "D", "D"},
    {209, "Ntilde", "N", "N"},
    {210, "Ograve", "O", "O"},
    {211, "Oacute", "O", "O"},
    {212, "Ocirc", "O", "O"},
    {213, "Otilde", "O", "O"},
    {214, "Ouml", "O", "O"},
    {215, "times", "\x81\x7E", "\x81\x7E"},
    {216, "Oslash", "O", "O"},
    {217, "Ugrave", "U", "U"},
    {218, "Uacute", "U", "U"},
    {219, "Ucirc", "U", "U"},
    {220, "Uuml", "U", "U"},
    {221, "Yacute", "Y", "Y"},
    {222, "THORN", "", ""},
    {223, "szlig", "", ""},
    {224, "agrave", "a", "a"},
    {225, "aacute", "a", "a"},
    {226, "acirc", "a", "a"},
    {227, "atilde", "a", "a"},
    {228, "auml", "a", "a"},
    {229, "aring", "a", "a"},
    {230, "aelig", "ae", "ae"},
    {231, "ccedil", "c", "c"},
    {232, "egrave", "e", "e"},
    {233, "eacute", "e", "e"},
    {234, "ecirc", "e", "e"},
    {235, "euml", "e", "e"},
    {236, "igrave", "i", "i"},
    {237, "iacute", "i", "i"},
    {238, "icirc", "i", "i"},
    {239, "iuml", "i", "i"},
    {240, "eth", "", ""},
    {241, "ntilde", "n", "n"},
    {242, "ograve", "o", "o"},
    {243, "oacute", "o", "o"},
    {244, "ocirc", "o", "o"},
    {245, "otilde", "o", "o"},
    {246, "ouml", "o", "o"},
    {247, "divide", "\x81\x80", "\x81\x80"},
    {248, "oslash", "o", "o"},
    {249, "ugrave", "u", "u"},
    {250, "uacute", "u", "u"},
    {251, "ucirc", "u", "u"},
    {252, "uuml", "u", "u"},
    {253, "yacute", "y", "y"},
    {254, "thorn", "", ""},
    {255, "yuml", "y", "y"},
}};

std::string NamedReference(const EntityCode& entity) {
    std::string reference = "&";
    (reference += entity.name) += ';';
    return reference;
}

// The result also serves as the profile key unchanged: the byte after "&" is "#", so EntityKeyOf
// would add no "+". Code 233 gives "&#233;".
std::string NumberedReference(const EntityCode& entity) {
    std::string reference = "&#";
    (reference += std::to_string(entity.code)) += ';';
    return reference;
}

std::string EntityKeyOf(std::string_view reference) {
    std::string buffer;
    // The view may point into the local buffer, so it is copied into a string before the buffer
    // goes away.
    return std::string(EntityKeyOf(reference, buffer));
}

// The result views either the reference or the buffer, so it holds only while both stay alive and
// unchanged. "&Eacute;" becomes "&Eacute;+", while "&eacute;" and "&#201;" come back as they are.
std::string_view EntityKeyOf(std::string_view reference, std::string& buffer) {
    // The size test comes first because a text of fewer than two bytes has no byte after "&" to
    // look at.
    if (reference.size() < 2 || reference[1] < 'A' || reference[1] > 'Z') return reference;
    buffer.assign(reference);
    buffer += '+';
    return buffer;
}

namespace {

// Has the same signature as NumberedReference, so that CopyRows can take either one as its source
// or target layout.
std::string NamedKey(const EntityCode& e) { return EntityKeyOf(NamedReference(e)); }

using KeyOfRow = std::string (*)(const EntityCode&);

// Copies every non-empty value of one row layout onto the other, in code order, as one write.
// The two layouts' keys differ, so reading every row first reads what a row-by-row copy reads.
void CopyRows(SettingsStore& settings, KeyOfRow fromKey, KeyOfRow toKey) {
    std::vector<ProfileFile::Entry> rows;
    for (const EntityCode& e : EntityCodes) {
        // The empty default makes an absent key look like an empty value, and both are skipped
        // below, leaving the target row as it was.
        std::string value = settings.GetString(section::kDiacritics, fromKey(e), "");
        if (!value.empty()) rows.push_back({toKey(e), std::move(value)});
    }
    // With nothing to copy, the store is not called at all.
    if (!rows.empty()) settings.PutStrings(section::kDiacritics, rows);
}

}  // namespace

bool ResetEntityDefaults(SettingsStore& settings) {
    // The named rows never include "Code", so it reads the same before them as after.
    std::vector<ProfileFile::Entry> rows;
    // Empty defaults are written too, unlike in CopyRows, so a reset also clears a user's text for
    // a code such as 161.
    for (const EntityCode& e : EntityCodes)
        rows.push_back({NamedKey(e), std::string(e.namedDefault)});
    if (settings.GetInt(setting::kCode) == 1)
        for (const EntityCode& e : EntityCodes)
            rows.push_back({NumberedReference(e), std::string(e.numberedDefault)});
    return settings.PutStrings(section::kDiacritics, rows);
}

void CopyCodesToNames(SettingsStore& settings) { CopyRows(settings, NumberedReference, NamedKey); }

void CopyNamesToCodes(SettingsStore& settings) { CopyRows(settings, NamedKey, NumberedReference); }

// "&Eacute;" and "&eacute;" differ here only by case, so a caller needs EntityKeyOf before using
// an entry as a key.
std::vector<std::string> EditableReferences(SettingsStore& settings) {
    std::vector<std::string> references;
    for (const EntityCode& e : EntityCodes) references.push_back(NamedReference(e));
    if (settings.GetInt(setting::kCode) == 1)
        for (const EntityCode& e : EntityCodes) references.push_back(NumberedReference(e));
    return references;
}

bool ReplacementFits(std::string_view reference, std::string_view replacement) {
    // Equal length is refused: "&yen;" has 5 bytes and so takes at most 4, which is two
    // double-byte characters.
    return replacement.size() < reference.size();
}

bool IsStorableReference(std::string_view reference) {
    // The key is tested with its "+", as it would be stored; the empty value is there because only
    // the key is in question.
    return ProfileFile::CanStore(section::kDiacritics, EntityKeyOf(reference), "");
}

}  // namespace velmara
