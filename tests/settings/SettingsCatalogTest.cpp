#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SettingsCatalog.h"

namespace velmara {
namespace {

std::string ProfileDocument() {
    std::ifstream in(VELMARA_SOURCE_DIR "/docs/profile.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every key of the catalog (what --settings lists) is described under its section's heading.
TEST(SettingsCatalogTest, TheProfileDocumentListsEveryKey) {
    const std::string doc = ProfileDocument();
    ASSERT_FALSE(doc.empty());
    for (const CatalogEntry& entry : SettingsCatalog()) {
        const size_t heading = doc.find("\n### " + std::string(entry.section));
        ASSERT_NE(heading, std::string::npos) << entry.section;
        const size_t end = doc.find("\n### ", heading + 1);
        const std::string part = doc.substr(heading, end - heading);
        EXPECT_NE(part.find("`" + std::string(entry.key) + "`"), std::string::npos)
            << entry.section << "/" << entry.key;
        // The default as the document gives it, where the key has one.
        // (A "|" of a list stands escaped in the document's tables.)
        std::string def;
        for (char c : entry.def) def += c == '|' ? std::string("\\|") : std::string(1, c);
        if (!def.empty()) {
            EXPECT_NE(part.find(def), std::string::npos) << entry.section << "/" << entry.key;
        }
    }
}

}  // namespace
}  // namespace velmara
