#pragma once
// The settings of one file, which the run reads as each file starts (a profile changed between
// files of a run applies from the next file on): the EUC-JP and JIS passes and the "Extended"
// codes.

#include "core/CodeStages.h"

namespace velmara {

struct FileSettings {
    // The EUC-JP and JIS passes ("Euc2Sjis", "CharCodeConv"), where the input choice leaves the
    // code to them.
    bool euc2Sjis = false;
    bool charCodeConv = false;
    CodeOptions codes;
};

}  // namespace velmara
