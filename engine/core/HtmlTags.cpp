// What a tag becomes with the HTML switch on: the user's replacement text where the run's table
// gives one that the delete table does not (with or without attributes: a block tag with
// attributes that the table does not hold takes the text of the bare tag), else what the reading
// layout makes of it (layout/BlockFlow.h): blocks, line breaks, <PRE>, lists, tables, rules, an
// image's alt text, a quotation's marks. <SCRIPT> and <STYLE> are looked up as they stand (the
// scanner reads their bodies as no text).

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

#include "Ascii.h"
#include "ByteBlock.h"
#include "core/ConversionEngine.h"
#include "core/HtmlOutput.h"
#include "html/HtmlAttribute.h"
#include "tags/TagTables.h"

namespace velmara {

namespace {

enum class BlockKind : uint8_t {
    kNone,
    kLine,         // the block begins and ends lines
    kBlankLine,    // and stands a blank line apart
    kStartLine,    // the start tag begins a line, the end tag gives nothing
    kItem,         // <LI>
    kTerm,         // <DT>
    kDescription,  // <DD>
    kBullets,      // <UL>, <MENU>, <DIR>
    kNumbers,      // <OL>
    kDefinitions,  // <DL>
    kRule,         // <HR>
    kImage,        // <IMG>: its alt text
    kQuote,        // <Q>
    kCell,
    kRow,
    kTable,
    kPre,  // <PRE>, <LISTING>
    kScript,
    kStyle,
};

struct NamedKind {
    std::string_view name;
    BlockKind kind;
};

// Sorted by name, for a binary search.
constexpr std::array<NamedKind, 62> kKinds = {{
    {"ADDRESS", BlockKind::kLine},    {"ARTICLE", BlockKind::kLine},
    {"ASIDE", BlockKind::kLine},      {"BLOCKQUOTE", BlockKind::kBlankLine},
    {"BQ", BlockKind::kLine},         {"CAPTION", BlockKind::kLine},
    {"CENTER", BlockKind::kLine},     {"DD", BlockKind::kDescription},
    {"DETAILS", BlockKind::kLine},    {"DIR", BlockKind::kBullets},
    {"DIV", BlockKind::kLine},        {"DL", BlockKind::kDefinitions},
    {"DT", BlockKind::kTerm},         {"FIELDSET", BlockKind::kLine},
    {"FIGCAPTION", BlockKind::kLine}, {"FIGURE", BlockKind::kLine},
    {"FOOTER", BlockKind::kLine},     {"FORM", BlockKind::kLine},
    {"H1", BlockKind::kBlankLine},    {"H2", BlockKind::kBlankLine},
    {"H3", BlockKind::kBlankLine},    {"H4", BlockKind::kBlankLine},
    {"H5", BlockKind::kBlankLine},    {"H6", BlockKind::kBlankLine},
    {"HEADER", BlockKind::kLine},     {"HGROUP", BlockKind::kLine},
    {"HR", BlockKind::kRule},         {"IMG", BlockKind::kImage},
    {"LEGEND", BlockKind::kLine},     {"LI", BlockKind::kItem},
    {"LISTING", BlockKind::kPre},     {"MAIN", BlockKind::kLine},
    {"MENU", BlockKind::kBullets},    {"NAV", BlockKind::kLine},
    {"OL", BlockKind::kNumbers},      {"OPTION", BlockKind::kStartLine},
    {"P", BlockKind::kBlankLine},     {"PLAINTEXT", BlockKind::kBlankLine},
    {"PRE", BlockKind::kPre},         {"Q", BlockKind::kQuote},
    {"S1", BlockKind::kStartLine},    {"S2", BlockKind::kStartLine},
    {"S3", BlockKind::kStartLine},    {"S4", BlockKind::kStartLine},
    {"S5", BlockKind::kStartLine},    {"S6", BlockKind::kStartLine},
    {"S7", BlockKind::kStartLine},    {"S8", BlockKind::kStartLine},
    {"SCRIPT", BlockKind::kScript},   {"SECTION", BlockKind::kLine},
    {"SELECT", BlockKind::kLine},     {"SOURCE", BlockKind::kStartLine},
    {"STYLE", BlockKind::kStyle},     {"SUMMARY", BlockKind::kLine},
    {"TABLE", BlockKind::kTable},     {"TD", BlockKind::kCell},
    {"TEXTAREA", BlockKind::kLine},   {"TH", BlockKind::kCell},
    {"TITLE", BlockKind::kBlankLine}, {"TR", BlockKind::kRow},
    {"UL", BlockKind::kBullets},      {"XMP", BlockKind::kBlankLine},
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

// The kinds by name in an open-addressing table of 256 slots, and the bare tags of each, formed
// once: a tag's kind is one multiplication and, mostly, one compare. The table is a quarter
// full, so that a name of no kind (most of a page's tags) mostly meets an empty slot at once.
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

    // The kind of the tag `name` names. A name that begins `head`'s text after its "<" or "</"
    // (as the scanner's names do) is taken from the head's bytes, which are upper-cased and
    // readable 16 bytes on: its key is one block of them.
    const Slot* Find(const TagHead& head, std::string_view name, bool closing) const {
        if (name.empty() || name.size() > kLongestName) return nullptr;
        if (name.data() != head.Text().data() + (closing ? 2 : 1)) return Find(KeyOfName(name));
        const ByteBlock block = ByteBlock(name.data()).KeepFirst(name.size());
        return Find(NameKey{block.Low(), block.High() | uint64_t{name.size()} << 16});
    }
    const Slot* Find(const NameKey& key) const {
        for (size_t slot = SlotOf(key);; slot = (slot + 1) % kSlots) {
            const Slot& s = m_slots[slot];
            if (s.entry < 0) return nullptr;
            if (s.key == key) return &s;
        }
    }
    const TagHead& Bare(int entry, bool closing) const { return *m_bare[entry][closing ? 1 : 0]; }

private:
    static constexpr size_t kSlots = 256;
    static size_t SlotOf(const NameKey& key) {
        return static_cast<size_t>(((key.low ^ key.high) * 0x9E3779B97F4A7C15u) >> 56);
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
    // The layout stands in for these values; a value the user gives wins over it.
    for (const NamedKind& entry : kKinds) {
        const bool both = entry.kind == BlockKind::kLine || entry.kind == BlockKind::kBlankLine ||
                          entry.kind == BlockKind::kTable || entry.kind == BlockKind::kRow ||
                          entry.kind == BlockKind::kPre || entry.kind == BlockKind::kBullets ||
                          entry.kind == BlockKind::kNumbers ||
                          entry.kind == BlockKind::kDefinitions;
        const bool opening = entry.kind == BlockKind::kItem || entry.kind == BlockKind::kTerm ||
                             entry.kind == BlockKind::kDescription ||
                             entry.kind == BlockKind::kRule;
        if (!both && !opening) continue;
        for (const bool closing : {false, true}) {
            if (closing && !both) continue;
            const TagHead& bare =
                KindsByName().Bare(static_cast<int>(&entry - kKinds.data()), closing);
            if (!table.Find(bare.Key(), bare.Text())) table.Set(bare.Text(), "\n");
        }
    }
}

namespace {

// The table a run's table starts from with the HTML switch on: its values are the program's
// own, which the layout stands in for.
const TagTable& OwnHtmlTable() {
    static const TagTable table = DeleteTable(true);
    return table;
}

// The layout's own marks in the working code.
struct OwnMarks {
    std::string_view openJapanese, closeJapanese, openOther, closeOther;
};

const OwnMarks& MarksFor(bool utf8) {
    static const OwnMarks sjis = {"\x81\x75", "\x81\x76", "\x81\x67", "\x81\x68"};
    static const OwnMarks utf8Marks = {"\u300C", "\u300D", "\u201C", "\u201D"};
    return utf8 ? utf8Marks : sjis;
}

// An attribute's value without the blanks around it.
std::string_view Trimmed(std::string_view value) {
    constexpr std::string_view kBlanks = " \t\r\n\f";
    const size_t first = value.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return value.substr(first, value.find_last_not_of(kBlanks) + 1 - first);
}

// An ordered list's first number: its `start` where that is a number, else 1.
int StartOf(std::string_view tag) {
    const std::optional<std::string_view> start = HtmlAttribute(tag, "start");
    if (!start) return 1;
    const std::string_view digits = Trimmed(*start);
    int value = 1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end == digits.data()) return 1;
    return std::clamp(value, -99999999, 99999999);
}

// How an ordered list counts by its `type`: "a", "A", "i" and "I" (in that case: "a" and "A"
// differ) in letters and roman numerals, anything else in digits.
NumberStyle NumberStyleOf(std::string_view tag) {
    const std::optional<std::string_view> type = HtmlAttribute(tag, "type");
    if (!type) return NumberStyle::kDigits;
    const std::string_view value = Trimmed(*type);
    if (value == "a") return NumberStyle::kLowerLetters;
    if (value == "A") return NumberStyle::kUpperLetters;
    if (value == "i") return NumberStyle::kLowerRoman;
    if (value == "I") return NumberStyle::kUpperRoman;
    return NumberStyle::kDigits;
}

// Whether a quotation reads as Japanese by its own `lang`: yes ("ja..."), no (another), or
// unknown (none).
std::optional<bool> QuoteLanguage(std::string_view tag) {
    std::optional<std::string_view> lang = HtmlAttribute(tag, "lang");
    if (!lang) return std::nullopt;
    lang = Trimmed(*lang);
    if (lang->empty()) return std::nullopt;
    return lang->size() >= 2 && AsciiLower((*lang)[0]) == 'j' && AsciiLower((*lang)[1]) == 'a' &&
           (lang->size() == 2 || (*lang)[2] == '-');
}

// Whether the layout reads the attributes of a start tag of this kind.
bool ReadsAttributes(BlockKind kind) {
    return kind == BlockKind::kImage || kind == BlockKind::kNumbers || kind == BlockKind::kQuote;
}

// What a start tag whose attributes the layout reads (ReadsAttributes) gives, its whole text
// from its "<" in `tag`: an image's alt text (its line breaks collapse as the source's do between
// text; in TIME mode, which keeps those, they are spaces), an ordered list's start and counting,
// a quotation's marks.
template <typename Sink>
void ActOnAttributes(BlockKind kind, std::string_view tag, BlockFlow& flow,
                     const FlowOptions& options, Sink& sink) {
    switch (kind) {
        case BlockKind::kImage: {
            const std::optional<std::string_view> alt = HtmlAttribute(tag, "alt");
            if (!alt || Trimmed(*alt).empty()) return;
            std::string_view text = Trimmed(*alt);
            std::string spaced;
            if (options.keepsLineBreaks && text.find_first_of("\r\n") != std::string_view::npos) {
                spaced.assign(text);
                std::replace_if(
                    spaced.begin(), spaced.end(), [](char c) { return c == '\r' || c == '\n'; },
                    ' ');
                text = spaced;
            }
            flow.Inline("[", false, sink);
            flow.OwnText(text, sink);
            flow.Inline("]", false, sink);
            return;
        }
        case BlockKind::kNumbers:
            flow.OpenList(ListKind::kNumbers, StartOf(tag), NumberStyleOf(tag));
            return;
        case BlockKind::kQuote: {
            const OwnMarks& marks = MarksFor(options.utf8);
            const bool japanese = QuoteLanguage(tag).value_or(flow.QuoteReadsJapanese());
            flow.OpenQuote(japanese, japanese ? marks.openJapanese : marks.openOther, sink);
            return;
        }
        default:
            return;
    }
}

}  // namespace

const std::string* ConversionEngine::UserText(const TagHead& head, const TagHead* bare) const {
    if (!m_options.m_bUserTexts) return nullptr;  // delete mode: the program's own values only
    const TagTable& table = m_options.m_tagTable;
    const TagHead& used =
        bare != nullptr && (head.Overlong() || !table.Find(head.Key(), head.Text())) ? *bare : head;
    const std::string* value = table.Find(used.Key(), used.Text());
    if (value == nullptr) return nullptr;
    const std::string* own = OwnHtmlTable().Find(used.Key(), used.Text());
    if (own != nullptr && *own == *value) return nullptr;
    return value;
}

void ConversionEngine::ActOnHtmlTag(const TagHead& head, std::string_view name, bool closing,
                                    std::string_view from, HtmlOutput& sink) {
    BlockFlow& flow = m_flow;
    const Kinds& kinds = KindsByName();
    const Kinds::Slot* const slot = kinds.Find(head, name, closing);
    // Without the user's texts (delete mode) no tag has one: the lookup is skipped, and a tag of
    // no layout kind (most of a page's: <A>, <SPAN>, <FONT>...) gives nothing at once.
    if (slot == nullptr && !m_options.m_bUserTexts) return;
    const std::string* const text =
        m_options.m_bUserTexts ? UserText(head, slot ? &kinds.Bare(slot->entry, closing) : nullptr)
                               : nullptr;
    if (text != nullptr) {
        // The user's text wins, written as it stands; <PRE> still keeps its lines.
        if (slot && slot->kind == BlockKind::kPre) {
            if (closing)
                flow.ClosePre();
            else
                flow.OpenPre();
            m_file.m_bInPre = flow.InPre();
        }
        if (!text->empty()) flow.Verbatim<true>(text->data(), text->size(), sink);
        return;
    }
    // A tag of no layout kind gives nothing: the delete table's line feeds are all for kinds.
    if (!slot) return;
    switch (slot->kind) {
        case BlockKind::kLine:
            flow.Block(BlockBreak::kLine);
            break;
        case BlockKind::kBlankLine:
            flow.Block(BlockBreak::kBlankLine);
            break;
        case BlockKind::kStartLine:
            if (!closing) flow.Block(BlockBreak::kLine);
            break;
        case BlockKind::kItem:
            if (!closing) flow.Item();
            break;
        case BlockKind::kTerm:
            if (!closing) flow.Term();
            break;
        case BlockKind::kDescription:
            if (!closing) flow.Description();
            break;
        case BlockKind::kBullets:
        case BlockKind::kDefinitions:
            if (closing)
                flow.CloseList();
            else
                flow.OpenList(
                    slot->kind == BlockKind::kBullets ? ListKind::kBullets : ListKind::kDefinitions,
                    1);
            break;
        case BlockKind::kRule:
            if (!closing) flow.Rule(m_rule, sink);
            break;
        case BlockKind::kImage:
        case BlockKind::kNumbers:
        case BlockKind::kQuote:
            if (closing) {
                if (slot->kind == BlockKind::kNumbers) flow.CloseList();
                if (slot->kind == BlockKind::kQuote) {
                    const OwnMarks& marks = MarksFor(m_flowOptions.utf8);
                    flow.CloseQuote(marks.closeJapanese, marks.closeOther, sink);
                }
            } else if (!HtmlTagEnds(from) && from.size() <= HtmlFileState::kMaxHeldTag) {
                // The attributes run on past this piece: the tag waits for its ">".
                HtmlFileState& html = m_file.m_html;
                std::memcpy(html.heldTag, from.data(), from.size());
                html.heldTagLength = static_cast<uint16_t>(from.size());
                html.heldTagKind = static_cast<uint8_t>(slot->kind);
            } else {
                ActOnAttributes(slot->kind, from, flow, m_flowOptions, sink);
            }
            break;
        case BlockKind::kCell:
            if (!closing) flow.Cell(sink);
            break;
        case BlockKind::kRow:
            if (!closing) flow.Row();
            break;
        case BlockKind::kTable:
            if (closing)
                flow.CloseTable(sink);
            else
                flow.OpenTable();
            break;
        case BlockKind::kPre:
            if (closing)
                flow.ClosePre();
            else
                flow.OpenPre();
            m_file.m_bInPre = flow.InPre();
            break;
        case BlockKind::kScript:
        case BlockKind::kStyle:
        case BlockKind::kNone:
            break;
    }
}

void ConversionEngine::ActOnHtmlTagRest(std::string_view rest, bool ends, HtmlOutput& sink) {
    HtmlFileState& html = m_file.m_html;
    const size_t taken = std::min(rest.size(), HtmlFileState::kMaxHeldTag - html.heldTagLength);
    if (taken > 0) std::memcpy(html.heldTag + html.heldTagLength, rest.data(), taken);
    html.heldTagLength = static_cast<uint16_t>(html.heldTagLength + taken);
    if (!ends) return;
    const auto kind = static_cast<BlockKind>(html.heldTagKind);
    if (ReadsAttributes(kind))
        ActOnAttributes(kind, std::string_view(html.heldTag, html.heldTagLength), m_flow,
                        m_flowOptions, sink);
    html.heldTagKind = 0;
    html.heldTagLength = 0;
}

}  // namespace velmara
