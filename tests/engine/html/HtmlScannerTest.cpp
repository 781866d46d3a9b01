// The HTML scanner alone, over a sink that records its events: tables of (pieces, events). Text
// events are joined, since where the scanner splits a stretch of text tells nothing; a tag is
// written "tag:" or "end:", its name, then its head.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "html/HtmlScanner.h"

namespace velmara {
namespace {

using PieceEnd = HtmlScanner::PieceEnd;

class Recorder {
public:
    void Text(const char* text, size_t n) {
        // The scanner promises 16 readable bytes past every text (the sanitizer build checks).
        [[maybe_unused]] volatile char past = text[n + HtmlScanner::kReadAhead - 1];
        if (!m_events.empty() && m_events.back().starts_with("text:"))
            m_events.back().append(text, n);
        else
            m_events.push_back("text:" + std::string(text, n));
    }
    void BreakTag() { m_events.push_back("br"); }
    void Tag(const TagHead& head, std::string_view name, bool closing, std::string_view from) {
        // The tag's text begins at its "<".
        EXPECT_EQ(from.substr(0, 1), "<");
        m_tagTexts.emplace_back(from);
        m_events.push_back((closing ? "end:" : "tag:") + std::string(name) + " " +
                           std::string(head.Text()));
    }
    void LineJoin() { m_events.push_back("join"); }
    void TagRest(const char* text, size_t n, bool ends) {
        ASSERT_FALSE(m_tagTexts.empty());
        m_tagTexts.back().append(text, n);
        if (ends) m_tagTexts.back() += "|ends";
    }

    std::string Events() const {
        std::string all;
        for (const std::string& event : m_events) all += (all.empty() ? "" : "|") + event;
        return all;
    }

    // The first tag's text: its `from`, then the rest told after it ("|ends" where it ended).
    std::string FirstTagText() const { return m_tagTexts.empty() ? "" : m_tagTexts.front(); }

private:
    std::vector<std::string> m_events;
    std::vector<std::string> m_tagTexts;
};
static_assert(HtmlSink<Recorder>);

struct Piece {
    std::string bytes;
    PieceEnd end = PieceEnd::kLineEnds;
};

// The pieces of one file scanned, each in a buffer of its own padded as the scanner needs; the
// recorder holds what the scanner told.
Recorder Scanned(const std::vector<Piece>& pieces) {
    HtmlScanState state;
    HtmlScanner scanner(state);
    Recorder recorder;
    for (const Piece& piece : pieces) {
        std::string padded = piece.bytes + std::string(HtmlScanner::kReadAhead, '\0');
        scanner.Scan(padded.data(), piece.bytes.size(), piece.end, recorder);
    }
    scanner.Finish(recorder);
    return recorder;
}

// The events of the pieces of one file.
std::string Scan(const std::vector<Piece>& pieces) { return Scanned(pieces).Events(); }

// The text of the first tag of a file in pieces: its `from` and the rest told after it.
std::string FirstTagText(const std::vector<Piece>& pieces) {
    return Scanned(pieces).FirstTagText();
}

std::string ScanWhole(const std::string& bytes) { return Scan(std::vector<Piece>{{bytes}}); }

struct Case {
    std::vector<Piece> pieces;
    std::string events;
};

void ExpectEvents(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string shown;
        for (const Piece& piece : c.pieces) shown += "[" + piece.bytes + "]";
        EXPECT_EQ(Scan(c.pieces), c.events) << shown;
    }
}

constexpr PieceEnd kGoesOn = PieceEnd::kLineGoesOn;
constexpr PieceEnd kDropped = PieceEnd::kLineBreakDropped;

TEST(HtmlScanner, TellsTextTagsAndBreakTags) {
    ExpectEvents({
        {{{"a<p>b"}}, "text:a|tag:P <P>|text:b"},
        {{{"<b>x</b >"}}, "tag:B <B>|text:x|end:B </B"},
        {{{"<img src=x/>"}}, "tag:IMG <IMG"},
        {{{"<img/>"}}, "tag:IMG <IMG/>"},
        {{{"a<br>b<BR/>c"}}, "text:a|br|text:b|br|text:c"},
        {{{"<Br>"}}, "tag:BR <BR>"},
        // A "<" that opens nothing is text: before a blank, a digit, a kanji, or at the line's end.
        {{{"a < b<1<\x95\x5C<"}}, "text:a < b<1<\x95\x5C<"},
        {{{""}}, ""},
    });
}

TEST(HtmlScanner, QuotedValuesHoldGreaterThanAndLineBreaks) {
    ExpectEvents({
        {{{"<a href=\"x>y\">t"}}, "tag:A <A|text:t"},
        {{{"<a title='>' b=\"'>\">t"}}, "tag:A <A|text:t"},
        {{{"<a b= \t'>'>t"}}, "tag:A <A|text:t"},
        // A quote after no "=" is part of a name or an unquoted value: the next ">" ends the tag.
        {{{"<a b=c\"d>e\">"}}, "tag:A <A|text:e\">"},
        {{{"<a b\">c"}}, "tag:A <A|text:c"},
        // Across pieces and lines: the value, and the "=" before it.
        {{{"<a title=\"x", kDropped}, {">y\">z"}}, "tag:A <A|text:z"},
        {{{"<a b=", kDropped}, {"\">\"c>d"}}, "tag:A <A|text:d"},
        {{{"<a b", kDropped}, {"'>'c"}}, "tag:A <A|text:'c"},
    });
}

TEST(HtmlScanner, CommentsRunToTheirEndAcrossPieces) {
    ExpectEvents({
        {{{"a<!-- x > <p> -->b"}}, "text:ab"},
        {{{"<!-->x<!--->y<!---->z"}}, "text:xyz"},
        {{{"<!-- a", kDropped}, {"b <p> --", kGoesOn}, {"-- c -->d"}}, "text:d"},
        {{{"<!--", kGoesOn}, {"-->e"}}, "text:e"},
        {{{"<!- x>f"}}, "text:f"},
    });
}

TEST(HtmlScanner, ScriptAndStyleBodiesAreNoText) {
    ExpectEvents({
        {{{"<script>if (a<b) x='</p>';</script>t"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:t"},
        // A "</SCRIPT>" in a string ends the body, as in HTML.
        {{{"<SCRIPT>s='</ScRiPt>';</script>x"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:';|end:SCRIPT </SCRIPT>|text:x"},
        {{{"<style type=x>p{a:b}<p></STYLE\tx>c"}}, "tag:STYLE <STYLE|end:STYLE </STYLE\t|text:c"},
        // Only "</STYLE" ends a style body, and only the exact names open one.
        {{{"<style></script>a</style/>b"}}, "tag:STYLE <STYLE>|end:STYLE </STYLE/>|text:b"},
        {{{"<scripts>x</scripts><scrip>y"}},
         "tag:SCRIPTS <SCRIPTS>|text:x|end:SCRIPTS </SCRIPTS>|tag:SCRIP <SCRIP>|text:y"},
        // An end tag opens no body.
        {{{"</script>z"}}, "end:SCRIPT </SCRIPT>|text:z"},
        // Across lines; the body's end tag may end a piece.
        {{{"<script>", kDropped}, {"a</b>", kDropped}, {"</script>z"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:z"},
        {{{"<script>x</script", kDropped}, {">y"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT|text:y"},
    });
}

// In a script body, "<!--" opens an escape that "-->" ends; inside it "<script" and a blank, "/"
// or ">" opens a double escape, in which "</script" ends the double escape, not the body.
TEST(HtmlScanner, ScriptEscapesHoldTheirEndTags) {
    const std::string kBody = "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:";
    ExpectEvents({
        {{{"<script><!--<script></script></script>X"}}, kBody + "X"},
        {{{"<script><!-- <script> x </script> y --></script>Z"}}, kBody + "Z"},
        // The escape alone keeps its end tag; "-->" returns to script data, even in the double
        // escape.
        {{{"<script><!-- a </script>b"}}, kBody + "b"},
        {{{"<script><!--<script>--></script>c"}}, kBody + "c"},
        {{{"<script><!--<script>-- ></script>-->d</script>e"}}, kBody + "e"},
        // "-->" ends the escape at once after "<!--" and with any run of dashes.
        {{{"<script><!--><script></script>f"}}, kBody + "f"},
        {{{"<script><!---><script></script>g"}}, kBody + "g"},
        {{{"<script><!-- --- ---><script></script>h"}}, kBody + "h"},
        {{{"<script><!-- -- ><script></script>-->i</script>j"}}, kBody + "j"},
        // Only "<!--" opens the escape, only in script data; only the name "script" followed by
        // a blank, "/" or ">" opens and ends the double escape, in any case.
        {{{"<script><!- <script></script>k"}}, kBody + "k"},
        {{{"<script>--> <script></script>l"}}, kBody + "l"},
        {{{"<script><!--<scriptx></script>m"}}, kBody + "m"},
        {{{"<script><!--<SCRIPT/></Script\t--></script>n"}}, kBody + "n"},
        {{{"<script><!--<script></scriptx></script>--></script>o"}}, kBody + "o"},
        {{{"<script><!--<script></script-->p</script>q"}}, kBody + "q"},
        // The escape goes on across lines; a line's end is no dash.
        {{{"<script><!--", kDropped},
          {"<script>", kDropped},
          {"</script>", kDropped},
          {"</script>r"}},
         kBody + "r"},
        {{{"<script><!-- -", kDropped}, {"-><script></script>--></script>s"}}, kBody + "s"},
        {{{"<script><!-- --", kDropped}, {"><script></script>--></script>t"}}, kBody + "t"},
        // Style bodies have no escape.
        {{{"<style><!--<script></style>u"}}, "tag:STYLE <STYLE>|end:STYLE </STYLE>|text:u"},
    });
}

TEST(HtmlScanner, DeclarationsRunToTheNextGreaterThan) {
    ExpectEvents({
        {{{"<!DOCTYPE html>a<?xml v='>'?>b"}}, "text:a'?>b"},
        {{{"</ x>c</>d"}}, "text:cd"},
        {{{"<!DOCTYPE", kDropped}, {"html>e"}}, "text:e"},
    });
}

TEST(HtmlScanner, ALessThanThatEndsAPieceWaitsForTheNext) {
    ExpectEvents({
        {{{"a<", kGoesOn}, {"p>b"}}, "text:a|tag:P <P>|text:b"},
        {{{"a<", kGoesOn}, {" b"}}, "text:a< b"},
        {{{"x<", kGoesOn}, {"!-- c -->d"}}, "text:xd"},
        {{{"<", kGoesOn}, {"!-->e"}}, "text:e"},
        {{{"<", kGoesOn}, {"/p>f"}}, "end:P </P>|text:f"},
        {{{"<", kGoesOn}, {"/ x>g"}}, "text:g"},
        {{{"<", kGoesOn}, {"?x>h"}}, "text:h"},
        {{{"<", kGoesOn}, {"br>i"}}, "br|text:i"},
        {{{"<", kGoesOn}, {"script>j</script>k"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:k"},
        // The file ends after it, or the line does: then the "<" is text.
        {{{"a<", kGoesOn}}, "text:a<"},
        {{{"a<", kDropped}, {"p>"}}, "text:a<|join|text:p>"},
    });
}

TEST(HtmlScanner, JoinsLinesOnlyInText) {
    ExpectEvents({
        {{{"a", kDropped}, {"b"}}, "text:a|join|text:b"},
        {{{"a"}, {"b"}}, "text:ab"},
        {{{"", kDropped}}, "join"},
        {{{"<a", kDropped}, {"b>c"}}, "tag:A <A|text:c"},
        {{{"<!-- a", kDropped}, {"-->c"}}, "text:c"},
        {{{"<script>", kDropped}, {"</script>"}}, "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>"},
    });
}

// Split in two at every byte, the first part a piece of a line that goes on: the same events.
TEST(HtmlScanner, ResumesAtEveryByte) {
    const std::string inputs[] = {
        "ab <p x='>' y=\"q>\"\tz=w>c d<1 e<\x95\x5C",
        "t<!DOCTYPE html>u<?x a='>'?>v< w",
        "<a b = \"c\nd>\" e='' f>g<i h>j",
        "x<!-- a --!> b<!---->c<script>d</scrip</script >e<xmp>f<g</xmp>h<svg><![CDATA[i]]]>"
        "</svg>j<!--->k<div\tclass=l>m</",
        "a<script>b<!-c<!--d<scripte<script>f</scriptg</script\th<!--i-->j<script >k--"
        "<\x95</script>l<sCrIpT/>--->m</script>n",
        "<script><!--><script></script>o<script><!--->p</script>q<script>--><!-- -- -"
        "></script>r",
    };
    for (const std::string& input : inputs) {
        const std::string whole = ScanWhole(input);
        for (size_t at = 1; at < input.size(); ++at) {
            EXPECT_EQ(Scan(std::vector<Piece>{{input.substr(0, at), kGoesOn}, {input.substr(at)}}),
                      whole)
                << input << " split at " << at;
        }
    }
}

// A tag is told where its "<" stands with the bytes its piece holds; the bytes past them are told
// as the later pieces are read, up to its ">": together they hold the whole tag, wherever a
// piece ends (a line break that a piece's end dropped stands as a line feed).
TEST(HtmlScanner, TellsATagsWholeTextAcrossPieces) {
    const std::string tags[] = {
        "<img src=x alt=\"a b cd > e\" title='f'>",
        "<ol type = 'i' start=3 x=\"'\">",
        "<q lang=ja>",
    };
    for (const std::string& tag : tags) {
        const std::string input = "t" + tag + "u<b>";
        for (size_t at = 1; at < input.size(); ++at) {
            const std::string told =
                FirstTagText({{input.substr(0, at), kGoesOn}, {input.substr(at)}});
            // Its `from` reaches its piece's end; the rest, if any, ends at its ">". A piece
            // that ends past a blank after the name holds only part of the tag.
            EXPECT_EQ(told.substr(0, tag.size()), tag) << "split at " << at;
            if (told.find("|ends") != std::string::npos ||
                (at > tag.find(' ') + 1 && at <= tag.size())) {
                EXPECT_EQ(told, tag + "|ends") << "split at " << at;
            }
        }
    }
    // Lines whose breaks a piece's end dropped, or kept as its last byte.
    EXPECT_EQ(FirstTagText({{"t<img alt=\"a", kDropped}, {"b", kDropped}, {"c\" x>u"}}),
              "<img alt=\"a\nb\nc\" x>|ends");
    EXPECT_EQ(FirstTagText({{"<ol\n"}, {"start=2>x"}}), "<ol\nstart=2>|ends");
}

// A piece's end inside a tag's head, "</", "<!-", "-->" or "--!>", a body's end tag or a CDATA
// section's "]]>" holds back what only the next piece tells, so the mark reads as if the piece
// were longer.
TEST(HtmlScanner, APieceEndInsideAMarkIsReadWithTheNextPiece) {
    const std::string kScripted = "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:";
    ExpectEvents({
        {{{"<di", kGoesOn}, {"v x>a"}}, "tag:DIV <DIV|text:a"},
        {{{"<b", kGoesOn}, {"r>a"}}, "br|text:a"},
        {{{"</", kGoesOn}, {"p>b"}}, "end:P </P>|text:b"},
        {{{"<!-", kGoesOn}, {"- a > c -->d"}}, "text:d"},
        {{{"<!-- a --", kGoesOn}, {">b-->e"}}, "text:b-->e"},
        {{{"<!-- a -", kGoesOn}, {"->b"}}, "text:b"},
        {{{"<!-- a --!", kGoesOn}, {">b"}}, "text:b"},
        {{{"<!--", kGoesOn}, {">b"}}, "text:b"},
        {{{"<!-- a --", kDropped}, {">b-->c"}}, "text:c"},
        {{{"<!-- a --", kGoesOn}, {"", kDropped}, {">b-->c"}}, "text:c"},
        {{{"<script>a<", kGoesOn}, {"/script>b</script>f"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:b|end:SCRIPT </SCRIPT>|text:f"},
        {{{"<script>a</scr", kGoesOn}, {"ipt>b"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:b"},
        {{{"<script>a</script", kGoesOn}, {"x>b</script>c"}},
         "tag:SCRIPT <SCRIPT>|end:SCRIPT </SCRIPT>|text:c"},
        // A script's escape marks, and its dashes, cut by a piece's end.
        {{{"<script><!-", kGoesOn}, {"-<script></script></script>c"}}, kScripted + "c"},
        {{{"<script><!-", kGoesOn}, {"x<script></script>d"}}, kScripted + "d"},
        {{{"<script><!--<scr", kGoesOn}, {"ipt></script></script>e"}}, kScripted + "e"},
        {{{"<script><!--<script", kGoesOn}, {"x></script>f"}}, kScripted + "f"},
        {{{"<script><!--<script></scri", kGoesOn}, {"pt>--></script>g"}}, kScripted + "g"},
        {{{"<script><!--<script></script", kGoesOn}, {" --></script>h"}}, kScripted + "h"},
        {{{"<script><!-- -", kGoesOn}, {"-><script></script>i"}}, kScripted + "i"},
        {{{"<script><!-- --", kGoesOn}, {"><script></script>j"}}, kScripted + "j"},
        {{{"<script><!--", kGoesOn}, {"><script></script>k"}}, kScripted + "k"},
        {{{"<script><!-- -", kGoesOn}, {"x-><script></script>--></script>l"}}, kScripted + "l"},
        {{{"<script><!--<", kGoesOn}, {"--><script></script>m"}}, kScripted + "m"},
        {{{"<xmp>a</x", kGoesOn}, {"y</xmp>b"}}, "tag:XMP <XMP>|text:a</xy|end:XMP </XMP>|text:b"},
        {{{"<svg><![CDA", kGoesOn}, {"TA[a]]></svg>"}}, "tag:SVG <SVG>|text:a|end:SVG </SVG>"},
        {{{"<svg><![CDATA[a]", kGoesOn}, {"]>b"}}, "tag:SVG <SVG>|text:ab"},
        {{{"<svg><![CDATA[a]]", kGoesOn}, {"]>b"}}, "tag:SVG <SVG>|text:a]b"},
        {{{"<svg><![CDATA[a]]", kGoesOn}, {"x]]>b"}}, "tag:SVG <SVG>|text:a]]xb"},
        // A line break after the held bytes ends the mark: "<" is text, "</" a declaration.
        {{{"a<", kGoesOn}, {"", kDropped}, {"b>c"}}, "text:a<|join|text:b>c"},
        {{{"a</", kGoesOn}, {"", kDropped}, {"b>c"}}, "text:ac"},
        // The file ends after them: a "<" or "</" is text, a tag or comment is dropped.
        {{{"a</", kGoesOn}}, "text:a</"},
        {{{"a</"}}, "text:a</"},
        {{{"a<!-", kGoesOn}}, "text:a"},
        {{{"a<di", kGoesOn}}, "text:a"},
        {{{"<title>a</tit", kGoesOn}}, "tag:TITLE <TITLE>|text:a</tit"},
    });
}

// Bodies whose content is text: their tags are text as written, no comment opens in them, and
// they end at their own end tag (a <PLAINTEXT> body at the file's end). <TEMPLATE> content is
// no text. In <SVG> and <MATH>, <TITLE> is an element like any other and "<![CDATA[" opens text
// up to "]]>"; elsewhere it is a declaration.
TEST(HtmlScanner, BodiesOfTextAndCDataSections) {
    ExpectEvents({
        {{{"<xmp><b>x</b></xmp>y"}}, "tag:XMP <XMP>|text:<b>x</b>|end:XMP </XMP>|text:y"},
        {{{"<textarea>a<!--b</textarea>c-->"}},
         "tag:TEXTAREA <TEXTAREA>|text:a<!--b|end:TEXTAREA </TEXTAREA>|text:c-->"},
        {{{"<TITLE>a", kDropped}, {"b</title>"}},
         "tag:TITLE <TITLE>|text:a|join|text:b|end:TITLE </TITLE>"},
        {{{"<plaintext>a</plaintext>", kGoesOn}, {"<b>"}},
         "tag:PLAINTEXT <PLAINTEXT>|text:a</plaintext><b>"},
        {{{"<template><p>t</p></template>u"}},
         "tag:TEMPLATE <TEMPLATE>|end:TEMPLATE </TEMPLATE>|text:u"},
        {{{"<svg><title>i</title><![CDATA[x<y]]></svg>z<![CDATA[q]]>r"}},
         "tag:SVG <SVG>|tag:TITLE <TITLE>|text:i|end:TITLE </TITLE>|text:x<y|end:SVG "
         "</SVG>|text:zr"},
        {{{"<math><![CDATA[m]]></math>"}}, "tag:MATH <MATH>|text:m|end:MATH </MATH>"},
        {{{"<svg/><![CDATA[c>]]>d"}}, "tag:SVG <SVG/>|text:]]>d"},
    });
}

// A comment ends at "-->" or "--!>", and at once after "<!--" with ">" or "->"; "<!--!>" does
// not end it.
TEST(HtmlScanner, CommentsEndAsHtmlEndsThem) {
    ExpectEvents({
        {{{"A<!-- x --!>B<p>C</p><!-- y -->D"}}, "text:AB|tag:P <P>|text:C|end:P </P>|text:D"},
        {{{"<!-->a<!--->b<!---->c"}}, "text:abc"},
        {{{"<!--!>x-->y"}}, "text:y"},
        {{{"<!-- --!->x-->y"}}, "text:y"},
    });
}

}  // namespace
}  // namespace velmara
