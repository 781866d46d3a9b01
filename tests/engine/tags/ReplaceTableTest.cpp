// Replace mode: the tag table built from the current group's section on top of the delete-mode
// table, with the escapes of replacement texts.

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "TagReplacements.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

class ReplaceTableTest : public EngineTest {
protected:
    // Stores the values in group "G" and builds the table from it.
    void Build(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
        for (const auto& [key, value] : values) Put("G", key, value);
        SetOption(m_engine, &RunOptions::m_tagTable,
                  ReplaceTable(ReadTagReplacements(m_settings, "G")));
    }
    std::string ValueOf(std::string_view head) {
        const std::string* value = m_engine.Options().m_tagTable.Find(head);
        return value ? *value : "(absent)";
    }
};

TEST_F(ReplaceTableTest, GroupTextsReplaceTheirTags) {
    EXPECT_EQ(Piece("<B>x</B>"), "x");
    Build({{"<B>", "["}, {"</B>", "]"}, {"<P>", ""}});
    EXPECT_EQ(Piece("<B>x</B>"), "[x]");
    EXPECT_EQ(Piece("<b>x</b >"), "[x");  // "</B" is another head
    EXPECT_EQ(Piece("<P>"), "\n\n");      // an empty text keeps the delete-mode entry
    EXPECT_EQ(m_engine.Options().m_tagTable.Size(), 53u);
}

TEST_F(ReplaceTableTest, FixedTagsResolveEscapesOnlyWithALineFeedOrTab) {
    struct Case {
        std::string_view stored;
        std::string_view value;
    };
    const Case cases[] = {
        {"\\n\x81\xA1 ", "\n\x81\xA1 "},  // backslash n, the square, a space
        {"a\\tb", "a\tb"},
        {"a\\\\b", "a\\\\b"},                    // only a doubled backslash: kept as stored
        {"a\\\\b\\n", "a\\b\n"},                 // with a line feed escape it is resolved too
        {"\\\\n", "\\\\n"},                      // a backslash pair, then "n": no line feed escape
        {"\\\\\\n", "\\\n"},                     // a backslash pair, then a line feed escape
        {"\\\x95\x5Cn\\\\", "\\\x95\x5Cn\\\\"},  // a backslash before a kanji stands
        {"\\x\\n", "\\x\n"},                     // a backslash before anything else stands
        {"\x95\x5Cn", "\x95\x5Cn"},              // the kanji's second byte starts no escape
        {"\x95\x5Cn\\n", "\x95\x5Cn\n"},
        {"\x95\x5Ct\\\\", "\x95\x5Ct\\\\"},  // no real escape: nothing is resolved
        {"\\n\x95", "\n\x95"},               // a lead byte at the end is copied alone
        {"\\", "\\"},
    };
    for (const Case& c : cases) {
        Build({{"<H1>", c.stored}});
        EXPECT_EQ(ValueOf("<H1>"), c.value) << c.stored;
    }
    Build({{"<H1>", "\\n\x81\xA1 "}});
    EXPECT_EQ(Piece("<H1>T</H1>"), "\n\x81\xA1 T\n");
}

TEST_F(ReplaceTableTest, ListedTagsResolveEscapesWheneverABackslashOccurs) {
    struct Case {
        std::string_view stored;
        std::string_view value;
    };
    const Case cases[] = {
        {"a\\\\b", "a\\b"},       {"\\\\n", "\\n"},  // left to right: the backslash pair goes first
        {"a\\nb\\tc", "a\nb\tc"}, {"\x95\x5Cn", "\x95\x5Cn"},
        {"\\q", "\\q"},           {"x\\n\x95", "x\n\x95"},
    };
    for (const Case& c : cases) {
        Build({{"UserDef0", "<U>|"}, {"<U>", c.stored}});
        EXPECT_EQ(ValueOf("<U>"), c.value) << c.stored;
    }
}

TEST_F(ReplaceTableTest, ListedTagsAreUsedAsWritten) {
    Build({{"UserDef0", "<FONT|</FONT>|"}, {"<FONT", "{"}, {"</FONT>", "}"}});
    EXPECT_EQ(Piece("<FONT SIZE=2>x</FONT>"), "{x}");
    EXPECT_EQ(Piece("<font size=2>x</font>"), "{x}");
    EXPECT_EQ(Piece("<FONT>x"), "x");  // the head "<FONT>" is not listed

    // Not upper-cased by the table: a tag listed in lower case never matches.
    Build({{"UserDef1", "|<em>||<TR>|"}, {"<em>", "*"}, {"<TR>", "|"}});
    EXPECT_EQ(Piece("<em>a<EM>"), "a");
    EXPECT_EQ(Piece("<TR>"), "|");  // a listed tag overrides its delete-mode entry
    EXPECT_EQ(Piece("<TR x>"), "\n");

    // A listed tag without a text adds nothing.
    Build({{"UserDef0", "<U>|<V>|"}, {"<V>", "v"}});
    EXPECT_EQ(ValueOf("<U>"), "(absent)");
    EXPECT_EQ(ValueOf("<V>"), "v");
}

TEST_F(ReplaceTableTest, ListedTagsWhoseCharactersEndIn0x7CAreFound) {
    // <翻訳> and <竹>: the second bytes 96 7C and 92 7C are no "|" of the list.
    Build({{"UserDef0", "<\x96\x7C\x96\xF3>|<\x92\x7C>|"},
           {"<\x96\x7C\x96\xF3>", "T"},
           {"<\x92\x7C>", "b"}});
    EXPECT_EQ(ValueOf("<\x96\x7C\x96\xF3>"), "T");
    EXPECT_EQ(ValueOf("<\x92\x7C>"), "b");
    EXPECT_EQ(ValueOf("<\x96"), "(absent)");
}

TEST_F(ReplaceTableTest, HeadsHandledBeforeTheTableIgnoreTheirTexts) {
    Build({{"UserDef0", "<PRE>|<!--|"}, {"<PRE>", "P"}, {"<!--", "C"}});
    EXPECT_EQ(Piece("<PRE>a<!-- c -->b"), "ab");
    EXPECT_TRUE(m_engine.File().m_bInPre);
}

TEST_F(ReplaceTableTest, MissingOrEmptyGroupActsAsDeleteMode) {
    SetOption(m_engine, &RunOptions::m_tagTable,
              ReplaceTable(ReadTagReplacements(m_settings, "NoSuchGroup")));
    EXPECT_EQ(m_engine.Options().m_tagTable.Size(), 51u);
    EXPECT_EQ(ValueOf("<P>"), "\n\n");
    EXPECT_EQ(ValueOf("<B>"), "(absent)");
    // A value stored in another group is not used.
    Put("Other", "<B>", "[");
    SetOption(m_engine, &RunOptions::m_tagTable,
              ReplaceTable(ReadTagReplacements(m_settings, "Replace")));
    EXPECT_EQ(Piece("<B>x"), "x");
}

TEST_F(ReplaceTableTest, LongTextsAndListsComeBackWhole) {
    const std::string longText = std::string(1000, 'x') + "\\n";
    std::string list;
    for (int i = 0; i < 60; ++i) list += "<T" + std::to_string(i) + ">|";
    Put("G", "UserDef0", list);
    for (int i = 0; i < 60; ++i) Put("G", "<T" + std::to_string(i) + ">", std::to_string(i));
    Build({{"<B>", longText}});
    EXPECT_EQ(ValueOf("<B>"), std::string(1000, 'x') + "\n");
    EXPECT_EQ(ValueOf("<T0>"), "0");
    EXPECT_EQ(ValueOf("<T59>"), "59");
}

TEST_F(ReplaceTableTest, LongReplacementsGrowThePieceWithoutLoss) {
    // 30 tags of 1000 bytes each make a piece far beyond 7000 bytes.
    Build({{"<B>", std::string(1000, 'r')}});
    std::string piece;
    for (int i = 0; i < 30; ++i) piece += "<B>.";
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += std::string(1000, 'r') + ".";
    EXPECT_EQ(Piece(piece), expected);
    EXPECT_EQ(Convert(piece), expected);
}

}  // namespace
}  // namespace velmara::test
