#pragma once
// The one rule for flags, of the profile and of the form alike: a flag is on when it holds 1;
// 0, 2, -1 and every other value leave it off.
//
// A few keys are read as "not 0" instead at the uses named here: "SubDir" and "Partial" when a
// button run chooses its gathering (the refusal for no selected subdirectory takes "Partial" by
// IsOn), "SubDir" when the form asks about the MMDDYY box, "DirStructure" when a file's output
// is named, and "Replace" for the run button's caption (the tag table takes the replace mode by
// IsOn, so "Replace" = 2 shows "置換開始" and converts in delete mode).

namespace velmara {

constexpr bool IsOn(int flag) { return flag == 1; }

// "Replace", which is read both ways: the conversion is in replace mode when it holds 1, and the
// run button says "置換開始" for any value but 0.
struct ReplaceReadings {
    bool replaceMode;
    bool replaceCaption;
};
constexpr ReplaceReadings ReadingsOfReplace(int replace) { return {IsOn(replace), replace != 0}; }

}  // namespace velmara
