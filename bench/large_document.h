#pragma once

#include "document/text_model.h"

#include <QString>

// A generated HTML-like document of the given number of lines, each ended by
// the break of the given style, about 100 characters each (400,000 lines make
// about 40 MB as Shift-JIS), mixing tags, ASCII and Japanese text.
inline QString LargeDocument(int lines, LineEnd lineEnd = LineEnd::CrLf)
{
    const QString lineBreak = lineEnd == LineEnd::Lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    static const QString kinds[] = {
        QStringLiteral("<P>日本語の段落です。ここに説明の文章が入ります。HTML editor sample text line </P>"),
        QStringLiteral("<TD>表のセル</TD><TD>データ</TD><TD>12345</TD><TD>あいうえおかきくけこ</TD><TD>end</TD>"),
        QStringLiteral("<A HREF=\"../../docs/page.htm\">リンク先のページへ移動します</A> and some more words here"),
    };
    QString text;
    text.reserve(qsizetype(lines) * 104);
    for (int i = 0; i < lines; ++i) {
        text += kinds[i % 3];
        text += QString::number(i);
        text += lineBreak;
    }
    return text;
}
