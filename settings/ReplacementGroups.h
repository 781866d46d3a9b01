#pragma once
// How replacement groups are kept in the profile: one section per group, named by the group;
// in it one key per tag whose value is the replacement text as typed, and the tags the user
// added, as the lists "UserDef0" and "UserDef1" of items each followed by "|".
// The group names other than "Replace" are the list "Regist"/"UserDefNames".
//
// The functions below are the steps of the replacement-string editor and the group chooser, so
// the dialogs keep only their controls and call these for every rule about the stored lists.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsStore.h"

namespace velmara {

// The tags every group has, in the order runs read them; never stored as a list.
inline constexpr std::array<std::string_view, 20> BuiltinTags = {
    "<H1>", "<H2>", "<H3>",  "<H4>",  "<H5>",  "<H6>",  "<TITLE>", "</TITLE>", "<B>", "</B>",
    "<HR>", "<LI>", "</H1>", "</H2>", "</H3>", "</H4>", "</H5>",   "</H6>",    "<P>", "</P>"};

// The items of a "|" list in order, empty items skipped. The list is split at the character
// "|", never at a second byte 0x7C of a two-byte character. The views point into `list`.
std::vector<std::string_view> SplitList(std::string_view list);

// --- Names and the sorted lists of the dialogs ---------------------------------------------

// Whether two group names or tags are the same: equal with ASCII letters folded; the second
// byte of a two-byte character is compared as it is.
bool SameName(std::string_view a, std::string_view b);

// Sorts items alphabetically without regard to ASCII case, as the dialogs' sorted lists show
// them; equal items keep their order.
void SortNoCase(std::vector<std::string>& items);

// The position of the first item that is SameName as `name`: the lists' exact search.
std::optional<std::size_t> FindName(const std::vector<std::string>& items, std::string_view name);

// --- Groups ------------------------------------------------------------------------------

// The groups the editor and the chooser list: "Replace", then the items of "UserDefNames".
std::vector<std::string> ListGroups(SettingsStore& settings);

// Whether a group name can be used as a section and kept in "UserDefNames" so that it reads
// back unchanged: not empty, no "|" character, not the name of one of the program's own
// sections in any letter case ("Regist", "Options", "Setting", "Initial", "Exclude", "Verify",
// "#Diacritics#"), and a section name the profile can hold (no "]" character, no line break, no
// blank at either end, no lone first byte of a two-byte character at its end).
bool IsStorableGroupName(std::string_view name);

// Whether the name is one of the program's own sections in any letter case: a group of that
// name would write its tags into it. IsStorableGroupName refuses such names too.
bool IsProgramSection(std::string_view name);

// The editor's OK: rebuilds "UserDefNames" from the group list in its shown order. Names are
// appended, each with "|", while the text built so far has at most 200 characters; "Replace"
// in any letter case is never written. An empty list writes nothing.
void StoreGroupNames(SettingsStore& settings, const std::vector<std::string>& groupList);

// --- Tags of one group ---------------------------------------------------------------------

// A group's two lists of added tags as the editor builds them; they reach the profile only
// through StoreTagLists.
struct GroupTagLists {
    std::string list0;  // "UserDef0"
    std::string list1;  // "UserDef1"
};

// The lists stored in the group's section ("" when absent).
GroupTagLists ReadTagLists(SettingsStore& settings, std::string_view group);

// Writes each list that is not empty into the group's section: what the editor does at OK, at
// Cancel and when it switches to another group.
void StoreTagLists(SettingsStore& settings, std::string_view group, const GroupTagLists& lists);

// The group's tags: the 20 built-in tags, then the items of list0, then those of list1.
std::vector<std::string> ListTags(const GroupTagLists& lists);

// Whether `tag` is among ListTags(lists) (SameName): a tag that is not is new and must be added
// with AddTag before its text is stored.
bool HasTag(const GroupTagLists& lists, std::string_view tag);

// Whether a tag can be a key of the group's section and an item of its lists so that it reads
// back unchanged: no "|", and a key the profile can hold (not empty, no "=", no line break, no
// blank at either end, not starting with "[" or ";").
bool IsStorableTag(std::string_view tag);

// Shown when a new tag fits neither list or already occurs in a list's text.
inline constexpr std::string_view kTagRefusedMessage =
    "\x82\xb1\x82\xea\x88\xc8\x8f\xe3\x92\xc7\x89\xc1\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"
    "m(__)m"
    "\x8d\xec\x8e\xd2\x82\xc9\x98\x41\x97\x8d\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2"
    "\x81\x42";

struct TagAddResult {
    bool added;                // appended to list0 or list1
    std::string_view message;  // kTagRefusedMessage when refused, else empty
};

// Appends a new tag and "|" to list0 when the tag does not occur in list0's text and list0 is
// shorter than 190 characters; otherwise to list1 when it occurs in neither list's text and
// list1 is shorter than 190 characters; otherwise refuses and changes nothing. "Occurs" is a
// substring test, so a tag that is part of a listed one is refused; a match counts only where
// it starts at a character, not at the second byte of a two-byte character.
TagAddResult AddTag(GroupTagLists& lists, std::string_view tag);

}  // namespace velmara
