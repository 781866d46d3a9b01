/*
 * Builds the vocabulary from which PageWriter composes its pages, as byte strings ready to be
 * joined. Load passes the Japanese literals through ToShiftJis once, so later use needs no
 * conversion, while lists of plain ASCII are assigned directly because those characters have the
 * same bytes in Shift-JIS. PageWriter picks entries at random, so adding, removing or moving a
 * word can change the generated corpus even with the same seed.
 */
#include "JapaneseWords.h"

#include <initializer_list>

#include "ShiftJis.h"

namespace velmara {

namespace {

// Keeps the order and any duplicates of the list. An exception from ToShiftJis passes through, so
// Load returns a complete vocabulary or none.
std::vector<std::string> Convert(std::initializer_list<const char*> words) {
    std::vector<std::string> result;
    for (const char* word : words) result.push_back(ToShiftJis(word));
    return result;
}

}  // namespace

JapaneseWords JapaneseWords::Load() {
    JapaneseWords w;
    // Several nouns end in a 0x5C byte, not just contain one: 機能 and 性能 close with 能, 0x94 0x5C.
    // Whatever PageWriter puts after such a word directly follows a byte that looks like a
    // backslash.
    w.nouns = Convert({
        "表示",         "一覧表",   "機能",     "性能",           "十分",         "申請",
        "予定",         "予約",     "構成",     "構造",           "発表",         "代表",
        "時刻表",       "ソフト",   "ソース",   "ソフトウェア",   "情報",         "会社",
        "製品",         "開発",     "文書",     "日本語",         "変換",         "設定",
        "画面",         "内容",     "利用者",   "番組",           "記事",         "新聞",
        "雑誌",         "研究",     "技術",     "環境",           "方法",         "問題",
        "結果",         "説明",     "資料",     "案内",           "地図",         "写真",
        "天気予報",     "東京",     "大阪",     "京都",           "会議",         "社会",
        "経済",         "教育",     "学校",     "大学",           "図書館",       "電話番号",
        "住所",         "料金",     "価格",     "販売",           "注文",         "商品",
        "在庫",         "期間",     "今年",     "来月",           "毎日",         "時間",
        "場所",         "目次",     "索引",     "項目",           "見出し",       "本文",
        "段落",         "漢字",     "仮名",     "文字",           "記号",         "番号",
        "名前",         "全角",     "半角",     "インターネット", "ホームページ", "メール",
        "ネットワーク", "サーバー", "データ",   "ファイル",       "ディレクトリ", "プログラム",
        "コンピュータ", "システム", "ユーザー", "バージョン",     "ダウンロード", "リンク",
        "ページ",       "テキスト", "タグ",     "ブラウザ",       "キーワード",   "お問い合わせ",
        "申込書",       "予算",     "構築",     "能力",           "十月",         "表現",
        "ソニー",
    });
    w.particles = Convert({"は", "が", "を", "に", "で", "と", "の", "も", "から", "まで", "へ",
                           "や", "より", "について", "として", "による"});
    // These follow a noun directly, so most begin with a particle or a form of the copula.
    w.endings = Convert({
        "です。",
        "を使います。",
        "を公開しました。",
        "が公開されています。",
        "を利用できます。",
        "について説明します。",
        "をご覧ください。",
        "となります。",
        "があります。",
        "を行います。",
        "を予定しています。",
        "が表示されます。",
        "を申し込みます。",
        "でしょう。",
        "ではありません。",
        "と思います。",
        "をお知らせします。",
        "を構成します。",
        "が可能です。",
        "をお待ちしております。",
    });
    w.openers = Convert({"また、", "しかし、", "なお、", "さらに、", "そのため、", "例えば、",
                         "ただし、", "まず、", "次に、", "最後に、", "現在、", "本日、"});
    // A voiced sound takes two bytes here, the kana and its mark: ﾀﾞ is two bytes, while
    // full-width ダ is one two-byte character.
    w.halfWidth = Convert({"ｿﾌﾄｳｪｱ", "ﾀﾞｳﾝﾛｰﾄﾞ", "ﾎｰﾑﾍﾟｰｼﾞ", "ﾒｰﾙ", "ﾌｧｲﾙ", "ﾃﾞｨﾚｸﾄﾘ", "ﾊﾞｰｼﾞｮﾝ",
                           "ｻｰﾊﾞｰ", "ﾃﾞｰﾀ", "ｼｽﾃﾑ", "ｱｸｾｽ", "ｶﾀｶﾅ", "ｿｰｽ"});
    w.ascii = {"HTML",   "Windows", "CPU",     "LAN",       "WWW",    "PC",   "Netscape",
               "CD-ROM", "Ver.2.1", "TCP/IP",  "Mosaic",    "FTP",    "URL",  "E-mail",
               "MS-DOS", "Win32",   "Pentium", "Macintosh", "UNIX",   "ISDN", "100MB",
               "1998",   "3.1",     "No.5",    "FAQ",       "README", "Java", "GIF"};
    // Letters such as é have no Shift-JIS form, hence the references. Named and decimal forms are
    // mixed: &#233; is the same letter as &eacute;.
    w.accented = {"caf&eacute;",  "r&eacute;sum&eacute;", "M&uuml;nchen",        "Z&uuml;rich",
                  "na&iuml;ve",   "&#233;t&#233;",        "Fran&ccedil;ais",     "&Eacute;cole",
                  "se&ntilde;or", "Kr&auml;mer",          "&Aring;ngstr&ouml;m", "d&#233;j&#224;"};
    w.builtinRefs = {"&amp;",  "&lt;",  "&gt;",   "&quot;", "&nbsp;",
                     "&copy;", "&reg;", "&#169;", "&#60;",  "&#38;"};
    w.places = Convert({"〒100-0001 東京都千代田区千代田1-1", "〒530-0001 大阪府大阪市北区梅田2-4",
                        "〒604-8571 京都府京都市中京区寺町通御池上る",
                        "〒060-0001 北海道札幌市中央区北1条西2丁目"});
    // PageWriter joins these marks to converted words, so they need converting as well; a raw
    // literal would mix two encodings in one page.
    w.comma = ToShiftJis("、");
    w.period = ToShiftJis("。");
    w.openQuote = ToShiftJis("「");
    w.closeQuote = ToShiftJis("」");
    w.dash = ToShiftJis("―");
    w.yen = ToShiftJis("円");
    return w;
}

}  // namespace velmara
