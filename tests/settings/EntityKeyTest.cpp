#include <gtest/gtest.h>

#include "EntityTable.h"

namespace velmara {
namespace {

// The decoder forms keys into one buffer, reference after reference; each key must be the one
// the editor stores, whatever the buffer held before.
TEST(EntityKeyOfTest, TheBufferedOverloadGivesTheStoredKeyInAnyOrder) {
    const std::string_view references[] = {"&Agrave;", "&agrave;", "&ETH;", "&#192;",
                                           "&Eacute;", "&",        "",      "&A;"};
    std::string buffer = "left over from before";
    for (std::string_view reference : references)
        EXPECT_EQ(EntityKeyOf(reference, buffer), EntityKeyOf(reference)) << reference;
    EXPECT_EQ(EntityKeyOf("&Yuml;", buffer), "&Yuml;+");
    EXPECT_EQ(EntityKeyOf("&yuml;", buffer), "&yuml;");
}

}  // namespace
}  // namespace velmara
