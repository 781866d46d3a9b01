/*
 * Tests the table of character references and the operations that reset it, copy it between named
 * and numbered rows and list it for the editor. The first tests check the table and the key and
 * length rules without a file; the fixture tests then change a profile through one store and read
 * it back through a new one, so they see what reached the disk. Expected values tell an absent row
 * from an empty one. One helper counts file replacements with inotify to show that a whole table
 * operation is a single write.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>

#include "EntityTable.h"
#include "ProfileSection.h"
#include "TempDir.h"

namespace velmara {
namespace {

using test::WriteFile;

// Returned by the store only when a key is absent.
constexpr std::string_view kAbsent =
    "\x01"
    "absent";

// Gives each test its own directory and store. The profile does not exist until a test writes to
// it.
class EntityTableTest : public ::testing::Test {
protected:
    std::string Path() const { return dir / "VELMARA.INI"; }
    // A new store on the same file, so every read comes from what is on disk.
    SettingsStore Reopened() const { return SettingsStore(Path()); }
    // Takes the key as stored, so an upper-case name needs its "+". A missing row gives kAbsent,
    // which lets a test tell it from a row with an empty value.
    std::string Row(std::string_view key) {
        return Reopened().GetString(section::kDiacritics, key, kAbsent);
    }

    // Has to stay declared before `settings`, whose initializer builds its path from it.
    test::TempDir dir;
    SettingsStore settings{Path()};
};

// Being a set, it merges equal keys; a size below the table's therefore reveals two names sharing
// one key.
std::set<std::string> NamedKeys() {
    std::set<std::string> keys;
    for (const EntityCode& e : EntityCodes) keys.insert(EntityKeyOf(NamedReference(e)));
    return keys;
}

// Numbered references serve as keys unchanged, since they hold no upper-case letter to mark.
std::set<std::string> NumberedKeys() {
    std::set<std::string> keys;
    for (const EntityCode& e : EntityCodes) keys.insert(NumberedReference(e));
    return keys;
}

// The renames that put a new file at the profile's name while `work` runs. Each creation of a
// temporary file comes between two renames, so the kernel merges none of them.
template <typename Work>
int RenamesOnto(const std::string& directory, const std::string& name, Work work) {
    // Non-blocking, so the reading loop below ends when the queue is empty instead of waiting for
    // more. The -1 returned on failure can match no expected count.
    const int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, directory.c_str(), IN_MOVED_TO | IN_CREATE) < 0)
        return -1;
    work();
    int renames = 0;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Only renames count, so a file rewritten in place would give 0. The name is padded
            // with NULs, which the comparison stops at.
            if ((event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name) ++renames;
            // Records vary in length: a 16-byte header plus the padded name, so "VELMARA.INI" with
            // its NUL takes 16 + 16 = 32 bytes.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    return renames;
}

// The expected code steps over 169 and 174 before each comparison, so after 168 comes 170. Ending
// at 256 proves that the table reaches 255, which makes 95 - 2 = 93 entries.
TEST(EntityCodesTest, AreLatin1From161To255WithoutTheTwoBuiltInSigns) {
    int expected = 161;
    for (const EntityCode& e : EntityCodes) {
        if (expected == 169 || expected == 174) ++expected;
        EXPECT_EQ(e.code, expected) << e.name;
        ++expected;
    }
    EXPECT_EQ(expected, 256);
    EXPECT_EQ(NamedKeys().size(), EntityCodes.size()) << "named keys must be distinct";
}

// A numbered reference such as "&#161;" has 6 bytes, so its default may have at most 5.
TEST(EntityCodesTest, EveryDefaultIsShorterThanItsReference) {
    for (const EntityCode& e : EntityCodes) {
        EXPECT_TRUE(ReplacementFits(NamedReference(e), e.namedDefault)) << e.name;
        EXPECT_TRUE(ReplacementFits(NumberedReference(e), e.numberedDefault)) << e.code;
    }
}

TEST(EntityCodesTest, ReferencesAreWrittenAsInADocument) {
    EXPECT_EQ(NamedReference(EntityCodes[0]), "&iexcl;");
    EXPECT_EQ(NumberedReference(EntityCodes[0]), "&#161;");
    EXPECT_EQ(NamedReference(EntityCodes.back()), "&yuml;");
    EXPECT_EQ(NumberedReference(EntityCodes.back()), "&#255;");
}

// The "+" keeps "&Agrave;" and "&agrave;" from differing in case alone. One upper-case letter at
// the start is enough; a lone "&" and an empty reference pass through unchanged.
TEST(EntityKeyOfTest, MarksUpperCaseNamesOnly) {
    const struct {
        std::string_view reference, key;
    } cases[] = {
        {"&Agrave;", "&Agrave;+"},
        {"&agrave;", "&agrave;"},
        {"&#192;", "&#192;"},
        {"&ETH;", "&ETH;+"},
        {"&", "&"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EntityKeyOf(c.reference), c.key) << c.reference;
}

// The replacement must be strictly shorter: "&Agrave;" has 8 bytes, so 7 fit and 8 do not. The
// literals are split after "\x91" because the letters a to d would otherwise be read as further
// digits of the escape.
TEST(ReplacementFitsTest, CountsBytesOfTheReferenceAsWritten) {
    const struct {
        std::string_view reference, replacement;
        bool fits;
    } cases[] = {
        {"&Agrave;", "1234567", true},
        {"&Agrave;", "12345678", false},
        {"&#192;",
         "\x81\x91"
         "abc",
         true},  // a full-width character counts 2
        {"&#192;",
         "\x81\x91"
         "abcd",
         false},
        {"", "", false},  // nothing is shorter than an empty reference
        {"&a;", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplacementFits(c.reference, c.replacement), c.fits)
            << c.reference << " / " << c.replacement;
}

// In a profile line "=" ends the key and a line break ends the row, so neither could be read back
// as part of a key; an empty reference leaves no key at all.
TEST(IsStorableReferenceTest, RefusesKeysTheProfileCannotHold) {
    const struct {
        std::string_view reference;
        bool storable;
    } cases[] = {
        {"&amp;", true},   {"&Agrave;", true}, {"&#233;", true}, {"&a=b;", false},
        {"&a\nb;", false}, {"&a\rb;", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStorableReference(c.reference), c.storable) << c.reference;
}

// With 93 table entries, a reset without Code leaves 93 keys, Code 0 or 2 gives 94 with the
// setting's own row, and Code 1 gives 93 + 93 + 1 = 187.
TEST_F(EntityTableTest, ResetWritesNamedRowsOnlyUnlessCodeIsOne) {
    const struct {
        std::optional<int> code;
        bool numbered;
    } cases[] = {{std::nullopt, false}, {0, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        // Each case starts from an empty directory, so rows of an earlier case cannot stand in for
        // missing ones.
        test::TempDir fresh;
        SettingsStore store(fresh / "VELMARA.INI");
        if (c.code) store.PutInt(setting::kCode, *c.code);
        ResetEntityDefaults(store);

        std::set<std::string> expected = NamedKeys();
        if (c.numbered) expected.merge(NumberedKeys());
        if (c.code) expected.insert("Code");
        const auto keys = test::SectionKeys(fresh / "VELMARA.INI", section::kDiacritics);
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected)
            << "Code " << c.code.value_or(-1);
        // The set comparison above hides repeated keys; comparing the sizes brings them out.
        EXPECT_EQ(keys.size(), expected.size()) << "each row written once";
    }
}

// Code 1 makes the reset write the numbered rows too. Named and numbered defaults may differ, as
// for "&laquo;" and "&#171;", and an expected empty value also proves that the row exists.
TEST_F(EntityTableTest, ResetWritesTheTableBytes) {
    settings.PutInt(setting::kCode, 1);
    ResetEntityDefaults(settings);
    const struct {
        std::string_view key, value;
    } cases[] = {
        {"&cent;", "\x81\x91"},  {"&#162;", "\x81\x91"},  {"&yen;", "\x5C"},
        {"&#165;", "\x5C"},      {"&brvbar;", "\x7C"},    {"&ordf;", "\x86\x81"},
        {"&laquo;", "\x81\xE1"}, {"&#171;", "\x81\x73"},  {"&macr;", "\x7E"},
        {"&ordm;", "\x81\x4B"},  {"&#186;", ""},          {"&iquest;", "?"},
        {"&#191;", ""},          {"&iexcl;", ""},         {"&micro;", "\x83\xCA"},
        {"&frac34;", "3/4"},     {"&times;", "\x81\x7E"}, {"&divide;", "\x81\x80"},
        {"&Agrave;+", "A"},      {"&#192;", "A"},         {"&AElig;+", "AE"},
        {"&aelig;", "ae"},       {"&ETH;+", "D"},         {"&eth;", ""},
        {"&THORN;+", ""},        {"&szlig;", ""},         {"&Oslash;+", "O"},
        {"&oslash;", "o"},       {"&yuml;", "y"},         {"&#255;", "y"},
    };
    for (const auto& c : cases) EXPECT_EQ(Row(c.key), c.value) << c.key;
}

// The puts between the operations stay outside the counted calls, as each is a write of its own.
// The row checks show that the one write carried the data: "&#191;" goes from empty to "?" by the
// copy from the names, and the "E" put at "&#233;" reaches "&eacute;".
TEST_F(EntityTableTest, EachTableOperationIsOneWriteOfTheFile) {
    settings.PutInt(setting::kCode, 1);
    settings.PutString("Other", "k", "v");
    EXPECT_EQ(
        RenamesOnto(dir.Path(), "VELMARA.INI", [&] { EXPECT_TRUE(ResetEntityDefaults(settings)); }),
        1);
    EXPECT_EQ(Row("&#191;"), "");
    EXPECT_EQ(Row("&eacute;"), "e");
    // A section the reset does not own has to survive the replacement of the file.
    EXPECT_EQ(Reopened().GetString("Other", "k"), "v");
    settings.PutInt(setting::kCode, 0);
    EXPECT_EQ(RenamesOnto(dir.Path(), "VELMARA.INI", [&] { CopyNamesToCodes(settings); }), 1);
    EXPECT_EQ(Row("&#191;"), "?");
    settings.PutString(section::kDiacritics, "&#233;", "E");
    EXPECT_EQ(RenamesOnto(dir.Path(), "VELMARA.INI", [&] { CopyCodesToNames(settings); }), 1);
    EXPECT_EQ(Row("&eacute;"), "E");
}

// A rename by itself needs write permission on the directory, not on the file, so this pins down
// that a read-only profile is respected: the reset returns false and the old row stays.
TEST_F(EntityTableTest, AResetThatCannotBeWrittenSaysSo) {
    WriteFile(Path(), "[#Diacritics#]\n&eacute;=x\n");
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    EXPECT_FALSE(ResetEntityDefaults(settings));
    EXPECT_EQ(Row("&eacute;"), "x");
    ASSERT_EQ(chmod(Path().c_str(), 0644), 0);
    EXPECT_TRUE(ResetEntityDefaults(settings));
    EXPECT_TRUE(ResetEntityDefaults(settings));  // already stored: nothing to write is no failure
}

// Edits go in both directions, so neither row may overwrite the other, whichever is written last.
TEST_F(EntityTableTest, UpperAndLowerCaseNamesAreSeparateRows) {
    ResetEntityDefaults(settings);
    settings.PutString(section::kDiacritics, EntityKeyOf("&Eacute;"), "X");
    EXPECT_EQ(Row("&Eacute;+"), "X");
    EXPECT_EQ(Row("&eacute;"), "e");
    settings.PutString(section::kDiacritics, EntityKeyOf("&eacute;"), "y");
    EXPECT_EQ(Row("&Eacute;+"), "X");
    EXPECT_EQ(Row("&eacute;"), "y");
}

// "&hearts;" is not in the table, so neither the reset nor the two copies may touch its rows, in
// either case of the name.
TEST_F(EntityTableTest, ResetKeepsReferencesOutsideTheTable) {
    settings.PutString(section::kDiacritics, EntityKeyOf("&hearts;"), "\x81\x9A");
    settings.PutString(section::kDiacritics, EntityKeyOf("&Hearts;"), "H");
    ResetEntityDefaults(settings);
    CopyNamesToCodes(settings);
    CopyCodesToNames(settings);
    EXPECT_EQ(Row("&hearts;"), "\x81\x9A");
    EXPECT_EQ(Row("&Hearts;+"), "H");
}

TEST_F(EntityTableTest, ResetOverwritesEditedRows) {
    settings.PutString(section::kDiacritics, "&cent;", "c");
    ResetEntityDefaults(settings);
    EXPECT_EQ(Row("&cent;"), "\x81\x91");
}

// The reset leaves "&#186;" and "&#191;" empty, and the copy fills them. "&iexcl;" is empty, so
// the "!" put at "&#161;" stays.
TEST_F(EntityTableTest, NamesToCodesCopiesOnlyNonEmptyValues) {
    settings.PutInt(setting::kCode, 1);
    ResetEntityDefaults(settings);
    settings.PutString(section::kDiacritics, "&#161;", "!");
    CopyNamesToCodes(settings);
    EXPECT_EQ(Row("&#171;"), "\x81\xE1");
    EXPECT_EQ(Row("&#186;"), "\x81\x4B");
    EXPECT_EQ(Row("&#191;"), "?");
    EXPECT_EQ(Row("&#161;"), "!") << "empty named value must not be copied";
    EXPECT_EQ(Row("&#192;"), "A");
}

// Code is not set, so the reset writes no numbered rows and those found afterwards come from the
// copy.
TEST_F(EntityTableTest, NamesToCodesWritesNumberedRowsWhateverCodeSays) {
    ResetEntityDefaults(settings);
    CopyNamesToCodes(settings);
    EXPECT_EQ(Row("&#162;"), "\x81\x91");
    EXPECT_EQ(Row("&#161;"), kAbsent) << "empty named value must not create the row";
}

// Comparing the whole file shows that an absent numbered row is not taken for an empty value,
// which would blank the named one.
TEST_F(EntityTableTest, CodesToNamesWithoutNumberedRowsChangesNothing) {
    ResetEntityDefaults(settings);
    const std::string before = test::ReadFile(Path());
    CopyCodesToNames(settings);
    EXPECT_EQ(test::ReadFile(Path()), before);
}

// Only two numbered rows exist here. "&#192;" belongs to "&Agrave;+", so "&agrave;" keeps its
// default "a".
TEST_F(EntityTableTest, CodesToNamesCopiesNumberedValuesOntoNamedRows) {
    ResetEntityDefaults(settings);
    settings.PutString(section::kDiacritics, "&#192;", "\x82\x60");  // full-width A
    settings.PutString(section::kDiacritics, "&#161;", "");
    CopyCodesToNames(settings);
    EXPECT_EQ(Row("&Agrave;+"), "\x82\x60");
    EXPECT_EQ(Row("&agrave;"), "a");
    EXPECT_EQ(Row("&iexcl;"), "");
}

// The list holds references as written in a document, not stored keys: 93 named ones at first, 186
// once Code is 1. The codes 169 and 174 are missing from the table and so from the list.
TEST_F(EntityTableTest, EditorListsNumberedRowsOnlyWhenCodeIsOne) {
    std::vector<std::string> refs = EditableReferences(settings);
    ASSERT_EQ(refs.size(), EntityCodes.size());
    EXPECT_NE(std::find(refs.begin(), refs.end(), "&Agrave;"), refs.end()) << "shown without +";
    EXPECT_TRUE(std::none_of(refs.begin(), refs.end(),
                             [](const std::string& r) { return r.starts_with("&#"); }));

    settings.PutInt(setting::kCode, 1);
    refs = EditableReferences(settings);
    ASSERT_EQ(refs.size(), 2 * EntityCodes.size());
    for (std::string_view r : {"&#161;", "&#255;", "&agrave;"})
        EXPECT_NE(std::find(refs.begin(), refs.end(), r), refs.end()) << r;
    for (std::string_view r : {"&#169;", "&#174;"})
        EXPECT_EQ(std::find(refs.begin(), refs.end(), r), refs.end()) << r;
}

}  // namespace
}  // namespace velmara
