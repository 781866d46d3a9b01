// The profile parser on arbitrary bytes, checked against a plain reading of the format written
// from its description (docs/profile.md): every key that reading finds must read back with its
// value, also with its names in another letter case. Then three writes (a key replaced, a key
// added to a section, a new section) must change that key alone, on disk as in memory.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "ProfileFile.h"
#include "SjisText.h"

using namespace velmara;
using namespace velmara::fuzz;

namespace {

using Name = std::pair<std::string, std::string>;  // section and key as the file spells them

// A name with ASCII letters folded, two-byte characters kept whole: equal folds, equal names.
std::string Fold(std::string_view s) {
    std::string folded;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            folded += s[i];
            folded += s[++i];
        } else {
            folded += AsciiLower(s[i]);
        }
    }
    return folded;
}

// The same name with the case of its ASCII letters swapped.
std::string SwapCase(std::string_view s) {
    std::string swapped;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            swapped += s[i];
            swapped += s[++i];
        } else {
            const char c = s[i];
            swapped += c >= 'a' && c <= 'z' ? AsciiUpper(c) : AsciiLower(c);
        }
    }
    return swapped;
}

std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

struct Reading {
    std::map<Name, std::string> values;  // by the first spelling of each
    std::map<Name, Name> spellings;      // folded names to that spelling
    std::vector<std::string> sections;   // each section once, as first spelled
};

// A value as read: blanks trimmed, then one pair of matching quotes around it removed.
std::string ValueOf(std::string_view afterEquals) {
    std::string value = Trim(afterEquals);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// The format: a UTF-8 byte-order mark at the start is skipped; "[name]" opens a section (the
// first "]" that is a character of its own ends the name; without one the name runs to the line
// end; blanks trimmed); "key=value" holds a key (the key trimmed, the value the bytes after the
// first "=" trimmed of blanks and of one pair of matching quotes); ";" starts a comment; lines
// end in LF or CR LF, the last one also in CR or nothing; a section seen before, and the keys in
// it, do not count; the first key counts.
Reading Read(const std::string& text) {
    Reading r;
    std::set<std::string> seen;
    bool inSection = false;
    std::string current;
    for (size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; pos < text.size();) {
        const size_t lf = text.find('\n', pos);
        std::string line = text.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = lf == std::string::npos ? text.size() : lf + 1;

        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line[first] == '[') {
            size_t close = first + 1;
            while (close < line.size() && line[close] != ']')
                close += IsSjisLeadByte(static_cast<unsigned char>(line[close])) ? 2 : 1;
            current = Trim(std::string_view(line).substr(first + 1, close - first - 1));
            inSection = seen.insert(Fold(current)).second;
            if (inSection) r.sections.push_back(current);
        } else if (line[first] != ';' && inSection) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = Trim(std::string_view(line).substr(0, eq));
            const Name folded{Fold(current), Fold(key)};
            if (key.empty() || r.spellings.count(folded)) continue;
            r.spellings[folded] = {current, key};
            r.values[{current, key}] = ValueOf(std::string_view(line).substr(eq + 1));
        }
    }
    return r;
}

// Every key of the reading reads back through `profile`, in either letter case.
void CheckReads(ProfileFile& profile, const Reading& r) {
    for (const auto& [name, value] : r.values) {
        Check(profile.Read(name.first, name.second) == value, "a key reads its value");
        Check(profile.Read(SwapCase(name.first), SwapCase(name.second)) == value,
              "names match without regard to case");
    }
}

// The folded names and values, for comparing two readings whatever the spelling.
std::map<Name, std::string> Folded(const Reading& r) {
    std::map<Name, std::string> folded;
    for (const auto& [name, value] : r.values)
        folded[{Fold(name.first), Fold(name.second)}] = value;
    return folded;
}

// Writes the key and checks the file and both a fresh and the writing object afterwards.
void CheckWrite(ProfileFile& profile, const std::string& path, const std::string& section,
                const std::string& key, const std::string& value) {
    const std::string before = GetFile(path);
    const Reading old = Read(before);
    if (!ProfileFile::CanStore(section, key, value)) {
        Check(!profile.Write(section, key, value), "a refused write fails");
        Check(GetFile(path) == before, "a refused write changes nothing");
        return;
    }
    Check(profile.Write(section, key, value), "a write succeeds");
    std::map<Name, std::string> expected = Folded(old);
    expected[{Fold(section), Fold(key)}] = value;
    const Reading now = Read(GetFile(path));
    Check(Folded(now) == expected, "a write changes its key alone");
    CheckReads(profile, now);
    ProfileFile fresh(path);
    CheckReads(fresh, now);
}

// A name not yet used among `taken` (folded), made from `stem`.
std::string FreeName(const std::string& stem, const std::set<std::string>& taken) {
    std::string name = stem;
    for (int n = 0; taken.count(Fold(name)); ++n) name = stem + std::to_string(n);
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = ScratchPath("VELMARA.INI");
    PutFile(path, text);

    const Reading r = Read(text);
    ProfileFile profile(path);
    CheckReads(profile, r);
    std::set<std::string> inputSections;
    for (const std::string& s : r.sections) inputSections.insert(Fold(s));
    Check(!profile.Read(FreeName("NoSuchSection\x01", inputSections), "k").has_value(),
          "an absent section reads nothing");

    // A value from the input's first bytes, kept on its line.
    std::string value;
    for (size_t i = 0; i < size && value.size() < 24; ++i)
        if (data[i] != '\r' && data[i] != '\n') value += static_cast<char>(data[i]);
    const size_t pick = size * 2654435761u;

    if (!r.values.empty()) {
        auto it = r.values.begin();
        std::advance(it, pick % r.values.size());
        CheckWrite(profile, path, it->first.first, it->first.second, value);
    }
    const Reading afterFirst = Read(GetFile(path));
    if (!afterFirst.sections.empty()) {
        const std::string& section = afterFirst.sections[pick % afterFirst.sections.size()];
        std::set<std::string> keys;
        for (const auto& [name, v] : Folded(afterFirst))
            if (name.first == Fold(section)) keys.insert(name.second);
        CheckWrite(profile, path, section, FreeName("NewKey", keys), value);
    }
    std::set<std::string> sections;
    for (const std::string& s : Read(GetFile(path)).sections) sections.insert(Fold(s));
    CheckWrite(profile, path, FreeName("NewSection", sections), "k", value);
    return 0;
}
