#include "ReplacementGroups.h"

#include <algorithm>
#include <array>

#include "ProfileFile.h"
#include "SjisText.h"

namespace velmara {

namespace {

// The lists stop taking tags at this length (tested before appending).
constexpr std::size_t kTagListLimit = 190;
// "UserDefNames" takes another name while it is at most this long.
constexpr std::size_t kGroupNamesLimit = 200;

// Byte order with ASCII letters folded to lower case, as the system's list boxes sort. Both
// texts agree up to the first difference, so they agree on which bytes are second bytes.
int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    bool secondByte = false;
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (!secondByte) {
            ca = static_cast<unsigned char>(AsciiLower(a[i]));
            cb = static_cast<unsigned char>(AsciiLower(b[i]));
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        secondByte = !secondByte && IsSjisLeadByte(ca);
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void AppendItems(std::vector<std::string>& items, std::string_view list) {
    for (std::string_view item : SplitList(list)) items.emplace_back(item);
}

// The position of the first "|" that is a character of its own: the second byte of a two-byte
// character may be 0x7C ("ポ" is 0x83 0x7C), and that is no "|".
std::size_t FindBar(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '|') return i;
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return std::string_view::npos;
}

// Whether `part` occurs in `text` starting at a character of its own, so that a one-byte tag
// is not found in the second byte of a two-byte character.
bool Occurs(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (text.compare(i, part.size(), part) == 0) return true;
        if (IsSjisLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return false;
}

// The program's own sections: a group of such a name would write its tags into them.
constexpr std::array<std::string_view, 8> kOwnSections = {
    section::kRegist,  section::kOptions, section::kSetting,    section::kInitial,
    section::kExclude, section::kVerify,  section::kDiacritics, section::kExtended};

}  // namespace

std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start <= list.size()) {
        size_t bar = FindBar(list, start);
        if (bar == std::string_view::npos) bar = list.size();
        if (bar > start) items.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNames(a, b) == 0;
}

void SortNoCase(std::vector<std::string>& items) {
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return CompareNames(a, b) < 0;
    });
}

std::optional<std::size_t> FindName(const std::vector<std::string>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameName(items[i], name)) return i;
    return std::nullopt;
}

std::vector<std::string> ListGroups(SettingsStore& settings) {
    std::vector<std::string> groups{std::string(section::kBuiltinGroup)};
    AppendItems(groups, settings.GetString(setting::kUserDefNames));
    return groups;
}

bool IsProgramSection(std::string_view name) {
    for (const std::string_view own : kOwnSections)
        if (SameName(name, own)) return true;
    return false;
}

bool IsStorableGroupName(std::string_view name) {
    return !IsProgramSection(name) && FindBar(name, 0) == std::string_view::npos &&
           ProfileFile::CanStore(name, setting::kGroupList0, "");
}

void StoreGroupNames(SettingsStore& settings, const std::vector<std::string>& groupList) {
    if (groupList.empty()) return;
    std::string names;
    for (const std::string& name : groupList) {
        if (names.size() > kGroupNamesLimit) break;
        if (SameName(name, section::kBuiltinGroup)) continue;
        names += name;
        names += '|';
    }
    settings.PutString(setting::kUserDefNames, names);
}

GroupTagLists ReadTagLists(SettingsStore& settings, std::string_view group) {
    return {settings.GetString(group, setting::kGroupList0, ""),
            settings.GetString(group, setting::kGroupList1, "")};
}

void StoreTagLists(SettingsStore& settings, std::string_view group, const GroupTagLists& lists) {
    std::vector<ProfileFile::Entry> rows;
    if (!lists.list0.empty()) rows.push_back({std::string(setting::kGroupList0), lists.list0});
    if (!lists.list1.empty()) rows.push_back({std::string(setting::kGroupList1), lists.list1});
    if (!rows.empty()) settings.PutStrings(group, rows);
}

std::vector<std::string> ListTags(const GroupTagLists& lists) {
    std::vector<std::string> tags(BuiltinTags.begin(), BuiltinTags.end());
    AppendItems(tags, lists.list0);
    AppendItems(tags, lists.list1);
    return tags;
}

bool HasTag(const GroupTagLists& lists, std::string_view tag) {
    return FindName(ListTags(lists), tag).has_value();
}

bool IsStorableTag(std::string_view tag) {
    // Any storable section will do: only the key is in question here.
    return FindBar(tag, 0) == std::string_view::npos &&
           ProfileFile::CanStore(section::kBuiltinGroup, tag, "");
}

TagAddResult AddTag(GroupTagLists& lists, std::string_view tag) {
    const bool inList0 = Occurs(lists.list0, tag);
    if (!inList0 && lists.list0.size() < kTagListLimit) {
        (lists.list0 += tag) += '|';
        return {true, {}};
    }
    if (inList0 || Occurs(lists.list1, tag) || lists.list1.size() >= kTagListLimit)
        return {false, kTagRefusedMessage};
    (lists.list1 += tag) += '|';
    return {true, {}};
}

}  // namespace velmara
