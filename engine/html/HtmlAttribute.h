#pragma once
// An attribute's value in a tag head, as HTML reads attributes: a name in any case after a blank
// (or the tag's name), then "=" and a value quoted with " or ' or unquoted up to a blank or ">".
// Only the head's bytes are read, so a value cut by the head's end is what the head holds.

#include <optional>
#include <string_view>

#include "Ascii.h"

namespace velmara {

// Whether the text of a tag from its "<" (`head`) holds the tag's ">": one outside a value quoted
// after an "=", as HTML's tag states read it.
inline bool HtmlTagEnds(std::string_view head) {
    char quote = 0;
    bool afterEquals = false;
    for (size_t at = 1; at < head.size(); ++at) {
        const char c = head[at];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '>') return true;
        if ((c == '"' || c == '\'') && afterEquals) {
            quote = c;
            afterEquals = false;
        } else if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')) {
            afterEquals = c == '=';
        }
    }
    return false;
}

// The value of attribute `name` (its letters in lower case) in `head` ("<IMG SRC=a ALT='x'>"),
// or nothing when the head has no such attribute; an attribute without "=" has the empty value.
inline std::optional<std::string_view> HtmlAttribute(std::string_view head, std::string_view name) {
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    size_t at = 1;
    while (at < head.size() && !isBlank(head[at]) && head[at] != '>' && head[at] != '/') ++at;
    while (at < head.size()) {
        while (at < head.size() && (isBlank(head[at]) || head[at] == '/')) ++at;
        if (at >= head.size() || head[at] == '>') return std::nullopt;
        const size_t nameStart = at;
        while (at < head.size() && !isBlank(head[at]) && head[at] != '=' && head[at] != '>' &&
               head[at] != '/')
            ++at;
        const std::string_view attribute = head.substr(nameStart, at - nameStart);
        bool same = attribute.size() == name.size();
        for (size_t i = 0; same && i < name.size(); ++i) same = AsciiLower(attribute[i]) == name[i];
        while (at < head.size() && isBlank(head[at])) ++at;
        std::string_view value;
        if (at < head.size() && head[at] == '=') {
            ++at;
            while (at < head.size() && isBlank(head[at])) ++at;
            if (at < head.size() && (head[at] == '"' || head[at] == '\'')) {
                const char quote = head[at++];
                const size_t start = at;
                while (at < head.size() && head[at] != quote) ++at;
                value = head.substr(start, at - start);
                if (at < head.size()) ++at;
            } else {
                const size_t start = at;
                while (at < head.size() && !isBlank(head[at]) && head[at] != '>') ++at;
                value = head.substr(start, at - start);
            }
        }
        if (same && !attribute.empty()) return value;
        if (attribute.empty()) ++at;
    }
    return std::nullopt;
}

}  // namespace velmara
