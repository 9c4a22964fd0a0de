#!/usr/bin/env python3
"""Writes a generated web site for the search-across-files benchmark.

make_site.py OUT [PAGES] [MB]

OUT gets PAGES (default 10,000) HTML pages of about MB * 1,000,000 / PAGES
bytes each (default 500 MB in all), 100 to a sub-folder (two levels deep),
in mixed encodings: half UTF-8, a quarter Shift_JIS (CP932), 15 % EUC-JP
(each declaring its charset), 10 % UTF-16 LE with its byte-order mark. Line
ends are CR LF and LF by turns. The pages mix tags, ASCII and Japanese text.

Two words are planted, each on one line of every 50th page (a different
set of pages for each):
  ASCII:    pomuroneedle
  Japanese: 検索目印語

Compare with grep on a warm page cache:
  grep -rn pomuroneedle OUT    # grep cannot read the Shift_JIS, EUC-JP and UTF-16 pages
  build/bench/bench_site_search --benchmark_filter=... (POMURO_SITE=OUT)
"""
import os
import random
import sys

ASCII_WORD = "pomuroneedle"
JAPANESE_WORD = "検索目印語"

# Characters the Japanese lines are made of: kana and common kanji that make
# up neither planted word.
KANA = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
KATA = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
KANJI = "日本語文章段落説明表示会社情報案内写真地図予約料金商品新着更新連絡先問合"
WORDS = ["sample", "text", "page", "content", "section", "index", "menu", "item", "link", "style"]


def sentence(rng):
    pool = KANA * 3 + KATA + KANJI * 2
    n = rng.randint(20, 45)
    return "".join(rng.choice(pool) for _ in range(n)) + "。"


def line_pool(rng, count=4000):
    lines = []
    for i in range(count):
        kind = i % 6
        if kind == 0:
            lines.append(f'<p class="{rng.choice(WORDS)}">{sentence(rng)}{sentence(rng)}</p>')
        elif kind == 1:
            lines.append(f'<td>{sentence(rng)}</td><td>{rng.randint(0, 99999)}</td><td>{rng.choice(WORDS)}</td>')
        elif kind == 2:
            lines.append(f'<a href="../{rng.choice(WORDS)}/{rng.choice(WORDS)}{i}.html">{sentence(rng)}</a><br>')
        elif kind == 3:
            lines.append(f'<div id="{rng.choice(WORDS)}{i}" style="margin: 0 {rng.randint(0, 20)}px">')
        elif kind == 4:
            lines.append(" ".join(rng.choice(WORDS) for _ in range(12)) + " " + sentence(rng))
        else:
            lines.append(f"<li>{sentence(rng)}</li>")
    return lines


ENCODINGS = [("utf-8", "UTF-8")] * 10 + [("cp932", "Shift_JIS")] * 5 + [("euc_jp", "EUC-JP")] * 3 + [("utf-16", None)] * 2


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000
    megabytes = float(sys.argv[3]) if len(sys.argv) > 3 else 500
    rng = random.Random(7)
    pool = line_pool(rng)
    per_page = megabytes * 1_000_000 / pages
    total = 0
    for n in range(pages):
        codec, charset = ENCODINGS[n % len(ENCODINGS)]
        eol = "\r\n" if n % 2 == 0 else "\n"
        head = f'<!DOCTYPE html>\n<html lang="ja">\n<head>\n'
        if charset:
            head += f'<meta charset="{charset}">\n'
        head += f"<title>ページ {n}</title>\n</head>\n<body>\n"
        lines = head.split("\n")[:-1]
        # UTF-16 spends two bytes a character: half as many lines.
        unit = 1.66 if codec != "utf-16" else 3.3
        size = 0
        while size < per_page:
            line = rng.choice(pool)
            lines.append(line)
            size += len(line) * unit + len(eol)
        if n % 50 == 7:
            at = rng.randrange(8, len(lines))
            lines[at] = lines[at][:20] + ASCII_WORD + lines[at][20:]
        if n % 50 == 31:
            at = rng.randrange(8, len(lines))
            lines[at] = lines[at][:15] + JAPANESE_WORD + lines[at][15:]
        lines += ["</body>", "</html>", ""]
        data = eol.join(lines).encode(codec)
        folder = os.path.join(out, f"s{n // 1000:02d}", f"d{(n // 100) % 10:02d}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"page{n:05d}.html"), "wb") as f:
            f.write(data)
        total += len(data)
    print(f"{pages} pages, {total / 1e6:.0f} MB in {out}")


if __name__ == "__main__":
    main()
