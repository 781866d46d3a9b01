#pragma once
// The main form's fields that a run reads: the window binds them to its controls, the command
// line sets them from its options.

#include <string>

namespace velmara {

struct FormSwitches {
    // The current directory, always ending with "/".
    std::string m_strDir;
    // The file pattern of a button run in the current directory.
    std::string m_strFileName;
    // 1: the English wrap, at m_strColumns's leading number.
    int m_bEnglish = 0;
    std::string m_strColumns = "70";
    // 1: character references are decoded (変換).
    int m_bConv2Norm = 0;
    // 1: the TIME mode: the source's line breaks kept.
    int m_bTimeMode = 0;
    // 1: in the TIME mode, tree outputs go below a directory named for the date (MMDDYY).
    int m_bTimeRenDir = 0;
};

}  // namespace velmara
