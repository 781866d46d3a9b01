#!/usr/bin/env python3
"""Writes the labelled set of pages for the input-code comparison (bench/codes.sh).

Usage: bench/codes/make-pages.py DIR [COUNT]   (COUNT default 600)

Each page is written in one code: Shift-JIS (code page 932), EUC-JP, JIS (ISO-2022-JP) or UTF-8,
encoded by iconv. Pages run from a single word and one line to some 60 KB; a third carry a META that names their
code, a third one that names another code, a third none. Some use half-width katakana (written
full-width in JIS, which cannot hold them) and some the Windows extras (NEC row 13 and the IBM
kanji, in EUC-JP through eucJP-ms, left out of JIS). DIR/labels.tsv lists each file with its
code and what it holds. The same COUNT gives the same bytes on every run (a fixed seed).
"""
import os
import random
import subprocess
import sys
import unicodedata

NOUNS = ("情報 会社 製品 開発 文書 日本語 変換 設定 画面 内容 利用者 番組 記事 新聞 雑誌 研究 技術 "
         "環境 方法 問題 結果 説明 資料 案内 地図 写真 天気予報 東京 大阪 京都 会議 社会 経済 教育 学校 "
         "大学 図書館 電話番号 住所 料金 価格 販売 注文 商品 在庫 期間 今年 来月 毎日 時間 場所 目次 "
         "索引 項目 見出し 本文 段落 漢字 仮名 文字 記号 番号 名前 全角 半角 予定 予約 構成 発表 代表 "
         "機能 性能 申請 趣味 旅行 料理 音楽 映画 野球 季節 桜 紅葉 温泉 駅前 書店 先生 学生 友達 家族").split()
KATAKANA = ("インターネット ホームページ メール ネットワーク サーバー データ ファイル ディレクトリ "
            "プログラム コンピュータ システム ユーザー バージョン ダウンロード リンク ページ テキスト "
            "タグ ブラウザ キーワード ソフトウェア パソコン モデム ニュース イベント ゲーム カメラ "
            "ビデオ デザイン サービス センター クラブ チーム").split()
VERBS = ("します できます ありません 見られます 使えます 始まりました 終わりました 書きました 読みました "
         "変わります 届きました 続きます お知らせします ご覧ください 準備中です 公開しました 更新しました").split()
PARTICLES = "は が を に で と の も から まで へ".split()
ADVERBS = "とても すこし まだ もう すぐに ずっと いつも ときどき 新しく 詳しく".split()
# Characters only code page 932 holds among these codes: NEC row 13 and IBM kanji.
EXTRAS = "① ② ③ ④ ⑩ Ⅰ Ⅱ Ⅲ ㈱ ㈲ ㍉ ㌔ ㎝ № ℡ ∑ 髙 﨑 德 彅 ⅰ ⅱ ￤".split()

CODES = ["sjis", "euc", "jis", "utf8"]
ICONV = {"sjis": "CP932", "euc": "EUC-JP", "jis": "ISO-2022-JP", "utf8": "UTF-8"}
META_NAMES = {"sjis": ["Shift_JIS", "x-sjis", "shift-jis"], "euc": ["EUC-JP", "x-euc-jp"],
              "jis": ["ISO-2022-JP"], "utf8": ["UTF-8", "utf-8"]}
SIZES = ["word", "line", "short", "medium", "long"]


class Writer:
    def __init__(self, rnd, halfwidth, extras):
        self.r = rnd
        self.halfwidth = halfwidth
        self.extras = extras

    def katakana(self):
        word = self.r.choice(KATAKANA)
        if self.halfwidth:
            word = "".join(HALF.get(c, c) for c in unicodedata.normalize("NFD", word))
        return word

    def noun(self):
        x = self.r.random()
        if x < 0.3:
            return self.katakana()
        if self.extras and x < 0.4:
            return self.r.choice(EXTRAS) + self.r.choice(NOUNS)
        return self.r.choice(NOUNS)

    def sentence(self):
        parts = []
        for _ in range(self.r.randint(1, 3)):
            parts.append(self.noun() + self.r.choice(PARTICLES))
        if self.r.random() < 0.3:
            parts.append(self.r.choice(ADVERBS))
        parts.append(self.r.choice(VERBS))
        return "".join(parts) + self.r.choice(["。", "。", "。", "！", "、"])

    def paragraph(self, n):
        text = "".join(self.sentence() for _ in range(n))
        lines, line = [], ""
        for ch in text:  # source lines of some 30 to 90 characters
            line += ch
            if len(line) > self.r.randint(30, 90):
                lines.append(line)
                line = ""
        if line:
            lines.append(line)
        return "\n".join(lines)


# Half-width forms of the katakana (after NFD, so that ﾞ and ﾟ come apart).
HALF = {}
for ch in range(0xFF61, 0xFFA0):
    full = unicodedata.normalize("NFKC", chr(ch))
    HALF.setdefault(full, chr(ch))
HALF["\u3099"] = "\uFF9E"
HALF["\u309A"] = "\uFF9F"


def meta_tag(rnd, name):
    if rnd.random() < 0.5:
        return f'<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset={name}">'
    return f'<meta charset="{name}">'


def page(rnd, code, size, meta, halfwidth, extras):
    w = Writer(rnd, halfwidth, extras)
    meta_line = ""
    if meta == "true":
        meta_line = meta_tag(rnd, rnd.choice(META_NAMES[code]))
    elif meta == "false":
        meta_line = meta_tag(rnd, rnd.choice(META_NAMES[rnd.choice([c for c in CODES if c != code])]))
    if size == "word":
        body = f"<p>{w.noun()}</p>"
        return (meta_line + body + "\n") if meta_line else body + "\n"
    if size == "line":
        body = rnd.choice([f"<p>{w.sentence()}</p>", f"<title>{w.noun()}</title>",
                           f"<b>{w.noun()}</b> {w.noun()}", w.sentence()[:rnd.randint(2, 12)]])
        return (meta_line + body + "\n") if meta_line else body + "\n"
    paragraphs = {"short": 1, "medium": rnd.randint(3, 12), "long": rnd.randint(60, 200)}[size]
    out = ["<HTML>", "<HEAD>"]
    if meta_line:
        out.append(meta_line)
    out.append(f"<TITLE>{w.noun()}{w.r.choice(PARTICLES)}{w.noun()}</TITLE>")
    out += ["</HEAD>", "<BODY>", f"<H1>{w.noun()}</H1>"]
    for _ in range(paragraphs):
        n = 1 if size == "short" else rnd.randint(1, 8)
        if rnd.random() < 0.2:
            out.append("<UL>")
            out += [f"<LI>{w.sentence()}" for _ in range(rnd.randint(2, 5))]
            out.append("</UL>")
        else:
            out.append(f"<P>{w.paragraph(n)}</P>")
    out += ['<HR><ADDRESS><A HREF="mailto:info@example.jp">info@example.jp</A></ADDRESS>',
            "</BODY>", "</HTML>"]
    return "\n".join(out) + "\n"


def encode(text, code, extras):
    target = "EUC-JP-MS" if code == "euc" and extras else ICONV[code]
    return subprocess.run(["iconv", "-f", "UTF-8", "-t", target], input=text.encode("utf-8"),
                          capture_output=True, check=True).stdout


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 600
    os.makedirs(folder, exist_ok=True)
    rnd = random.Random(19)
    labels = ["file\tcode\tsize\tmeta\thalfwidth\textras\tbytes"]
    for i in range(count):
        code = CODES[i % 4]
        meta = ["none", "true", "false"][i // 4 % 3]
        size = SIZES[i // 12 % 5]
        halfwidth = code != "jis" and rnd.random() < 0.3
        extras = code != "jis" and rnd.random() < 0.25
        data = encode(page(rnd, code, size, meta, halfwidth, extras), code, extras)
        name = f"{i:04d}-{code}-{size}-{meta}.htm"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        labels.append(f"{name}\t{code}\t{size}\t{meta}\t{int(halfwidth)}\t{int(extras)}\t{len(data)}")
    with open(os.path.join(folder, "labels.tsv"), "w", encoding="ascii") as f:
        f.write("\n".join(labels) + "\n")


main()
