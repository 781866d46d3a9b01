/*
 * Checks how replacement groups and their tag lists are stored in a profile and read back. Group
 * names lie in one bar-separated setting; a group's added tags lie in two further lists in the
 * section named after it. The fixture tests write through one store and often read through a
 * second one opened on the same file, so that the text on disk is what counts. The plain tests
 * cover the rules on names, tags and lengths in memory. Many cases use Shift_JIS bytes, since the
 * second byte of a character can equal a bar, a bracket or a letter.
 */
#include <gtest/gtest.h>

#include "ProfileSection.h"
#include "ReplacementGroups.h"
#include "TempDir.h"

namespace velmara {
namespace {

using Strings = std::vector<std::string>;

// Passed as the fallback of a read, so that a key stored with an empty value can be told from a
// missing key. The literal is in two pieces because "a" and "b" are hex digits and would otherwise
// join the escape.
constexpr std::string_view kAbsent =
    "\x01"
    "absent";

class ReplacementGroupsTest : public ::testing::Test {
protected:
    std::string Path() const { return dir / "VELMARA.INI"; }
    // A new store on the same file, so every read comes from what is on disk.
    SettingsStore Reopened() const { return SettingsStore(Path()); }

    // Must stay above the store: members are initialised in declaration order, and the store's
    // initialiser calls Path(), which reads this directory.
    test::TempDir dir;
    SettingsStore settings{Path()};
};

// A list of one tag item, exactly `length` characters long ("<ZZ...Z>|").
std::string ListOfLength(std::size_t length) {
    // Needs a length of at least 3, as the first character and the last two are overwritten.
    // ListOfLength(5) gives "<ZZ>|".
    std::string list(length, 'Z');
    list.front() = '<';
    list[length - 2] = '>';
    list.back() = '|';
    return list;
}

TEST_F(ReplacementGroupsTest, EmptyProfileHasOnlyTheBuiltInGroupAndTags) {
    EXPECT_EQ(ListGroups(settings), Strings{"Replace"});
    const GroupTagLists lists = ReadTagLists(settings, settings.GetString(setting::kCurName));
    EXPECT_EQ(lists.list0, "");
    EXPECT_EQ(lists.list1, "");
    EXPECT_EQ(ListTags(lists), Strings(BuiltinTags.begin(), BuiltinTags.end()));
    EXPECT_FALSE(test::FileExists(Path())) << "reading must not write";
}

TEST_F(ReplacementGroupsTest, GroupsAreReplaceThenTheStoredNames) {
    // The empty item between the two bars is dropped, while the order and letter case of the names
    // are kept.
    settings.PutString(setting::kUserDefNames, "MEMO||\x83\x81\x83\x82|b|");
    EXPECT_EQ(ListGroups(settings), (Strings{"Replace", "MEMO", "\x83\x81\x83\x82", "b"}));
}

TEST_F(ReplacementGroupsTest, TagsAreBuiltInThenList0ThenList1) {
    // An item need not end in ">", and the leading bar of the second list yields no empty tag. The
    // lists are written under "MEMO" and read as "memo", so the group's name is matched in either
    // case.
    settings.PutString("MEMO", setting::kGroupList0, "<FONT|<U>|");
    settings.PutString("MEMO", setting::kGroupList1, "|<S>|");
    Strings expected(BuiltinTags.begin(), BuiltinTags.end());
    expected.insert(expected.end(), {"<FONT", "<U>", "<S>"});
    EXPECT_EQ(ListTags(ReadTagLists(settings, "memo")), expected);
}

TEST(SameNameTest, FoldsAsciiLettersOnly) {
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"Replace", "rEPLACE", true},
        {"Replace", "Replace ", false},
        {"MEMO", "MEM0", false},
        {"\x83\x81x", "\x83\x81X", true},
        {"\x83\x41", "\x83\x61", false},  // second bytes that look like "A" and "a"
        {"", "", true},
    };
    // Folding byte by byte would turn 83 41 into 83 61 and make two different characters the same
    // name.
    for (const auto& c : cases) EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(SortNoCaseTest, SortsAlphabeticallyIgnoringAsciiCase) {
    // "_" (5F) lies between the capitals and the small letters, so its place at the front shows
    // that letters compare as small ones: 5F comes before 61. Folding to capitals would put it
    // last.
    Strings items{"b", "Replace", "memo", "A", "_x", "a", "MEMO2"};
    SortNoCase(items);
    EXPECT_EQ(items, (Strings{"_x", "A", "a", "b", "memo", "MEMO2", "Replace"}));
}

TEST(FindNameTest, IsAnExactSearchIgnoringAsciiCase) {
    // The result is an index into the list, or nullopt. "MEM" and "MEMO2" show that a shared
    // beginning is not enough in either direction.
    const Strings items{"Replace", "MEMO"};
    EXPECT_EQ(FindName(items, "memo"), 1u);
    EXPECT_EQ(FindName(items, "REPLACE"), 0u);
    EXPECT_EQ(FindName(items, "MEM"), std::nullopt);
    EXPECT_EQ(FindName(items, "MEMO2"), std::nullopt);
}

TEST_F(ReplacementGroupsTest, ReplaceInAnyCaseIsAlreadyListed) {
    for (std::string_view name : {"Replace", "replace", "REPLACE", "rEpLaCe"})
        EXPECT_TRUE(FindName(ListGroups(settings), name).has_value()) << name;
}

TEST_F(ReplacementGroupsTest, StoredNamesNeverHoldReplace) {
    StoreGroupNames(settings, {"Replace", "MEMO", "replace", "B"});
    EXPECT_EQ(Reopened().GetString(setting::kUserDefNames), "MEMO|B|");

    // A list with only the built-in name still writes: it replaces "MEMO|B|" with an empty value.
    // The fallback kAbsent would show up here if the key were missing.
    StoreGroupNames(settings, {"Replace"});
    EXPECT_EQ(
        Reopened().GetString(setting::kUserDefNames.section, setting::kUserDefNames.key, kAbsent),
        "");
}

TEST_F(ReplacementGroupsTest, EmptyGroupListWritesNothing) {
    // Unlike a list holding only "Replace", a list with no names at all leaves the profile
    // untouched.
    StoreGroupNames(settings, {});
    EXPECT_FALSE(test::FileExists(Path()));
}

TEST_F(ReplacementGroupsTest, StoredNamesStopOnceLongerThan200) {
    // The length counts the bars and is tested before each name is added. 199 letters and a bar
    // make 200, so "X" still goes in; that makes 202, and "Y" is left out. A skipped "Replace"
    // adds nothing to the count.
    const std::string n199(199, 'N'), n200(200, 'N'), n198(198, 'N');
    const struct {
        Strings groups;
        std::string stored;
    } cases[] = {
        // 200 characters so far: one more name is taken, however long.
        {{n199, "X", "Y"}, n199 + "|X|"},
        {{n199, "Replace", "X", "Y"}, n199 + "|X|"},
        {{n199, std::string(150, 'L'), "Y"}, n199 + "|" + std::string(150, 'L') + "|"},
        // 201 characters: no more.
        {{n200, "X"}, n200 + "|"},
        {{n198, "X", "Y"}, n198 + "|X|"},
    };
    for (const auto& c : cases) {
        StoreGroupNames(settings, c.groups);
        EXPECT_EQ(Reopened().GetString(setting::kUserDefNames), c.stored) << c.groups.size();
    }
}

TEST(AddTagTest, FollowsThe190CharacterRule) {
    // The limit is tested on a list before the tag goes in, so 189 characters may grow to 196. A
    // list of 190 is full and the tag goes to the second list. Text already found in either list
    // refuses the tag, even when there is room.
    const std::string s189 = ListOfLength(189), s190 = ListOfLength(190);
    const struct {
        std::string list0, list1;
        std::string_view tag;
        bool added;
        std::string list0After, list1After;
    } cases[] = {
        {"", "", "<FONT>", true, "<FONT>|", ""},
        {s189, "", "<FONT>", true, s189 + "<FONT>|", ""},  // 189 characters still take a tag
        {s190, "", "<FONT>", true, s190, "<FONT>|"},
        {s190, s189, "<FONT>", true, s190, s189 + "<FONT>|"},
        {s190, s190, "<FONT>", false, s190, s190},
        {"<FONT>|", "", "<FONT>", false, "<FONT>|", ""},
        {"<FONT>|", "", "<FONT", false, "<FONT>|", ""},   // part of a listed tag
        {"<U>|<S>|", "", ">|<S", false, "<U>|<S>|", ""},  // part of the list's text
        {s190, "<FONT>|", "<FONT", false, s190, "<FONT>|"},
        {s190 + "<FONT>|", "", "<FONT>", false, s190 + "<FONT>|", ""},
    };
    for (const auto& c : cases) {
        GroupTagLists lists{c.list0, c.list1};
        const TagAddResult result = AddTag(lists, c.tag);
        const std::string where = std::string(c.tag) + " into " + std::to_string(c.list0.size()) +
                                  "/" + std::to_string(c.list1.size());
        EXPECT_EQ(result.added, c.added) << where;
        // A full pair of lists and a tag already present give the same message; success gives an
        // empty one.
        EXPECT_EQ(result.message, c.added ? std::string_view{} : kTagRefusedMessage) << where;
        EXPECT_EQ(lists.list0, c.list0After) << where;
        EXPECT_EQ(lists.list1, c.list1After) << where;
    }
}

TEST(AddTagTest, RefusalIsTheShiftJisMessage) {
    // "これ以上追加できませんm(__)m作者に連絡してください。"
    EXPECT_EQ(kTagRefusedMessage,
              "\x82\xB1\x82\xEA\x88\xC8\x8F\xE3\x92\xC7\x89\xC1\x82\xC5\x82\xAB\x82\xDC\x82\xB9"
              "\x82\xF1m(__)m\x8D\xEC\x8E\xD2\x82\xC9\x98\x41\x97\x8D\x82\xB5\x82\xC4\x82\xAD"
              "\x82\xBE\x82\xB3\x82\xA2\x81\x42");
}

TEST(HasTagTest, FindsBuiltInAndAddedTagsExactly) {
    GroupTagLists lists;
    EXPECT_TRUE(HasTag(lists, "<B>"));
    EXPECT_TRUE(HasTag(lists, "<b>"));
    EXPECT_FALSE(HasTag(lists, "<FONT>"));
    ASSERT_TRUE(AddTag(lists, "<FONT>").added);
    EXPECT_TRUE(HasTag(lists, "<FONT>"));
    // AddTag would refuse "<FONT" here as part of a listed tag, yet HasTag does not find it. The
    // two searches differ on purpose and cannot stand in for each other.
    EXPECT_FALSE(HasTag(lists, "<FONT")) << "only whole items count";
}

TEST_F(ReplacementGroupsTest, ListsBeyondTheLimitReadBackWhole) {
    // Adding "<FONT>|" brings the first list to 196 characters, so reading must not cut a list at
    // 190.
    GroupTagLists lists{ListOfLength(189), ListOfLength(189)};
    ASSERT_TRUE(AddTag(lists, "<FONT>").added);
    StoreTagLists(settings, "MEMO", lists);
    SettingsStore reopened = Reopened();
    const GroupTagLists back = ReadTagLists(reopened, "MEMO");
    EXPECT_EQ(back.list0, lists.list0);
    EXPECT_EQ(back.list1, lists.list1);
    EXPECT_TRUE(HasTag(back, "<FONT>"));
}

TEST_F(ReplacementGroupsTest, StoringListsWritesOnlyTheNonEmptyOnes) {
    StoreTagLists(settings, "MEMO", {});
    EXPECT_FALSE(test::FileExists(Path()));

    settings.PutString("MEMO", setting::kGroupList0, "<U>|");
    // An empty list is skipped rather than stored, so the "<U>|" written before survives. Passing
    // an empty list therefore does not clear a stored one.
    StoreTagLists(settings, "MEMO", {"", "<S>|"});
    EXPECT_EQ(Reopened().GetString("MEMO", setting::kGroupList0, ""), "<U>|");
    EXPECT_EQ(Reopened().GetString("MEMO", setting::kGroupList1, ""), "<S>|");
    EXPECT_EQ(test::SectionKeys(Path(), "Replace"), Strings{}) << "other groups untouched";
}

TEST(IsStorableGroupNameTest, RefusesNamesTheProfileCannotHold) {
    // A group name serves both as a section header and as an item of the name list, so "]", a bar
    // or a line break inside it would end it early. Reserved names are compared whole, which is
    // why "Regist2" passes.
    const struct {
        std::string_view name;
        bool storable;
    } cases[] = {
        {"MEMO", true},
        {"\x83\x81\x83\x82", true},
        {"My group", true},
        {"", false},
        {"A]B", false},
        {"A|B", false},
        {"A\nB", false},
        {"A\rB", false},
        {" MEMO", false},
        {"MEMO ", false},
        // Second bytes 0x7C and 0x5D are no "|" and no "]": ポイント, 翻訳, A－B, 竹, 芸, ゾ.
        {"\x83\x7C\x83\x43\x83\x93\x83\x67", true},
        {"\x96\x7C\x96\xF3", true},
        {"A\x81\x7C"
         "B",
         true},
        {"\x92\x7C", true},
        {"\x8C\x7C", true},
        {"\x83\x5D", true},
        // A lone first byte at the end would swallow the "]" after it and never read back.
        {"Group\x81", false},
        // The program's own sections, in any letter case; the built-in group is a group.
        {"Regist", false},
        {"options", false},
        {"SETTING", false},
        {"Initial", false},
        {"exclude", false},
        {"Verify", false},
        {"#diacritics#", false},
        {"extended", false},
        {"Replace", true},
        {"Regist2", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStorableGroupName(c.name), c.storable) << c.name;
}

TEST(IsStorableTagTest, RefusesTagsTheProfileCannotHold) {
    // A lone first byte at the end is refused because the bar written after it would become its
    // second byte: 81 7C is one character, and the tag would run into the next item.
    const struct {
        std::string_view tag;
        bool storable;
    } cases[] = {
        {"<FONT>", true},
        {"<FONT", true},
        {"<A|B>", false},
        {"", false},
        {"<FONT SIZE=2>", false},  // "=" would end the key
        {"<A\nB>", false},
        {" <U>", false},
        {"<\x83\x7C\x83\x43\x83\x93\x83\x67>", true},  // <ポイント>
        {"\x96\x7C\x96\xF3", true},
        {"<\x81", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsStorableTag(c.tag), c.storable) << c.tag;
}

TEST_F(ReplacementGroupsTest, ListsAreSplitAtTheCharacterBarOnly) {
    // ポイント, 翻訳 and A－B each hold a second byte 0x7C.
    const std::string names =
        "\x83\x7C\x83\x43\x83\x93\x83\x67|\x96\x7C\x96\xF3|A\x81\x7C"
        "B|";
    // The items are views into the string, so it has to outlive them. A split at every 7C byte
    // would cut the first name into a lone 83 and the rest.
    EXPECT_EQ(SplitList(names),
              (std::vector<std::string_view>{"\x83\x7C\x83\x43\x83\x93\x83\x67", "\x96\x7C\x96\xF3",
                                             "A\x81\x7C"
                                             "B"}));
    settings.PutString(setting::kUserDefNames, names);
    SettingsStore reopened = Reopened();
    EXPECT_EQ(ListGroups(reopened),
              (Strings{"Replace", "\x83\x7C\x83\x43\x83\x93\x83\x67", "\x96\x7C\x96\xF3",
                       "A\x81\x7C"
                       "B"}));
    GroupTagLists lists;
    ASSERT_TRUE(AddTag(lists, "<\x92\x7C>").added);  // <竹>
    ASSERT_TRUE(AddTag(lists, "<\x8C\x7C>").added);  // <芸>
    StoreTagLists(settings, "G", lists);
    const Strings tags = ListTags(ReadTagLists(settings, "G"));
    // Added tags come after the built-in ones, so the last two are those just stored. Splitting by
    // bytes would end the list with "<\x8C" and ">" instead.
    EXPECT_EQ(Strings(tags.end() - 2, tags.end()), (Strings{"<\x92\x7C>", "<\x8C\x7C>"}));
}

TEST(AddTagTest, ATagIsNotFoundInsideATwoByteCharacter) {
    // "@" is the second byte of "ァ" (83 40), "|" of "ポ" (83 7C).
    GroupTagLists lists{"<\x83\x40>|", ""};
    // The byte 40 does occur in the list, but in the middle of a character, so it is no match and
    // the tag is added.
    EXPECT_TRUE(AddTag(lists, "@").added);
    EXPECT_EQ(lists.list0, "<\x83\x40>|@|");
    // A real substring of a listed tag is still refused.
    EXPECT_FALSE(AddTag(lists, "\x83\x40").added);
}

}  // namespace
}  // namespace velmara
