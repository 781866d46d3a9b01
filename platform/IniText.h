#pragma once
// The text of a Windows INI file and what the platform's private-profile reader finds in it,
// with no file behind it: lookups and edits of the bytes in memory.
//
// "[name]" opens a section, "key=value" holds a key (the key trimmed of blanks; the value the
// text after the first "=", trimmed of blanks and of one pair of matching quotes around it, as
// the platform's reader takes hand-edited lines), and a line whose first non-blank byte is ";" is
// a comment; a UTF-8 byte-order mark at the start is skipped and kept. Section and key names
// match without regard to ASCII case (a Shift-JIS character's second byte as it is); values are
// bytes; the first matching section and the first matching key count. An edit replaces a value
// in place, adds a key after its section's last key and a section at the end, in the line ends
// the text uses, writes a value the reading would change in quotes, and keeps every other line.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

struct IniEntry {
    std::string key;
    std::string value;
};

class IniText {
public:
    IniText();
    explicit IniText(std::string text);
    ~IniText();
    // Lookups point into the text: it stays where it is.
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    // Takes `text` in place of the text held.
    void Reset(std::string text);
    const std::string& Text() const { return m_text; }

    // The value as the reader gives it, a view of the text held; nullopt when the section or
    // the key is absent.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key);
    // How many keys the section holds, 0 when it is absent.
    size_t KeyCount(std::string_view section);

    // The text with the keys of one section set to their values, as if each were written in
    // turn (a key given twice gets its last value). The entries must pass CanStore.
    std::string Edited(std::string_view section, const std::vector<IniEntry>& entries) const;

    // Whether the format can hold these names and this value so that they read back unchanged.
    static bool CanStore(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Index;
    std::string m_text;
    std::unique_ptr<Index> m_index;
};

}  // namespace velmara
