#!/usr/bin/python3
"""Writes the layout bench's pages: pages shaped like those of Japanese sites, written here.

    bench/layout/make_pages.py DIR [--pages N] [--seed S]

Writes N pages (default 40) into DIR, each named KIND-NN-CODE.htm, CODE being sjis (code page
932, CR LF line ends, as pages of the time were saved), euc (EUC-JP, LF) or utf8 (UTF-8, LF).
The kinds come in turn, and each kind in each code in turn:

  manual  a software manual: <pre> blocks of commands and files (a line feed right after <pre>,
          blank lines, leading blanks, references such as &lt;, one TAB), headings, <dl> options
  blog    an entry written in an editor that indents: every tag on its own deeply indented line,
          paragraphs cut by source line breaks between Japanese characters and between Japanese
          and Latin words, a code sample, images with and without alt, <q>, <hr>, <br>
  table   a price list and a timetable: <table> with <th>, cells holding <p> and <div>, an empty
          cell, a row of one cell, a nested table
  list    a site map and a how-to: nested <ul>, <ol> (start, type) and <dl>, three levels deep
  form    an inquiry form: <select> with <option> (some with attributes), <input>, <textarea>,
          labels, a <fieldset>
  news    a news article: long paragraphs whose punctuation (、。」) falls where a 40-column
          wrap lands, quotes in 「」, a photo with alt, a byline

The same seed gives the same bytes. Nothing is copied from any site: the words come from the
lists below.
"""
import argparse
import os
import random

CODES = [("sjis", "cp932", "Shift_JIS", "\r\n"), ("euc", "euc_jp", "EUC-JP", "\n"),
         ("utf8", "utf-8", "UTF-8", "\n")]

# Sentences of the kinds the pages hold; Latin words sit among the Japanese ones as they do.
SENTENCES = [
    "設定画面を開き、出力先のフォルダーを選びます。",
    "「保存」ボタンを押すと、変換した文書がフォルダーに書き出されます。",
    "Debian では apt-get で必要なパッケージを入れます。",
    "この機能はバージョン 2.4 から使えるようになりました。",
    "詳しくは、付属の説明書の「よくある質問」をご覧ください。",
    "ファイル名に全角文字を使うと、古い機械では読めないことがあります。",
    "サーバーの設定を変えたあとは、必ず再起動してください。",
    "先週の土曜日、駅前の公園で桜が満開になりました。",
    "写真を撮りに行ったら、人がとても多くて驚きました。",
    "今日は Linux の話ではなく、カレーの作り方を書きます。",
    "玉ねぎは、あめ色になるまでじっくり炒めるのがコツです。",
    "ご注文は、お電話またはフォームから受け付けております。",
    "営業時間は平日の午前九時から午後六時までです。",
    "会員の方は、ログインすると送料が無料になります。",
    "「ありがとうございました」と言って、店員さんは頭を下げた。",
    "市の発表によると、来月から新しいバスの路線が始まる。",
    "関係者は「計画どおりに進めたい」と話している。",
    "彼はムッとした顔で「えっ？」と聞き返した。",
    "ゃゅょの小さい字や、ー（長音）が行頭に来てはいけない。",
    "HTML の &lt;pre&gt; 要素は、空白と改行をそのまま表示します。",
    "第３章では、文字コード（Shift_JIS と EUC-JP）の違いを説明する。",
    "よろしくお願いいたします！　次回もお楽しみに。",
    "価格は税込みで、送料は別になります。",
    "ＣＰＵの使用率が９０％を超えたら、警告が出ます。",
    "この文章は、四十桁で折り返したときに、句読点が行の頭に来るように書いてある。",
    "ソフトウェアの更新は、毎月第二火曜日に行います。",
    "ダウンロードしたファイルは、ZIP 形式で圧縮されています。",
    "『吾輩は猫である』は、夏目漱石の小説である。",
    "参加者は全部で１２０人、そのうち半分が初めての方でした。",
    "晴れた日には、屋上から富士山が見えます。",
]
# Code page 932 only: NEC's and IBM's extras that real Shift-JIS pages hold.
SJIS_EXTRAS = ["受付は①から③の順に進みます。", "㈱ベルマラ商会　担当：山田"]
WORDS = ["会社案内", "製品情報", "サポート", "お問い合わせ", "新着情報", "採用情報",
         "ダウンロード", "よくある質問", "アクセス", "リンク集", "日記", "写真館",
         "掲示板", "プロフィール", "Linux 入門", "HTML の書き方", "文字コード表"]
ITEMS = ["りんご", "みかん", "ぶどう", "バナナ", "ノートパソコン", "USB メモリー",
         "プリンター", "キーボード", "マウス", "ディスプレイ", "ケーブル"]
COMMANDS = [
    ["$ ls -l", "total 8", "-rw-r--r-- 1 taro users  120 Apr  1 09:00 memo.txt",
     "drwxr-xr-x 2 taro users 4096 Apr  1 09:00 docs"],
    ["$ ./configure --prefix=/usr/local", "$ make", "$ sudo make install"],
    ["# apt-get update", "# apt-get install w3m", "", "設定ファイルは /etc/w3m にあります。"],
    ["int main(void)", "{", "    printf(\"こんにちは、世界\\n\");", "", "    return 0;", "}"],
    ["[Setting]", "TimeMode=0", "", "; 空行のあとも続く", "[Extended]", "Html=1"],
    ["all: memo.txt", "\tcat memo.txt", "", "   先頭に空白が三つある行"],
    ["if (a &lt; b &amp;&amp; b &gt; c) {", "        swap(&amp;a, &amp;c);", "}"],
]


class Page:
    """One page's source text, built up in pieces."""

    def __init__(self, rng, code):
        self.rng, self.code, self.parts = rng, code, []

    def sentence(self):
        pool = SENTENCES + (SJIS_EXTRAS if self.code == "sjis" else [])
        return self.rng.choice(pool)

    def paragraph(self, count):
        return "".join(self.sentence() for _ in range(count))

    def add(self, *lines):
        self.parts.extend(lines)


def latin(character):
    return character.isascii() and not character.isspace()


def cut_by_source_breaks(rng, text, indent):
    """The text with line breaks and indentation put in as an editor leaves them: between two
    Japanese characters, a Japanese and a Latin one, or after a space; never inside a Latin word
    or a reference."""
    pieces, start = [], 0
    while start < len(text):
        end = min(len(text), start + rng.randint(8, 24))
        while end < len(text) and (text.rfind("&", start, end) > text.rfind(";", start, end)
                                   or latin(text[end - 1]) and latin(text[end])):
            end += 1
        pieces.append(text[start:end])
        start = end
    return ("\n" + " " * indent).join(pieces)


def pre_block(rng):
    lines = rng.choice(COMMANDS)
    # On some pages a line feed right after <pre> (dropped by HTML), on some one before </pre>.
    first = "\n" if rng.random() < 0.5 else ""
    last = "\n" if rng.random() < 0.5 else ""
    return "<pre>" + first + "\n".join(lines) + last + "</pre>"


def manual(page, number):
    rng = page.rng
    page.add("<h1>%s マニュアル　第%d版</h1>" % (rng.choice(WORDS), number),
             "<p>" + page.paragraph(2) + "</p>")
    for section in range(1, 4):
        page.add("<h2>%d. %s</h2>" % (section, rng.choice(WORDS)),
                 "<p>" + page.paragraph(rng.randint(1, 3)) + "</p>", pre_block(rng))
        if section == 2:
            page.add("<dl>", "<dt><code>--html</code></dt>", "<dd>" + page.sentence() + "</dd>",
                     "<dt><code>--wrap N</code></dt>", "<dd>" + page.paragraph(2) + "</dd>",
                     "</dl>")
        page.add("<p>" + page.sentence() + "<br>" + page.sentence() + "</p>")
    page.add("<hr>", "<address>Copyright 2027 Velmara Project</address>")


def blog(page, number):
    rng = page.rng
    depth = 4 * rng.randint(2, 4)
    page.add("<div id=\"main\">", "    <div class=\"entry\">",
             "        <h2>%d月%d日　%s</h2>" % (rng.randint(1, 12), rng.randint(1, 28),
                                              rng.choice(WORDS)))
    for _ in range(rng.randint(3, 5)):
        text = page.paragraph(rng.randint(2, 4))
        inner = " " * (depth + 4)
        page.add(" " * depth + "<p>", inner + cut_by_source_breaks(rng, text, depth + 4),
                 " " * depth + "</p>")
    page.add(" " * depth + "<p>友達に <q>また来てね</q> と言われた。He said <q>see you</q>.</p>",
             " " * depth + "<p><img src=\"p%d.jpg\" alt=\"公園の桜の写真\"> <img src=\"spacer.gif\" "
             "alt=\"\"> <img src=\"icon.png\"> <img src=\"b%d.png\" alt=\"Debian のロゴ\"></p>"
             % (number, number),
             " " * depth + pre_block(rng),
             " " * depth + "<p>" + page.sentence() + "<br>", " " * depth + page.sentence() +
             "<br><br>", " " * depth + page.sentence() + "</p>",
             " " * depth + "<hr>",
             "        <p class=\"footer\">投稿者：たろう　<a href=\"#c\">コメント(%d)</a></p>"
             % rng.randint(0, 9), "    </div>", "</div>")


def table(page, number):
    rng = page.rng
    page.add("<h1>価格表</h1>", "<table border=\"1\">", "<caption>%d年%d月現在</caption>"
             % (2020 + number % 7, rng.randint(1, 12)),
             "<tr><th>品名</th><th>価格</th><th>備考</th></tr>")
    for row in range(rng.randint(4, 8)):
        note = rng.choice(["<p>" + page.sentence() + "</p>", "<div>在庫あり</div>", "",
                           "<p>限定品</p><p>お一人様一点まで</p>", "&nbsp;"])
        page.add("<tr>", "  <td>%s</td>" % rng.choice(ITEMS),
                 "  <td align=\"right\">%d円</td>" % (100 * rng.randint(1, 300)),
                 "  <td>%s</td>" % note, "</tr>")
    page.add("<tr><td colspan=\"3\">" + page.sentence() + "</td></tr>", "</table>",
             "<h2>時刻表</h2>", "<table>", "<tr><th></th><th>平日</th><th>土日</th></tr>")
    for hour in range(7, 7 + rng.randint(3, 6)):
        page.add("<tr><th>%d時</th><td>%02d　%02d</td><td>%02d</td></tr>"
                 % (hour, rng.randint(0, 29), rng.randint(30, 59), rng.randint(0, 59)))
    page.add("</table>", "<table><tr><td><table><tr><td>入れ子の表</td><td>"
             + rng.choice(ITEMS) + "</td></tr></table></td><td>外の表</td></tr></table>",
             "<p>" + page.sentence() + "</p>")


def list_page(page, number):
    rng = page.rng
    page.add("<h1>サイトマップ</h1>", "<ul>")
    for _ in range(rng.randint(2, 4)):
        page.add("  <li><a href=\"a.htm\">%s</a>" % rng.choice(WORDS), "    <ul>")
        for _ in range(rng.randint(1, 3)):
            page.add("      <li>%s" % rng.choice(WORDS), "        <ul><li>%s</li><li>%s</li></ul>"
                     % (rng.choice(ITEMS), rng.choice(ITEMS)), "      </li>")
        page.add("    </ul>", "  </li>")
    page.add("</ul>", "<h2>手順</h2>", "<ol start=\"%d\">" % rng.randint(1, 3))
    for _ in range(rng.randint(3, 5)):
        page.add("<li>" + page.sentence(), "<ol type=\"a\"><li>%s</li><li>%s</li></ol></li>"
                 % (page.sentence(), page.sentence()))
    page.add("</ol>", "<dl>")
    for _ in range(rng.randint(2, 4)):
        page.add("<dt>%s</dt>" % rng.choice(WORDS), "<dd>" + page.paragraph(2) + "</dd>")
    page.add("</dl>", "<menu><li>前へ</li><li>次へ</li></menu>")


def form(page, number):
    rng = page.rng
    page.add("<h1>お問い合わせ</h1>", "<p>" + page.sentence() + "</p>",
             "<form action=\"send.cgi\" method=\"post\">", "<fieldset><legend>お客様情報</legend>",
             "お名前：<input type=\"text\" name=\"name\"><br>",
             "ご用件：<select name=\"kind\">", "<option value=\"1\" selected>%s</option>"
             % rng.choice(WORDS))
    for item in rng.sample(WORDS, rng.randint(3, 6)):
        page.add(rng.choice(["<option>%s", "<option value=\"x\">%s</option>",
                             "<option label=\"l\">%s</option>"]) % item)
    page.add("</select><br>", "<label><input type=\"checkbox\"> 返信を希望する</label><br>",
             "<textarea name=\"body\" rows=\"4\">ここにご用件を\n書いてください</textarea>",
             "</fieldset>", "<p><input type=\"submit\" value=\"送信\"></p>", "</form>",
             "<p><img src=\"tel.gif\" alt=\"電話：0120-123-456\">（平日のみ）</p>")


def news(page, number):
    rng = page.rng
    page.add("<h1>%s、来月から</h1>" % rng.choice(WORDS),
             "<p><img src=\"n%d.jpg\" alt=\"記者会見の様子\" width=\"200\"></p>" % number)
    for _ in range(rng.randint(3, 5)):
        page.add("<p>" + page.paragraph(rng.randint(3, 6)) + "</p>")
    # Twenty full-width characters fill a 40-column line: each chunk puts its punctuation first
    # on the next line unless the wrap moves it.
    chunks = ["あいうえおかきくけこさしすせそたちつてと", "なにぬねのはひふへほまみむめもやゆよらり"]
    page.add("<p>" + "。".join(chunks) + "、" + "」".join(chunks) + "ッ" + chunks[0] + "ー"
             + chunks[1] + "「" + chunks[0] + "」</p>",
             "<blockquote><p>「" + page.paragraph(2) + "」</p></blockquote>",
             "<p align=\"right\">（文・写真　編集部）</p>")


KINDS = [("manual", manual), ("blog", blog), ("table", table), ("list", list_page),
         ("form", form), ("news", news)]


def write_pages(folder, count, seed):
    os.makedirs(folder, exist_ok=True)
    names = []
    for number in range(count):
        kind, build = KINDS[number % len(KINDS)]
        # Each kind in every code: the code moves on by one more at each round of the kinds.
        code, codec, charset, line_end = CODES[(number + number // len(KINDS)) % len(CODES)]
        page = Page(random.Random(seed * 1000 + number), code)
        page.add("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", "<html>",
                 "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">"
                 % charset, "<title>%s - %s</title>" % (page.rng.choice(WORDS), kind),
                 "<style>p { margin: 0 }</style>", "</head>", "<body>")
        build(page, number)
        page.add("</body>", "</html>", "")
        name = "%s-%02d-%s.htm" % (kind, number, code)
        text = line_end.join(line_end.join(part.split("\n")) for part in page.parts)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode(codec))
        names.append(name)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--pages", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    for name in write_pages(args.folder, args.pages, args.seed):
        print(name)


if __name__ == "__main__":
    main()
