// What a tag becomes with the "Html" switch on: the tag table decides, as in the rules, with the
// block tags added to the delete-mode table; a block tag with attributes that the table does not
// hold takes the text of the bare tag; <PRE> with attributes keeps the source's line breaks; a
// cell after the first of its row is set off by a TAB unless the table gives the cell a text;
// <SCRIPT> and <STYLE> open a body that is no text.

#include <algorithm>
#include <array>

#include "ConversionEngine.h"
#include "TagWalk.h"

namespace velmara {

namespace {

enum class BlockKind : uint8_t {
    kNone,
    kBreak,      // opening and closing tags break the line
    kOpenBreak,  // the opening tag breaks the line, the closing one gives nothing
    kCell,
    kRow,
    kTable,
    kPre,
    kScript,
    kStyle,
};

struct NamedKind {
    std::string_view name;
    BlockKind kind;
};

// Sorted by name, for a binary search.
constexpr std::array<NamedKind, 38> kKinds = {{
    {"ADDRESS", BlockKind::kBreak},    {"ARTICLE", BlockKind::kBreak},
    {"ASIDE", BlockKind::kBreak},      {"BLOCKQUOTE", BlockKind::kBreak},
    {"CENTER", BlockKind::kBreak},     {"DD", BlockKind::kOpenBreak},
    {"DETAILS", BlockKind::kBreak},    {"DIV", BlockKind::kBreak},
    {"DL", BlockKind::kBreak},         {"DT", BlockKind::kOpenBreak},
    {"FIGCAPTION", BlockKind::kBreak}, {"FIGURE", BlockKind::kBreak},
    {"FOOTER", BlockKind::kBreak},     {"FORM", BlockKind::kBreak},
    {"H1", BlockKind::kBreak},         {"H2", BlockKind::kBreak},
    {"H3", BlockKind::kBreak},         {"H4", BlockKind::kBreak},
    {"H5", BlockKind::kBreak},         {"H6", BlockKind::kBreak},
    {"HEADER", BlockKind::kBreak},     {"HGROUP", BlockKind::kBreak},
    {"HR", BlockKind::kOpenBreak},     {"LI", BlockKind::kOpenBreak},
    {"MAIN", BlockKind::kBreak},       {"NAV", BlockKind::kBreak},
    {"OL", BlockKind::kBreak},         {"P", BlockKind::kBreak},
    {"PRE", BlockKind::kPre},          {"SCRIPT", BlockKind::kScript},
    {"SECTION", BlockKind::kBreak},    {"STYLE", BlockKind::kStyle},
    {"SUMMARY", BlockKind::kBreak},    {"TABLE", BlockKind::kTable},
    {"TD", BlockKind::kCell},          {"TH", BlockKind::kCell},
    {"TR", BlockKind::kRow},           {"UL", BlockKind::kBreak},
}};
static_assert(std::is_sorted(kKinds.begin(), kKinds.end(),
                             [](const NamedKind& a, const NamedKind& b) {
                                 return a.name < b.name;
                             }));

constexpr size_t kLongestName = 10;

BlockKind KindOf(std::string_view name) {
    if (name.empty() || name.size() > kLongestName) return BlockKind::kNone;
    char upper[kLongestName];
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
    }
    const std::string_view key(upper, name.size());
    const auto it =
        std::lower_bound(kKinds.begin(), kKinds.end(), key,
                         [](const NamedKind& e, std::string_view k) { return e.name < k; });
    return it != kKinds.end() && it->name == key ? it->kind : BlockKind::kNone;
}

// The bare tag of a name: "<NAME>" or "</NAME>", upper-cased.
std::string BareTag(std::string_view name, bool closing) {
    std::string tag = closing ? "</" : "<";
    for (const char c : name) tag += c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
    return tag += '>';
}

}  // namespace

void ConversionEngine::AddHtmlBlockTags() {
    // A line feed for each block tag the table does not hold yet; <P> and </P> give two already.
    for (const NamedKind& entry : kKinds) {
        const bool both = entry.kind == BlockKind::kBreak || entry.kind == BlockKind::kTable ||
                          entry.kind == BlockKind::kRow || entry.kind == BlockKind::kPre;
        if (!both && entry.kind != BlockKind::kOpenBreak) continue;
        for (const bool closing : {false, true}) {
            if (closing && !both) continue;
            const std::string tag = BareTag(entry.name, closing);
            if (!m_tagTable.Find(tag)) m_tagTable.Set(tag, "\n");
        }
    }
}

void ConversionEngine::ActOnHtmlTag(const TagHead& head, std::string_view name, bool closing) {
    const BlockKind kind = KindOf(name);
    if (kind == BlockKind::kNone) {
        ActOnTag(head, m_pieceOutput);
        return;
    }
    // The bare tag stands in for one with attributes that the table does not hold.
    const bool takesBare = head.Overlong() || !m_tagTable.Find(head.Key(), head.Text());
    const std::string bare = takesBare ? BareTag(name, closing) : std::string();
    const TagHead bareHead = takesBare ? TagHead(bare, 0) : head;
    const TagHead& used = takesBare ? bareHead : head;
    const int table = std::min(m_html.tableDepth, HtmlState::kMaxTables);
    switch (kind) {
        case BlockKind::kCell:
            if (closing) break;
            if (const std::string* value = m_tagTable.Find(used.Key(), used.Text())) {
                m_pieceOutput.AppendReadable(*value);
            } else if (m_html.cells[table] > 0) {
                m_pieceOutput.Append('\t');
            }
            if (m_html.cells[table] < 32767) ++m_html.cells[table];
            return;
        case BlockKind::kRow:
            if (!closing) m_html.cells[table] = 0;
            break;
        case BlockKind::kTable:
            if (closing) {
                m_html.tableDepth = std::max(m_html.tableDepth - 1, 0);
            } else {
                m_html.tableDepth = std::min(m_html.tableDepth + 1, 32767);
                m_html.cells[std::min(m_html.tableDepth, HtmlState::kMaxTables)] = 0;
            }
            break;
        case BlockKind::kPre:
            // With or without attributes; the table gives its text, as for any other tag.
            m_bInPre = closing ? 0 : 1;
            LookUpTag(used, m_pieceOutput);
            return;
        case BlockKind::kScript:
        case BlockKind::kStyle:
            if (!closing) m_html.rawTextAfterTag = kind == BlockKind::kScript ? 1 : 2;
            LookUpTag(head, m_pieceOutput);
            return;
        default:
            break;
    }
    ActOnTag(used, m_pieceOutput);
}

}  // namespace velmara
