/*
 * Pins down the progress text of a run: its wording, and how it shrinks to a narrow width. Two
 * helpers build a RunProgress for the gathering or the converting phase, and ProgressText turns it
 * into a line. The first test compares exact strings at a width of 200, which fits them whole; the
 * second takes one line through each width from 0 to two past its length.
 */
#include <gtest/gtest.h>

#include "ProgressLine.h"

namespace velmara {
namespace {

RunProgress Converting(size_t done, size_t total, unsigned long long bytes, double seconds) {
    RunProgress p;
    p.gathering = false;
    p.done = done;
    p.total = total;
    p.bytes = bytes;
    p.seconds = seconds;
    return p;
}

RunProgress Gathering(size_t files) {
    RunProgress p;
    p.gathered = files;
    return p;
}

TEST(ProgressLine, WhatTheLineSays) {
    // The time left comes from the unrounded rate: 3 files in 4 s is 0.75 files/s, shown as 0.8,
    // and the 7 remaining take 9.33 s, rounded up to 0:10. Dividing by 0.8 would give 0:09.
    const struct {
        const char* what;
        RunProgress progress;
        std::string text;
    } cases[] = {
        {"gathering, nothing yet", Gathering(0), "gathering: 0 files"},
        {"gathering, one file", Gathering(1), "gathering: 1 file"},
        {"gathering", Gathering(12345), "gathering: 12345 files"},
        {"first file handed out: no rate yet", Converting(0, 20000, 0, 0),
         "0/20000 files (0%), 0 B"},
        {"a quarter", Converting(250, 1000, 1500000, 10),
         "250/1000 files (25%), 1.5 MB, 25 files/s, 0:30 left"},
        {"slow files, part seconds rounded up", Converting(3, 10, 999, 4),
         "3/10 files (30%), 999 B, 0.8 files/s, 0:10 left"},
        {"hours left", Converting(1, 5000, 2500, 1),
         "1/5000 files (0%), 2.5 kB, 1.0 files/s, "
         "1:23:19 left"},
        {"all done: nothing left", Converting(40, 40, 4560000000ULL, 2),
         "40/40 files (100%), 4.56 GB, 20 files/s"},
        {"nothing to convert", Converting(0, 0, 0, 0), "0/0 files, 0 B"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressText(c.progress, 200), c.text) << c.what;
}

TEST(ProgressLine, KeptWithinTheColumnsByWholeParts) {
    const RunProgress progress = Converting(1234, 200000, 98765432, 61);
    const std::string full = ProgressText(progress, 1000);
    const size_t firstPart = full.find(',');
    ASSERT_NE(firstPart, std::string::npos);
    for (size_t columns = 0; columns <= full.size() + 2; ++columns) {
        const std::string text = ProgressText(progress, columns);
        // One column stays free. Width 0 needs its own case, since columns - 1 would wrap round to
        // the largest size_t.
        EXPECT_LE(text.size(), columns == 0 ? 0 : columns - 1) << columns;
        EXPECT_EQ(full.compare(0, text.size(), text), 0) << columns << ": " << text;
        if (text.size() >= firstPart && text.size() < full.size()) {
            EXPECT_EQ(full[text.size()], ',') << "a part cut at " << columns << ": " << text;
        }
    }
    EXPECT_EQ(ProgressText(progress, full.size() + 1), full);
    // At a width equal to the length only size - 1 bytes fit, so the last part goes whole, with
    // its comma.
    EXPECT_EQ(ProgressText(progress, full.size()), full.substr(0, full.rfind(',')));
}

}  // namespace
}  // namespace velmara
