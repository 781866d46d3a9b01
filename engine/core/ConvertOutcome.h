#pragma once
// What became of one file handed to ConvertFile, for the run to report.

#include <cstdint>

namespace velmara {

enum class ConvertResult {
    kConverted,         // the whole text is in the output
    kStopped,           // a stop request cut the file short: a new output holds what was
                        // written, a name that was to be replaced keeps what it held
    kSourceNotOpened,   // the source could not be opened, or is not a regular file
    kOutputTaken,       // the output's name is taken meanwhile, or is the source itself
    kOutputNotCreated,  // the output could not be created; its name keeps what it held
    kReadError,         // reading the source failed; the output's name keeps what it held
    kWriteError,        // writing the output failed; its name keeps what it held
};

struct ConvertOutcome {
    ConvertResult result = ConvertResult::kConverted;
    // The errno value of the failure; 0 for the first two results and for kOutputTaken.
    int error = 0;
    // For kConverted: the source's size (as opened, or as read when it grew) and the bytes
    // written to the output, from the streams themselves, so that no path is looked up again.
    uint64_t bytesIn = 0;
    uint64_t bytesOut = 0;
};

}  // namespace velmara
