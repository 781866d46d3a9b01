#pragma once
// How a run sets its conversion up, from the profile and the form's switches, with no call that
// depends on another made before it.

#include "FormSwitches.h"
#include "LayoutDefaults.h"
#include "SettingsStore.h"
#include "velmara/convert.h"

namespace velmara {

// The run parameters: what a button run reads at its start, before it gathers its files, and a
// run over dropped files keeps from the last button run (and reads itself before the first).
struct RunParameters {
    // "SucceedingLFOn", "SucceedingLF", "Indent", "Num", "IndentCols": the layout.
    int m_bSucceedingLF = 0;
    int m_nSucceedingLF = layout_default::kBlankLines;
    int m_bIndent = 0;
    int m_bNum = 0;
    int m_nIndentCols = layout_default::kIndentColumns;
    // 1: an excluded file is offered for conversion with a question ("Binary").
    int m_bBinary = 0;
    // The English wrap, from the form's English switch and columns field.
    int m_bEnglishWrap = 0;
    int m_nWrapColumns = 0;
};

// The widest "Extended"/"Wrap", as --wrap takes it; a stored value past it wraps at it, a
// negative one is no wrap.
inline constexpr int kMaxWrapColumns = 32767;
int WrapColumnsOf(int stored);

// Reads the run parameters as a button run does at its start.
RunParameters ReadRunParameters(SettingsStore& settings, const FormSwitches& switches);

// The settings of a run's conversion, as plain values: `parameters`, the form's 変換 and TIME
// switches as `switches` holds them, and what every run reads as its conversion starts, after
// the gathering: the tag replacements ("Replace" read by IsOn, "CurName" and the group),
// "DelSpace" and the HTML switch ("Extended"/"Html", "Extended"/"Unmappable", "Extended"/"Tables"
// and "Extended"/"Wrap").
RunSettings ReadRunSettings(SettingsStore& settings, const RunParameters& parameters,
                            const FormSwitches& switches);

// The settings of one file, read as each file starts in one look at the profile: "Euc2Sjis",
// "CharCodeConv" and the "Extended" codes ("InputCode", "OutputCode", "LineEnds", "Unmappable");
// a value not listed counts as the key's default.
FileSettings ReadFileSettings(SettingsStore& settings);

}  // namespace velmara
