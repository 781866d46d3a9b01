// What a tag becomes with the "Html" switch on: the tag table decides, as in the classic reading,
// with the block tags added to the delete-mode table; a block tag with attributes that the table
// does not hold takes the text of the bare tag; <PRE> with attributes keeps the source's line
// breaks; a cell after the first of its row is set off by a TAB unless the table gives the cell a
// text; <SCRIPT> and <STYLE> are looked up as they stand (the scanner reads their bodies as no
// text).

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "Ascii.h"
#include "core/ConversionEngine.h"
#include "tags/TagTables.h"
#include "tags/TagWalk.h"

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

// A name of up to 10 bytes, upper-cased, as two numbers: a lookup compares numbers, not bytes.
struct NameKey {
    uint64_t low = 0;
    uint64_t high = 0;  // bytes 8 and 9, and the length

    bool operator==(const NameKey&) const = default;
};

constexpr NameKey KeyOfName(std::string_view name) {
    NameKey key;
    for (size_t i = 0; i < name.size(); ++i) {
        const uint64_t byte = static_cast<unsigned char>(AsciiUpper(name[i]));
        if (i < 8)
            key.low |= byte << (8 * i);
        else
            key.high |= byte << (8 * (i - 8));
    }
    key.high |= uint64_t{name.size()} << 16;
    return key;
}

// The kinds by name in an open-addressing table of 128 slots, and the bare tags of each, formed
// once: a tag's kind is one multiplication and, mostly, one compare.
class Kinds {
public:
    struct Slot {
        NameKey key;
        BlockKind kind = BlockKind::kNone;
        int entry = -1;
    };

    Kinds() {
        for (size_t i = 0; i < kKinds.size(); ++i) {
            const NameKey key = KeyOfName(kKinds[i].name);
            size_t slot = SlotOf(key);
            while (m_slots[slot].entry >= 0) slot = (slot + 1) % kSlots;
            m_slots[slot] = {key, kKinds[i].kind, static_cast<int>(i)};
            m_bare[i][0] = std::make_unique<TagHead>(BareTag(kKinds[i].name, false), 0);
            m_bare[i][1] = std::make_unique<TagHead>(BareTag(kKinds[i].name, true), 0);
        }
    }

    const Slot* Find(std::string_view name) const {
        if (name.empty() || name.size() > kLongestName) return nullptr;
        const NameKey key = KeyOfName(name);
        for (size_t slot = SlotOf(key);; slot = (slot + 1) % kSlots) {
            const Slot& s = m_slots[slot];
            if (s.entry < 0) return nullptr;
            if (s.key == key) return &s;
        }
    }
    const TagHead& Bare(int entry, bool closing) const { return *m_bare[entry][closing ? 1 : 0]; }

private:
    static constexpr size_t kSlots = 128;
    static size_t SlotOf(const NameKey& key) {
        return static_cast<size_t>(((key.low ^ key.high) * 0x9E3779B97F4A7C15u) >> 57);
    }
    // The bare tag of a name: "<NAME>" or "</NAME>".
    static std::string BareTag(std::string_view name, bool closing) {
        std::string tag = closing ? "</" : "<";
        for (const char c : name) tag += AsciiUpper(c);
        return tag += '>';
    }

    Slot m_slots[kSlots];
    std::unique_ptr<TagHead> m_bare[kKinds.size()][2];
};

const Kinds& KindsByName() {
    static const Kinds kinds;
    return kinds;
}

}  // namespace

void AddHtmlBlockTags(TagTable& table) {
    // A line feed for each block tag the table does not hold yet; <P> and </P> give two already.
    for (const NamedKind& entry : kKinds) {
        const bool both = entry.kind == BlockKind::kBreak || entry.kind == BlockKind::kTable ||
                          entry.kind == BlockKind::kRow || entry.kind == BlockKind::kPre;
        if (!both && entry.kind != BlockKind::kOpenBreak) continue;
        for (const bool closing : {false, true}) {
            if (closing && !both) continue;
            const TagHead& bare =
                KindsByName().Bare(static_cast<int>(&entry - kKinds.data()), closing);
            if (!table.Find(bare.Key(), bare.Text())) table.Set(bare.Text(), "\n");
        }
    }
}

void ConversionEngine::ActOnHtmlTag(const TagHead& head, std::string_view name, bool closing) {
    const Kinds::Slot* const slot = KindsByName().Find(name);
    if (!slot) {
        // As in the classic walk, a head that no action begins with goes straight to the lookup.
        if (tag_walk::MayHaveAction(head.Text().data()))
            ActOnTag(head, m_pieceOutput);
        else
            LookUpTag(head, m_pieceOutput);
        return;
    }
    const BlockKind kind = slot->kind;
    // The bare tag stands in for one with attributes that the table does not hold.
    const bool takesBare = head.Overlong() || !m_options.m_tagTable.Find(head.Key(), head.Text());
    const TagHead& used = takesBare ? KindsByName().Bare(slot->entry, closing) : head;
    const int table = std::min(m_file.m_html.tableDepth, HtmlFileState::kMaxTables);
    switch (kind) {
        case BlockKind::kCell:
            if (closing) break;
            if (const std::string* value = m_options.m_tagTable.Find(used.Key(), used.Text())) {
                m_pieceOutput.AppendReadable(*value);
            } else if (m_file.m_html.cells[table] > 0) {
                m_pieceOutput.Append('\t');
            }
            if (m_file.m_html.cells[table] < 32767) ++m_file.m_html.cells[table];
            return;
        case BlockKind::kRow:
            if (!closing) m_file.m_html.cells[table] = 0;
            break;
        case BlockKind::kTable:
            if (closing) {
                m_file.m_html.tableDepth = std::max(m_file.m_html.tableDepth - 1, 0);
            } else {
                m_file.m_html.tableDepth = std::min(m_file.m_html.tableDepth + 1, 32767);
                m_file.m_html.cells[std::min(m_file.m_html.tableDepth, HtmlFileState::kMaxTables)] =
                    0;
            }
            break;
        case BlockKind::kPre:
            // With or without attributes; the table gives its text, as for any other tag.
            m_file.m_bInPre = !closing;
            LookUpTag(used, m_pieceOutput);
            return;
        case BlockKind::kScript:
        case BlockKind::kStyle:
            LookUpTag(head, m_pieceOutput);
            return;
        default:
            break;
    }
    ActOnTag(used, m_pieceOutput);
}

}  // namespace velmara
