#pragma once
// How replacement groups are kept in the profile: one section per group, named by the group;
// in it one key per tag whose value is the replacement text as typed, and the tags the user
// added, as the lists "UserDef0" and "UserDef1" of items each followed by "|".

#include <array>
#include <string_view>
#include <vector>

namespace velmara {

// The tags every group has, in the order runs read them; never stored as a list.
inline constexpr std::array<std::string_view, 20> BuiltinTags = {
    "<H1>",  "<H2>",  "<H3>",  "<H4>",  "<H5>",  "<H6>", "<TITLE>", "</TITLE>", "<B>", "</B>",
    "<HR>",  "<LI>",  "</H1>", "</H2>", "</H3>", "</H4>", "</H5>",  "</H6>",    "<P>", "</P>"};

// The items of a "|" list in order, empty items skipped. The views point into `list`.
std::vector<std::string_view> SplitList(std::string_view list);

}  // namespace velmara
