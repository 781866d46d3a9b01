// Aligned tables: Japanese, half-width katakana and code page 932's extensions lining up in
// Shift-JIS and in UTF-8, ragged rows, and the bound past which a table is written as TAB rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/AlignedTable.h"

namespace velmara {
namespace {

// The display column at which `cell` starts in `row` (npos: not found).
long ColumnOf(const std::string& row, const std::string& cell, TextCode code) {
    const size_t at = row.find(cell);
    if (at == std::string::npos) return -1;
    return DisplayColumns(std::string_view(row).substr(0, at), code);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    EXPECT_EQ(begin, text.size()) << "text after the last line feed";
    return lines;
}

TEST(AlignedTable, ShiftJisColumnsLineUp) {
    AlignedTable table(TextCode::kShiftJis);
    std::string out;
    table.AddTabRow("\xb6\xc0\xb6\xc5\t\x92\x6c\tend", out);          // ｶﾀｶﾅ 値 end
    table.AddTabRow("\x8a\xbf\x8e\x9a\x95\x5c\tx\tend", out);         // 漢字表 x end
    table.AddTabRow("\x87\x40\x87\x41\tyy\tend", out);                // ①② yy end
    table.AddTabRow("\xfa\x40\xed\x40\t\x87\x8a\x87\x8a\tend", out);  // ⅰ纊 ㈱㈱ end
    table.AddTabRow("abcdefg\t\xb1\tend", out);                       // abcdefg ｱ end
    EXPECT_TRUE(out.empty()) << "rows are held until the table ends";
    table.End(out);
    // The first column is 7 wide (abcdefg), the second 4 (㈱㈱), two spaces between.
    EXPECT_EQ(out,
              "\xb6\xc0\xb6\xc5     \x92\x6c    end\n"
              "\x8a\xbf\x8e\x9a\x95\x5c   x     end\n"
              "\x87\x40\x87\x41     yy    end\n"
              "\xfa\x40\xed\x40     \x87\x8a\x87\x8a  end\n"
              "abcdefg  \xb1     end\n");
    for (const std::string& row : Lines(out))
        EXPECT_EQ(ColumnOf(row, "end", TextCode::kShiftJis), 15) << row;
}

TEST(AlignedTable, Utf8ColumnsLineUp) {
    AlignedTable table(TextCode::kUtf8);
    std::string out;
    table.AddRow({"名前", "ｶﾅ", "備考"}, out);
    table.AddRow({"Velmara", "ｶﾀｶﾅﾃﾞｽ", "ok"}, out);
    table.AddRow({"①※", "e\xcc\x81", "ok"}, out);  // ambiguous marks, a combining accent
    table.End(out);
    const std::vector<std::string> rows = Lines(out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "名前     ｶﾅ       備考");
    for (const std::string& row : rows) {
        EXPECT_EQ(
            ColumnOf(row, row.find("ok") != std::string::npos ? "ok" : "備考", TextCode::kUtf8), 18)
            << row;
    }
}

TEST(AlignedTable, RaggedRowsAndEmptyCells) {
    AlignedTable table(TextCode::kShiftJis);
    std::string out;
    table.AddRow({"a", "bb", "c"}, out);
    table.AddRow({"dddd"}, out);
    table.AddRow({"", "e"}, out);
    table.AddRow({"x", "", ""}, out);  // empty cells after the last text add no blanks
    table.AddRow({}, out);
    table.AddTabRow("f\t\tg", out);
    table.End(out);
    EXPECT_EQ(out,
              "a     bb  c\n"
              "dddd\n"
              "      e\n"
              "x\n"
              "\n"
              "f         g\n");
    // The next table starts afresh: its columns are its own.
    std::string next;
    table.AddRow({"1", "2"}, next);
    table.End(next);
    EXPECT_EQ(next, "1  2\n");
}

// Rows up to the bound are aligned; one more and every row of the table is a TAB row, those
// held written at once and the later ones as they come; after its end the next table is
// aligned again.
TEST(AlignedTable, PastTheBoundRowsAreTabRows) {
    const auto row = [](size_t n) {
        return "r" + std::to_string(n) + "\tあ\t" + std::string(n % 7, 'x');
    };
    for (const size_t rows : {AlignedTable::kMaxHeldRows, AlignedTable::kMaxHeldRows + 1,
                              AlignedTable::kMaxHeldRows + 50}) {
        AlignedTable table(TextCode::kUtf8);
        std::string out;
        std::string tabRows;
        for (size_t n = 0; n < rows; ++n) {
            const size_t before = out.size();
            table.AddTabRow(row(n), out);
            if (n >= AlignedTable::kMaxHeldRows) {
                EXPECT_GT(out.size(), before) << n;
            }
            tabRows += row(n) + "\n";
        }
        EXPECT_EQ(table.Overflowed(), rows > AlignedTable::kMaxHeldRows);
        table.End(out);
        if (rows > AlignedTable::kMaxHeldRows) {
            EXPECT_EQ(out, tabRows);
        } else {
            EXPECT_EQ(out.find('\t'), std::string::npos);
            EXPECT_EQ(Lines(out).size(), rows);
        }
        EXPECT_FALSE(table.Overflowed());
        std::string next;
        table.AddRow({"a", "b"}, next);
        table.End(next);
        EXPECT_EQ(next, "a  b\n");
    }
}

TEST(AlignedTable, PastTheHeldBytesRowsAreTabRows) {
    AlignedTable table(TextCode::kShiftJis);
    std::string out;
    const std::string big(300 * 1024, 'y');
    std::string tabRows;
    for (int n = 0; n < 5; ++n) {
        table.AddRow({"c", big}, out);
        tabRows += "c\t" + big + "\n";
        // Three such rows fit in a megabyte; the fourth passes it.
        EXPECT_EQ(table.Overflowed(), n >= 3) << n;
    }
    table.End(out);
    EXPECT_EQ(out, tabRows);
}

}  // namespace
}  // namespace velmara
