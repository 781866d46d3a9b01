#pragma once
// Texts between the core and Qt. The core's messages and labels are Shift-JIS (code page 932);
// paths are the file system's bytes (UTF-8 on Linux) and go to and from the core unchanged.
// A text of the core may carry a path inside a Shift-JIS message ("[ " + path + " ]==>").

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace velmara {

// For display: each run of bytes between blanks and control characters is read as UTF-8 when
// it is valid UTF-8 (a path, or plain ASCII), else as Shift-JIS (a message, or a file name
// written in Shift-JIS). Neither encoding puts a byte below 0x21 inside a character.
QString DisplayText(std::string_view bytes);

// A text for the core's Shift-JIS strings; a character that Shift-JIS lacks becomes "?".
std::string ToSjis(const QString& text);

// Shift-JIS text of the profile's tables (group names, tags, replacement texts) for an edit or
// a list. Every byte string comes back exactly through ToSjisExact: a byte that is no character
// (such as the first of 86 81, unassigned in code page 932) shows as a private-use character
// of its own, which converts back to that byte.
QString FromSjis(std::string_view bytes);

// The bytes of an edit's text that showed FromSjis(shownBytes) and may since have been edited:
// the characters kept from the start and from the end keep their stored bytes, so a character
// with several codes (87 90 and 81 E0, ED 40 and FA 5C) is written back as it was read; only
// what was typed in between is converted, as by ToSjis.
std::string ToSjisKeeping(const QString& text, std::string_view shownBytes);

// The Shift-JIS bytes of a typed text, or nothing when it holds a character that Shift-JIS
// lacks. The yen sign and the overline of the JIS X 0201 single-byte set become 5C and 7E.
std::optional<std::string> ToSjisExact(const QString& text);

// The characters of `text` that Shift-JIS lacks, each once, in order; "" when all fit.
QString CharsOutsideSjis(const QString& text);

// A path or file pattern for the core: the file system's bytes.
std::string ToPathBytes(const QString& text);

// UTF-8 text of the program's own tables.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace velmara
