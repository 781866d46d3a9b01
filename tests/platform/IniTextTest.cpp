// The INI text alone: what a lookup finds in a text and what an edit makes of it, with no file.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "IniText.h"
#include "SjisText.h"

namespace velmara {
namespace {

struct Lookup {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    // No value means that the key is not found, which differs from an empty string: "k=" is found
    // and empty.
    std::optional<std::string> value;
};

// Blanks are trimmed before quotes are taken off, and just one pair goes: ""a"" with blanks around
// it ends as "a", still in quotes. CR, LF and CR LF each end a line, even mixed in one text: in
// "[S]\r\na=1\rk=v\n" the lone CR ends the value 1, so k is a key of its own. The search stops at
// the first section of a name, so b under a later "[s]" is not found.
TEST(IniTextTest, FindsWhatTheReaderFinds) {
    const Lookup cases[] = {
        {"plain", "[S]\nk=v\n", "S", "k", "v"},
        {"names fold ASCII case", "[Sec]\nKey=v\n", "sEC", "kEY", "v"},
        {"blanks around key and value", "[S]\n \t k \t= \t v w \t\n", "S", "k", "v w"},
        {"one pair of matching quotes", "[S]\nk= \"\"a\"\" \n", "S", "k", "\"a\""},
        {"quotes that do not match stay", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
        {"a lone quote stays", "[S]\nk=\"\n", "S", "k", "\""},
        {"the value runs to the line end", "[S]\nk=a=b;c\n", "S", "k", "a=b;c"},
        {"CR LF line ends", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"a CR that ends the file", "[S]\nk=v\r", "S", "k", "v"},
        {"CR line ends", "[R]\ra=1\r[S]\rj=w\rk=v\r", "S", "k", "v"},
        {"CR line ends, the first section", "[S]\rk=v\r[T]\rk=w\r", "S", "k", "v"},
        {"CR line ends, the last line without one", "[S]\rj=w\rk=v", "S", "k", "v"},
        {"mixed line ends", "[S]\r\na=1\rk=v\n", "S", "k", "v"},
        {"a blank line of CRs", "[S]\r\r\rk=v\r", "S", "k", "v"},
        {"no line end at the end", "[S]\nk=v", "S", "k", "v"},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"the first key counts", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"the first section counts", "[S]\na=1\n[s]\na=2\nb=3\n", "S", "a", "1"},
        {"a repeated section adds nothing", "[S]\na=1\n[s]\nb=3\n", "S", "b", std::nullopt},
        {"keys before any section", "k=v\n[S]\n", "S", "k", std::nullopt},
        {"a comment, blanks before it", "[S]\n  ;k=v\n", "S", "k", std::nullopt},
        {"a line without =", "[S]\nk\n", "S", "k", std::nullopt},
        {"an empty key", "[S]\n=v\n", "S", "", std::nullopt},
        {"blanks inside the brackets", "[ S ]\nk=v\n", "S", "k", "v"},
        {"text after the bracket", "[S] x\nk=v\n", "S", "k", "v"},
        {"a byte-order mark before the first section", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        // "ゾ" is 0x83 0x5D: its second byte is no closing bracket.
        {"a second byte 0x5D", "[\x83\x5D]\nk=v\n", "\x83\x5D", "k", "v"},
        // The second byte of a two-byte character is compared as it is.
        {"a second byte in another case", "[S]\n\x83\x41=v\n", "S", "\x83\x61", std::nullopt},
        {"another section", "[S]\nk=v\n[T]\n", "T", "k", std::nullopt},
    };
    for (const Lookup& c : cases) {
        IniText ini(c.text);
        const std::optional<std::string_view> found = ini.Find(c.section, c.key);
        // The copy gives the found value the type of the expected one, and nullopt passes through
        // as it is.
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.value) << c.name;
    }
}

struct Edit {
    const char* name;
    std::string text;
    std::string section;
    std::vector<IniEntry> entries;
    // The whole text after the edit, so that a change to a line the edit should leave alone fails
    // too.
    std::string edited;
};

// New keys go straight after the section's last key line, ahead of blank lines and comments that
// follow it: in "[S]\na=1\n\n; c\n[T]" the line k=v lands right below a=1. They take the line end
// of the text's first line, so "[S]\r\na=1\n" gains "k=v\r\n". An unfinished last line is closed
// before a new section is added; in a CR LF text, a final lone CR is completed to CR LF.
TEST(IniTextTest, EditsChangeOnlyWhatTheyWrite) {
    // Quotes are added just where reading would alter the value: a leading blank would be trimmed
    // and 'x' would lose its quotes, while a lone quote or an unmatched pair reads back unchanged
    // and stays bare.
    const Edit cases[] = {
        {"a value replaced in place",
         "[S]\n; c\nk = old  \nz=1\n",
         "S",
         {{"k", "new"}},
         "[S]\n; c\nk = new\nz=1\n"},
        {"quotes replaced with the value", "[S]\nk=\"old\"\r\n", "S", {{"k", "v"}}, "[S]\nk=v\r\n"},
        {"a new key after the section's last key",
         "[S]\na=1\n\n; c\n[T]\nb=2\n",
         "S",
         {{"k", "v"}},
         "[S]\na=1\nk=v\n\n; c\n[T]\nb=2\n"},
        {"a new key in a section without keys", "[S]\n[T]\n", "S", {{"k", "v"}}, "[S]\nk=v\n[T]\n"},
        {"a new section at the end", "[S]\na=1", "T", {{"k", "v"}}, "[S]\na=1\n[T]\nk=v\n"},
        {"a new section after a closing CR",
         "[S]\r\na=1\r",
         "T",
         {{"k", "v"}},
         "[S]\r\na=1\r\n[T]\r\nk=v\r\n"},
        {"a new key in a text of CR line ends",
         "[S]\ra=1\r[T]\rb=2\r",
         "S",
         {{"k", "v"}},
         "[S]\ra=1\rk=v\r[T]\rb=2\r"},
        {"a value replaced in a text of CR line ends",
         "[S]\ra=1\rk=old\r",
         "S",
         {{"k", "v"}},
         "[S]\ra=1\rk=v\r"},
        {"a new section after a text of CR line ends",
         "[S]\ra=1\r",
         "T",
         {{"k", "v"}},
         "[S]\ra=1\r[T]\rk=v\r"},
        {"a new section in an empty text", "", "T", {{"k", "v"}}, "[T]\nk=v\n"},
        {"the line ends of the first line",
         "[S]\r\na=1\n",
         "S",
         {{"k", "v"}},
         "[S]\r\na=1\nk=v\r\n"},
        {"the first section of a repeated name",
         "[S]\na=1\n[T]\n[s]\nb=2\n",
         "s",
         {{"b", "3"}},
         "[S]\na=1\nb=3\n[T]\n[s]\nb=2\n"},
        {"a key given twice keeps its last value",
         "[S]\n",
         "S",
         {{"k", "1"}, {"j", "2"}, {"K", "3"}},
         "[S]\nk=3\nj=2\n"},
        {"replacements and new keys together",
         "[S]\nb=1\na=1\n[T]\n",
         "S",
         {{"c", "3"}, {"a", "2"}, {"b", "2"}},
         "[S]\nb=2\na=2\nc=3\n[T]\n"},
        {"values the reading would change are quoted",
         "[S]\n",
         "S",
         {{"a", " x"}, {"b", "x\t"}, {"c", "'x'"}, {"d", "\"x'"}, {"e", "'"}},
         "[S]\na=\" x\"\nb=\"x\t\"\nc=\"'x'\"\nd=\"x'\ne='\n"},
        {"the byte-order mark stays",
         "\xEF\xBB\xBF[S]\nk=1\n",
         "S",
         {{"k", "2"}},
         "\xEF\xBB\xBF[S]\nk=2\n"},
    };
    for (const Edit& c : cases) {
        IniText ini(c.text);
        const std::string edited = ini.Edited(c.section, c.entries);
        EXPECT_EQ(edited, c.edited) << c.name;
        // What was written reads back as given, the last value of a key given twice.
        IniText back(edited);
        // The expected value is that of the last entry whose key is equal apart from case. For
        // k=1, j=2, K=3 both k and K must read back as 3. An entry matches itself, so a value is
        // found for each one.
        for (const IniEntry& e : c.entries) {
            std::string last;
            for (const IniEntry& other : c.entries)
                if (EqualsNoCase(other.key, e.key)) last = other.value;
            EXPECT_EQ(back.Find(c.section, e.key), std::optional<std::string_view>(last))
                << c.name << ": " << e.key;
        }
    }
}

// A lookup after the text is replaced answers from the new text, also for the section that
// the lookup before it found.
TEST(IniTextTest, ResetForgetsTheSectionLastFound) {
    IniText ini("[S]\nk=old\n");
    // This lookup has to come first, so that a section has been found before the text changes.
    ASSERT_EQ(ini.Find("S", "k"), std::optional<std::string_view>("old"));
    // The added "[T]\n" moves [S] from offset 0 to 4, so a position kept from the old text would
    // point at [T].
    ini.Reset("[T]\n[S]\nk=new\nj=2\n");
    EXPECT_EQ(ini.Find("S", "k"), std::optional<std::string_view>("new"));
    EXPECT_EQ(ini.KeyCount("S"), 2u);
    // With an empty text nothing of the old one may answer: no value, and a count of 0 instead of
    // the 2 keys before.
    ini.Reset("");
    EXPECT_EQ(ini.Find("S", "k"), std::nullopt);
    EXPECT_EQ(ini.KeyCount("S"), 0u);
}

}  // namespace
}  // namespace velmara
