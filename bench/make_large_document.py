#!/usr/bin/env python3
"""Writes the large test page for start-up benchmarks.

make_large_document.py OUT [LINES]

OUT gets LINES (default 400,000) CR LF lines of HTML-like text, about 100
bytes each, in Shift_JIS (CP932): about 40 MB. OUT.utf8 gets the same page in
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
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 400_000
    text = "".join(f"{KINDS[i % 3]}{i}\r\n" for i in range(lines))
    with open(out, "wb") as f:
        f.write(text.encode("cp932"))
    with open(out + ".utf8", "wb") as f:
        f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
