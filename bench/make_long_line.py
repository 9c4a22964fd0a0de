#!/usr/bin/env python3
"""Writes a minified page: one line of markup, in UTF-8, with LF at its end.

make_long_line.py OUT [--mb 2] [--breaks N]

After a doctype and a head, <div class="cN"><a href="/p/N.html">WORD</a>
<span>WORD</span></div> with Japanese words, repeated until the page has
about the given megabytes (2 MB: about 13,000 of them, 2,000,000 bytes or a
little more). With --breaks the same characters are cut into lines of N
characters (LF after each), for comparing a one-line page with an ordinary one.

Type on it side by side with other editors:
  python3 /work/shared/tools/keylat.py -- build/src/pomuro OUT --vs 'featherpad OUT'
"""
import sys

WORDS = ["日本語", "東京都の天気予報", "ひらがなとカタカナ", "漢字の読み方", "新しいお知らせ",
         "商品のご案内", "会社概要と沿革", "よくあるご質問", "サイトマップ", "お問い合わせ窓口"]
HEAD = ('<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>一行のページ</title>'
        '<link rel="stylesheet" href="/s.css"></head><body>')
TAIL = "</body></html>"


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        sys.exit(__doc__)
    out = args[0]
    mb = float(args[args.index("--mb") + 1]) if "--mb" in args else 2.0
    breaks = int(args[args.index("--breaks") + 1]) if "--breaks" in args else 0
    target = int(mb * 1_000_000)
    parts = [HEAD]
    size = len(HEAD.encode()) + len(TAIL.encode()) + 1
    n = 0
    while size < target:
        a = WORDS[n % len(WORDS)] + WORDS[(n * 7 + 3) % len(WORDS)]
        b = WORDS[(n * 3 + 1) % len(WORDS)] + "、" + WORDS[(n * 5 + 2) % len(WORDS)] + "。"
        div = f'<div class="c{n}"><a href="/p/{n}.html">{a}</a><span>{b}</span></div>'
        parts.append(div)
        size += len(div.encode())
        n += 1
    parts.append(TAIL)
    text = "".join(parts)
    if breaks:
        text = "\n".join(text[i:i + breaks] for i in range(0, len(text), breaks))
    with open(out, "wb") as f:
        f.write((text + "\n").encode("utf-8"))
    print(f"{out}: {size} bytes before breaks, {n} divs, {len(text)} characters")


if __name__ == "__main__":
    main()
