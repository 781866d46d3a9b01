#include "IniText.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "SjisText.h"

namespace velmara {
namespace {

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpaceOrTab(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpaceOrTab(s.back())) s.remove_suffix(1);
    return s;
}

// Names match without regard to ASCII case; the second byte of a two-byte character is compared
// as it is, because its codes include those of ASCII letters. The hash folds every byte, second
// bytes too: names that match still hash alike, and the rare two that differ only in the case of
// a second byte share a bucket, where NameEqual tells them apart.
struct NameHash {
    size_t operator()(std::string_view s) const {
        size_t h = 14695981039346656037ull;
        for (const char c : s)
            h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
        return h;
    }
};

struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (IsSjisLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
                if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
                ++i;
            } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
                return false;
            }
        }
        return true;
    }
};

// Where a key's value is: what a read answers (blanks around it and one pair of matching quotes
// taken off) and what a write replaces (from the first non-blank after "=" to the line end).
struct ValueSpan {
    size_t begin;
    size_t end;
    size_t replaceBegin;
    size_t replaceEnd;
};

struct SectionIndex {
    std::unordered_map<std::string_view, ValueSpan, NameHash, NameEqual> keys;
    size_t lastLineEnd;  // the end of the header or the last key line: where a new key goes
};

// Where every section and key of the text is; the views point into the text.
struct TextIndex {
    std::unordered_map<std::string_view, SectionIndex, NameHash, NameEqual> sections;
    std::string_view lineEnd = "\n";  // the style of new lines

    // The section of that name, or null. The last one found is remembered, so that a run of
    // reads from one section (the reference decoder's) hashes only the keys.
    const SectionIndex* FindSection(std::string_view name) {
        if (lastSection && name == lastSectionName) return lastSection;
        const auto s = sections.find(name);
        if (s == sections.end()) return nullptr;
        lastSectionName.assign(name);
        lastSection = &s->second;
        return lastSection;
    }

private:
    std::string lastSectionName;
    const SectionIndex* lastSection = nullptr;
};

// The first "]" of a section line that is a character of its own: in a Japanese group name the
// byte 0x5D may be the second byte of a two-byte character (as in "ゾ", 0x83 0x5D).
size_t FindClosingBracket(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ']') return i;
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return std::string_view::npos;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The value of a key line as the platform's reader takes it: blanks trimmed, then one pair of
// matching quotes around the rest removed.
ValueSpan ValueOf(std::string_view text, size_t begin, size_t end) {
    while (begin < end && IsSpaceOrTab(text[begin])) ++begin;
    const size_t replaceBegin = begin;
    const size_t replaceEnd = end;
    while (end > begin && IsSpaceOrTab(text[end - 1])) --end;
    if (end - begin >= 2 && IsQuote(text[begin]) && text[end - 1] == text[begin]) ++begin, --end;
    return {begin, end, replaceBegin, replaceEnd};
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

TextIndex BuildIndex(const std::string& text) {
    TextIndex index;
    // New lines take the first line end's kind: CR LF, CR alone or LF alone.
    const size_t firstEnd = text.find_first_of("\r\n");
    if (firstEnd != std::string::npos && text[firstEnd] == '\r')
        index.lineEnd = firstEnd + 1 < text.size() && text[firstEnd + 1] == '\n' ? "\r\n" : "\r";

    SectionIndex* current = nullptr;  // null before the first section and in a repeated one
    // A UTF-8 byte-order mark at the start is no part of the first line (and stays in the file).
    const size_t start = std::string_view(text).substr(0, 3) == kUtf8Mark ? 3 : 0;
    for (size_t pos = start; pos < text.size();) {
        // A line ends at a CR LF, a CR alone or an LF alone, whichever comes first.
        const size_t contentEnd = std::min(text.find_first_of("\r\n", pos), text.size());
        size_t lineEnd = contentEnd;
        if (lineEnd < text.size() && text[lineEnd++] == '\r' && lineEnd < text.size() &&
            text[lineEnd] == '\n')
            ++lineEnd;
        const std::string_view line(text.data() + pos, contentEnd - pos);
        const size_t first = line.find_first_not_of(" \t");

        if (first != std::string_view::npos && line[first] == '[') {
            const std::string_view rest = line.substr(first + 1);
            const auto [it, added] =
                index.sections.try_emplace(Trim(rest.substr(0, FindClosingBracket(rest))));
            current = added ? &it->second : nullptr;
            if (current) current->lastLineEnd = lineEnd;
        } else if (first != std::string_view::npos && line[first] != ';' && current) {
            const size_t eq = line.find('=');
            const std::string_view key =
                eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
            if (!key.empty()) {
                current->keys.try_emplace(key, ValueOf(text, pos + eq + 1, contentEnd));
                current->lastLineEnd = lineEnd;
            }
        }
        pos = lineEnd;
    }
    return index;
}

// What completes the text's last line before a line is added after it: nothing after an LF,
// nothing after a CR in a text of CR line ends, the LF of a CR LF after a CR in another text
// (so that the text keeps one kind of line end), else a line end.
std::string_view LastLineEnd(std::string_view text, std::string_view eol) {
    if (text.empty() || text.back() == '\n') return {};
    if (text.back() == '\r') return eol == "\r" ? std::string_view{} : "\n";
    return eol;
}

// How a value is written so that the reader above gives it back: inside quotes when it has a
// blank at either end or is itself enclosed in a pair of matching quotes.
std::string Written(std::string_view value) {
    const bool quoted =
        !value.empty() &&
        (IsSpaceOrTab(value.front()) || IsSpaceOrTab(value.back()) ||
         (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    if (!quoted) return std::string(value);
    std::string out = "\"";
    (out += value) += '"';
    return out;
}

// The text with the keys of one section set to their values, as if each were written in turn:
// an existing value is replaced in place, a new key follows the section's last key, a new
// section goes at the end. A key given twice gets its last value.
std::string EditedText(const std::string& text, const TextIndex& index, std::string_view section,
                       const std::vector<IniEntry>& entries) {
    // The keys once each, in the order first given, with their last value.
    std::vector<IniEntry> keys;
    std::unordered_map<std::string_view, size_t, NameHash, NameEqual> seen;
    for (const IniEntry& e : entries) {
        const auto [it, added] = seen.try_emplace(e.key, keys.size());
        if (added)
            keys.push_back(e);
        else
            keys[it->second].value = e.value;
    }

    const std::string eol(index.lineEnd);
    std::string newLines;
    const auto s = index.sections.find(section);
    if (s == index.sections.end()) {
        std::string out = text;
        out.append(LastLineEnd(out, eol));
        out.append("[").append(section).append("]").append(eol);
        for (const IniEntry& e : keys)
            out.append(e.key).append("=").append(Written(e.value)).append(eol);
        return out;
    }
    struct Replacement {
        size_t begin;
        size_t end;
        std::string value;
    };
    std::vector<Replacement> replacements;
    for (const IniEntry& e : keys) {
        const auto k = s->second.keys.find(e.key);
        if (k != s->second.keys.end())
            replacements.push_back(
                {k->second.replaceBegin, k->second.replaceEnd, Written(e.value)});
        else
            newLines.append(e.key).append("=").append(Written(e.value)).append(eol);
    }
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });

    const size_t at = s->second.lastLineEnd;
    if (!newLines.empty())
        newLines.insert(0, LastLineEnd(std::string_view(text).substr(0, at), eol));
    std::string out;
    out.reserve(text.size() + newLines.size());
    size_t copied = 0;
    bool inserted = newLines.empty();
    for (const Replacement& r : replacements) {
        if (!inserted && at <= r.begin) {
            out.append(text, copied, at - copied).append(newLines);
            copied = at;
            inserted = true;
        }
        out.append(text, copied, r.begin - copied).append(r.value);
        copied = r.end;
    }
    if (!inserted) {
        out.append(text, copied, at - copied).append(newLines);
        copied = at;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// Whether the name ends in the first byte of a two-byte character with no second byte: the
// reader would take the byte after it ("]" or "=") as that second byte.
bool EndsInLoneLeadByte(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsSjisLeadByte(static_cast<unsigned char>(s[i]))) continue;
        if (i + 1 == s.size()) return true;
        ++i;
    }
    return false;
}

}  // namespace

// The index of the text held (a type of its own for the header, which names it only).
struct IniText::Index : TextIndex {};

IniText::IniText() : m_index(std::make_unique<Index>()) {}

IniText::IniText(std::string text) : IniText() { Reset(std::move(text)); }

IniText::~IniText() = default;

void IniText::Reset(std::string text) {
    m_text = std::move(text);
    static_cast<TextIndex&>(*m_index) = BuildIndex(m_text);
}

std::optional<std::string_view> IniText::Find(std::string_view section, std::string_view key) {
    const SectionIndex* s = m_index->FindSection(section);
    if (!s) return std::nullopt;
    const auto k = s->keys.find(key);
    if (k == s->keys.end()) return std::nullopt;
    return std::string_view(m_text).substr(k->second.begin, k->second.end - k->second.begin);
}

size_t IniText::KeyCount(std::string_view section) {
    const SectionIndex* s = m_index->FindSection(section);
    return s ? s->keys.size() : 0;
}

std::string IniText::Edited(std::string_view section, const std::vector<IniEntry>& entries) const {
    return EditedText(m_text, *m_index, section, entries);
}

bool IniText::CanStore(std::string_view section, std::string_view key, std::string_view value) {
    auto hasBlankEdge = [](std::string_view s) {
        return IsSpaceOrTab(s.front()) || IsSpaceOrTab(s.back());
    };
    return !section.empty() && FindClosingBracket(section) == std::string_view::npos &&
           section.find_first_of("\r\n") == std::string_view::npos && !hasBlankEdge(section) &&
           !EndsInLoneLeadByte(section) && !key.empty() &&
           key.find_first_of("=\r\n") == std::string_view::npos && !hasBlankEdge(key) &&
           key.front() != '[' && key.front() != ';' && !EndsInLoneLeadByte(key) &&
           value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace velmara
