#include "TagReplacements.h"

#include <string>

#include "ReplacementGroups.h"
#include "SjisText.h"

namespace velmara {

namespace {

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

std::vector<TagReplacement> ReadTagReplacements(SettingsStore& settings, std::string_view group) {
    std::vector<TagReplacement> replacements;
    for (std::string_view tag : BuiltinTags) {
        const std::string value = settings.GetString(group, tag, "");
        if (value.empty()) continue;
        replacements.push_back(
            {std::string(tag), HasLineFeedOrTabEscape(value) ? ResolveEscapes(value) : value});
    }
    for (std::string_view listKey : {setting::kGroupList0, setting::kGroupList1}) {
        const std::string list = settings.GetString(group, listKey, "");
        for (std::string_view tag : SplitList(list)) {
            std::string value = settings.GetString(group, tag, "");
            if (value.find('\\') != std::string::npos) value = ResolveEscapes(value);
            if (!value.empty()) replacements.push_back({std::string(tag), std::move(value)});
        }
    }
    return replacements;
}

}  // namespace velmara
