// Character references: the built-in names and numbers, lookups in the entity table of the
// profile, and references that have no end or no entry.

#include <optional>

#include "EngineFixture.h"
#include "EngineOptions.h"
#include "FileError.h"
#include "FileSizeLimit.h"
#include "tags/TagTables.h"

namespace velmara::test {
namespace {

class DecodeReferencesTest : public EngineTest {
protected:
    std::string Decode(std::string_view text) {
        std::string buffer(text);
        m_engine.DecodeReferences(buffer);
        return buffer;
    }
    void Entity(std::string_view key, std::string_view value) { Put("#Diacritics#", key, value); }
};

struct Case {
    std::string text;
    std::string decoded;
};

TEST_F(DecodeReferencesTest, BuiltInReferencesNeedNoTable) {
    const Case cases[] = {
        {"a &lt;b&gt; c", "a <b> c"},
        {"&AMP;", "&"},
        {"&amp;amp;", "&amp;"},  // a replacement is never decoded again
        {"&amp;lt;", "&lt;"},
        {"&LT;&Lt;&lt;&lT;", "<<<<"},
        {"&quot;&nbsp;&reg;&copy;&gt;", "\" (R)(C)>"},
        {"&nbsp;&nbsp;x", "  x"},
        {"&reg;x", "(R)x"},
        {"&#34;&#38;&#60;&#62;&#169;&#174;", "\"&<>(C)(R)"},
        {"&#060;", "<"},
        {"&# 60;", "<"},  // the number is read as atoi reads it
        {"&#+60;", "<"},
        {"&#60abc;", "<"},  // reading stops at the first non-digit
        {"\x82\xA0&amp;\x95\x5C", "\x82\xA0&\x95\x5C"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.decoded) << c.text;
}

TEST_F(DecodeReferencesTest, UnknownReferencesAreRemoved) {
    const Case cases[] = {
        {"&#233;", ""},     {"&nosuch;", ""},     {"x&y;z", "xz"},
        {"&regx;", ""},                            // not the built-in name: looked up, and absent
        {"&lt x;", ""},     {"a & b; c", "a  c"},  // a plain "&" reaches to the next ";"
        {"&;", ""},         {"&#;", ""},          {"&#-60;", ""},
        {"&#65596;", ""},                      // held to 16 bits: never wraps round to 60
        {"&#x3C;", ""},     {"&a&lt;b", "b"},  // the reference ends at the first ";" after its "&"
        {"&\x82\xA0;", ""}, {"&lg;", ""},         {"&cop;", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.decoded) << c.text;
}

TEST_F(DecodeReferencesTest, AnAmpersandWithoutSemicolonStaysAsItStands) {
    const Case cases[] = {
        {"&", "&"},       {"AT&T", "AT&T"}, {"&lt", "&lt"}, {"a&lt;b&c", "a<b&c"},
        {"&amp;&", "&&"}, {"x;&y", "x;&y"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.decoded) << c.text;
}

TEST_F(DecodeReferencesTest, LooksUpNamesAndNumbersInTheTable) {
    Entity("&eacute;", "e");
    Entity("&#233;", "E9");
    Entity("&y;", "Y");
    Entity("&regx;", "R");
    Entity("&Aring;+", "A");
    const Case cases[] = {
        {"caf&eacute;", "cafe"}, {"&Eacute;", ""},  // its key is "&Eacute;+", which is not there
        {"&#233;", "E9"},        {"x&y;z", "xYz"}, {"&regx;", "R"}, {"&Aring;&aring;", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.decoded) << c.text;

    Entity("&Eacute;+", "E");
    EXPECT_EQ(Decode("&Eacute;&eacute;"), "Ee");
    // The table is read at every lookup, so a change shows at once.
    Entity("&eacute;", "\x83\x65");
    EXPECT_EQ(Decode("&eacute;"), "\x83\x65");
}

TEST_F(DecodeReferencesTest, BuiltInReferencesIgnoreTheTable) {
    Entity("&lt;", "X");
    Entity("&#60;", "X");
    Entity("&#169;", "X");
    EXPECT_EQ(Decode("&lt;&#60;&#169;"), "<<(C)");
}

TEST_F(DecodeReferencesTest, ReplacementsAreNotDecodedAgain) {
    Entity("&y;", "&lt;");
    EXPECT_EQ(Decode("&y;&y;"), "&lt;&lt;");
}

TEST_F(DecodeReferencesTest, LongerValuesMoveTheTextWithoutLoss) {
    // A hand-edited value longer than its reference.
    Entity("&x;", "0123456789");
    EXPECT_EQ(Decode("a&x;b&x;c"), "a0123456789b0123456789c");
    std::string text, expected;
    for (int i = 0; i < 3000; ++i) {
        text += "&x;.";
        expected += "0123456789.";
    }
    EXPECT_EQ(Decode(text), expected);
}

TEST_F(DecodeReferencesTest, NamesLongerThan253BytesAreLeftAsTheyStand) {
    const std::string longest = "&" + std::string(253, 'n') + ";";
    Entity(longest, "V");
    EXPECT_EQ(Decode("a" + longest + "b"), "aVb");

    const std::string tooLong = "&" + std::string(254, 'n') + ";";
    Entity(tooLong, "W");
    EXPECT_EQ(Decode("a" + tooLong + "b"), "a" + tooLong + "b");
    // Decoding goes on at the next "&", even one inside the long stretch.
    const std::string stretch = "&" + std::string(300, 'n') + "&lt;";
    EXPECT_EQ(Decode(stretch + "&gt;"), "&" + std::string(300, 'n') + "<>");
}

// A change to the table through `other` (another process's store, or the engine's own), made from
// the message pump at its n-th call.
struct TableChange {
    SettingsStore* other;
    int calls;
    int changeAt;
    std::string value;
    static void Pump(void* context) {
        auto* change = static_cast<TableChange*>(context);
        if (++change->calls == change->changeAt)
            change->other->PutString("#Diacritics#", "&eacute;", change->value);
    }
};

TEST_F(DecodeReferencesTest, AFileIsDecodedWithTheTableAsItStoodAtItsStart) {
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    Entity("&eacute;", "old");
    SettingsStore other(m_settings.ProfilePath());
    // No tags, so the pump is called once per line: the second call comes after the first line.
    TableChange change{&other, 0, 2, "new"};
    m_screen.SetPump(&TableChange::Pump, &change);
    const std::string html = "&eacute;1\n&eacute;2\n&eacute;3\n";
    EXPECT_EQ(Convert(html), "old1\r\nold2\r\nold3\r\n");
    EXPECT_EQ(change.calls, 3);
    EXPECT_EQ(Convert(html), "new1\r\nnew2\r\nnew3\r\n");
    EXPECT_EQ(m_settings.GetString("#Diacritics#", "&eacute;"), "new");
}

TEST_F(DecodeReferencesTest, AWriteThroughTheEnginesOwnStoreShowsAtOnceInTheFile) {
    // The values met in a file are kept for the rest of it, but a write by the engine's own
    // store (the window's dialogs write through it) is seen by the next reference, as any read.
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    SetOption(m_engine, &RunOptions::m_bTimeMode, 1);
    Entity("&eacute;", "old");
    TableChange change{&m_settings, 0, 2, "new"};
    m_screen.SetPump(&TableChange::Pump, &change);
    EXPECT_EQ(Convert("&eacute;1\n&eacute;2\n&eacute;3\n"), "old1\r\nnew2\r\nnew3\r\n");
}

TEST_F(DecodeReferencesTest, OutsideAFileEachReferenceSeesTheTableAsItIsOnDisk) {
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    Entity("&eacute;", "old");
    EXPECT_EQ(Convert("&eacute;"), "old");  // a file converted before: nothing of it is kept
    EXPECT_EQ(Decode("&eacute;"), "old");
    SettingsStore other(m_settings.ProfilePath());
    other.PutString("#Diacritics#", "&eacute;", "new");
    EXPECT_EQ(Decode("&eacute;"), "new");
}

TEST_F(DecodeReferencesTest, AFailedFileLetsTheNextOneSeeTheTableAnew) {
    SetOption(m_engine, &RunOptions::m_bConv2Norm, 1);
    Entity("&eacute;", "old");
    SettingsStore other(m_settings.ProfilePath());
    // After the failing file's first lookup the table changes, and then the disk is full.
    struct ChangeThenFill {
        TableChange change;
        std::optional<FileSizeLimit> full;
        static void Pump(void* context) {
            auto* self = static_cast<ChangeThenFill*>(context);
            TableChange::Pump(&self->change);
            if (self->change.calls == self->change.changeAt) self->full.emplace(0);
        }
    } pump{{&other, 0, 2, "new"}, std::nullopt};
    m_screen.SetPump(&ChangeThenFill::Pump, &pump);
    WriteFile(m_dir / "in.htm", "&eacute;\n&eacute;\n");
    EXPECT_EQ(ConvertFile(m_dir / "in.htm", m_dir / "out.txt").result, ConvertResult::kWriteError);
    pump.full.reset();
    EXPECT_EQ(pump.change.calls, 2);
    EXPECT_EQ(Convert("&eacute;"), "new");
}

}  // namespace
}  // namespace velmara::test
