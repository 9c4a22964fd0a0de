#!/usr/bin/env python3
"""Writes the large test page for start-up benchmarks.

make_large_document.py OUT [LINES] [--lf]

OUT gets LINES (default 400,000) CR LF lines (LF lines with --lf) of
HTML-like text, about 100 bytes each, in Shift_JIS (CP932): about 40 MB. OUT.utf8 gets the same page in
UTF-8, for editors that read only UTF-8. The lines mix tags, ASCII and
Japanese text, with NEC and IBM extension characters and half-width katakana.

Compare the time to ready and the peak memory with another editor:
  python3 /work/shared/tools/gui_ready.py -n 5 -- build/src/pomuro OUT --vs 'featherpad OUT.utf8'
"""
import sys

KINDS = [
    "<P>日本語の段落です。ここに説明の文章が入ります。①②③ Ⅰ Ⅱ ㈱ sample text line here</P><BR>",
    "<TD>表のセル</TD><TD>ﾃﾞｰﾀ</TD><TD>12345</TD><TD>髙橋﨑德あいうえおかきく</TD><TD>end</TD></TR>",
    '<A HREF="../../docs/page.htm">リンク先のページへ移動します</A> and some more words here.<BR>',
]


def main():
    args = [a for a in sys.argv[1:] if a != "--lf"]
    if not args:
        sys.exit(__doc__)
    out = args[0]
    lines = int(args[1]) if len(args) > 1 else 400_000
    eol = "\n" if "--lf" in sys.argv[1:] else "\r\n"
    text = "".join(f"{KINDS[i % 3]}{i}{eol}" for i in range(lines))
    with open(out, "wb") as f:
        f.write(text.encode("cp932"))
    with open(out + ".utf8", "wb") as f:
        f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
