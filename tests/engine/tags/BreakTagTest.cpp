// The break-tag predicate that the line loop and the walk over whole lines share, against the
// rule written out plainly.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "BreakTagReference.h"
#include "tags/BreakTag.h"

namespace velmara::test {
namespace {

// Compares the predicate with the reference at every "<" of `text`, with bytes after the text
// that would complete a break tag.
void ExpectAgreesWithTheReference(const std::string& text) {
    const std::string padded = text + "BR";
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '<') continue;
        const bool reference = FindBreakTag(std::string_view(text).substr(at)) == 0;
        EXPECT_EQ(BeginsBreakTag(padded.data(), at, text.size()), reference)
            << testing::PrintToString(text) << " at " << at;
        // Without the bound, as the walk over whole lines tests the "<" of a line that ends
        // with a line feed: the bytes past the text count.
        EXPECT_EQ(BeginsBreakTag(padded.data() + at),
                  FindBreakTag(std::string_view(padded).substr(at)) == 0)
            << testing::PrintToString(text) << " at " << at;
    }
}

TEST(BeginsBreakTag, TakesOnlyBrInOneCaseWithinTheText) {
    const char* const texts[] = {
        "<BR>", "<br>", "<Br>", "<bR>",    "<BRx",       "<br",           "<BR",
        "<B",   "<b",   "<",    "x<BR<br", "<<BR",       "<B<R",          "< BR",
        "<BBR", "<rb>", "<BRR", "<b\nr",   "a<Br>b<bR>", "x<bR><br><BR>",
    };
    for (const char* text : texts) ExpectAgreesWithTheReference(text);
    // The cases that tell the rule apart, spelled out.
    EXPECT_TRUE(BeginsBreakTag("<BR", 0, 3));
    EXPECT_TRUE(BeginsBreakTag("<br>", 0, 4));
    EXPECT_TRUE(BeginsBreakTag("x<br>", 1, 5));
    EXPECT_FALSE(BeginsBreakTag("<Br>", 0, 4));
    EXPECT_FALSE(BeginsBreakTag("<bR>", 0, 4));
    EXPECT_FALSE(BeginsBreakTag("<BR", 0, 2)) << "the R lies past the text's end";
    EXPECT_FALSE(BeginsBreakTag("x<BR", 1, 3)) << "the R lies past the text's end";
}

TEST(BeginsBreakTag, AgreesWithTheReferenceOnRandomText) {
    std::mt19937 random(3);
    const char bytes[] = {'<', 'B', 'b', 'R', 'r', '>', 'x', '\n'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 12, 'x');
        for (char& c : text) c = bytes[random() % sizeof bytes];
        ExpectAgreesWithTheReference(text);
    }
}

}  // namespace
}  // namespace velmara::test
