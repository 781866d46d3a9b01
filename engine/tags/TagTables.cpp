// The tag tables of a run: the delete-mode table, and the replace-mode table that starts from it
// and takes a group's replacement texts on top.

#include "tags/TagTables.h"

#include <array>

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

}  // namespace

TagTable DeleteTable(bool htmlBlocks) {
    TagTable table;
    for (const TagEntry& entry : kDeleteTable) table.Set(entry.head, entry.value);
    if (htmlBlocks) AddHtmlBlockTags(table);
    return table;
}

TagTable ReplaceTable(const std::vector<TagReplacement>& replacements, bool htmlBlocks) {
    TagTable table = DeleteTable(htmlBlocks);
    for (const TagReplacement& replacement : replacements)
        table.Set(replacement.tag, replacement.text);
    return table;
}

}  // namespace velmara
