// The tag tables of a run: the delete-mode table, and the replace-mode table that starts from it
// and takes the current group's replacement texts on top.

#include "tags/TagTables.h"

#include <array>

#include "ReplacementGroups.h"
#include "SettingsStore.h"
#include "SjisText.h"

namespace velmara {

namespace {

struct TagEntry {
    std::string_view head;
    std::string_view value;
};

// Inserted in this order. <PRE> and </PRE> are handled before any lookup but stay listed.
constexpr std::array<TagEntry, 51> kDeleteTable = {{
    {"<BLOCKQUOTE>", "\n"}, {"</BLOCKQUOTE>", "\n"}, {"<FORM", "\n"},    {"<HR>", "\n"},
    {"<HR", "\n"},          {"<H1>", "\n"},          {"<H2>", "\n"},     {"<H3>", "\n"},
    {"<H4>", "\n"},         {"<H5>", "\n"},          {"<H6>", "\n"},     {"<H1", "\n"},
    {"<H2", "\n"},          {"<H3", "\n"},           {"<H4", "\n"},      {"<H5", "\n"},
    {"<H6", "\n"},          {"</H1>", "\n"},         {"</H2>", "\n"},    {"</H3>", "\n"},
    {"</H4>", "\n"},        {"</H5>", "\n"},         {"</H6>", "\n"},    {"<PRE>", "\n"},
    {"</PRE>", "\n"},       {"<SOURCE>", "\n"},      {"<SCRIPT", "\n"},  {"<S1>", "\n"},
    {"<S2>", "\n"},         {"<S3>", "\n"},          {"<S4>", "\n"},     {"<S5>", "\n"},
    {"<S6>", "\n"},         {"<S7>", "\n"},          {"<S8>", "\n"},     {"<BR>", "\n"},
    {"<BQ>", "\n"},         {"</BQ>", "\n"},         {"</TITLE>", "\n"}, {"<OPTION>", "\n"},
    {"</CAPTION>", "\n"},   {"</TR>", "\n"},         {"<TR>", "\n"},     {"<TR", "\n"},
    {"<DL>", "\n"},         {"<DT>", "\n"},          {"<DL", "\n"},      {"<DT", "\n"},
    {"</UL>", "\n"},        {"<P>", "\n\n"},         {"</P>", "\n\n"},
}};

// Whether the value holds a backslash-n or backslash-t escape. The second byte of a two-byte
// character is stepped over, so the kanji 0x95 0x5C followed by "n" is no escape.
bool HasLineFeedOrTabEscape(std::string_view value) {
    for (size_t i = 0; i + 1 < value.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(value[i]))) {
            ++i;
        } else if (value[i] == '\\') {
            const char next = value[i + 1];
            if (next == 'n' || next == 't') return true;
            if (next == '\\') ++i;  // a doubled backslash: its second half starts nothing
        }
    }
    return false;
}

// Resolves backslash-n, backslash-t and a doubled backslash. A two-byte character is copied
// whole, so a second byte 0x5C (as in many kanji) never starts an escape.
std::string ResolveEscapes(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (IsSjisLeadByte(static_cast<unsigned char>(c))) {
            out += c;
            if (i + 1 < value.size()) out += value[++i];
        } else if (c == '\\' && i + 1 < value.size() &&
                   (value[i + 1] == 'n' || value[i + 1] == 't' || value[i + 1] == '\\')) {
            const char next = value[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

TagTable DeleteTable(bool htmlBlocks) {
    TagTable table;
    for (const TagEntry& entry : kDeleteTable) table.Set(entry.head, entry.value);
    if (htmlBlocks) AddHtmlBlockTags(table);
    return table;
}

TagTable ReplaceTable(SettingsStore& settings, std::string_view group, bool htmlBlocks) {
    TagTable table = DeleteTable(htmlBlocks);
    // Fixed tags resolve their escapes only when a line feed or TAB escape occurs, so a value
    // whose only escape is a doubled backslash keeps both backslashes.
    for (std::string_view tag : BuiltinTags) {
        const std::string value = settings.GetString(group, tag, "");
        if (value.empty()) continue;
        table.Set(tag, HasLineFeedOrTabEscape(value) ? ResolveEscapes(value) : value);
    }
    // Listed tags resolve their escapes whenever a backslash occurs.
    for (std::string_view listKey : {setting::kGroupList0, setting::kGroupList1}) {
        const std::string list = settings.GetString(group, listKey, "");
        for (std::string_view tag : SplitList(list)) {
            std::string value = settings.GetString(group, tag, "");
            if (value.find('\\') != std::string::npos) value = ResolveEscapes(value);
            if (!value.empty()) table.Set(tag, value);
        }
    }
    return table;
}

}  // namespace velmara
