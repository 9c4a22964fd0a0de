// The coloured drawing of a layout's text, stretch by stretch from its own
// glyphs, against the layout's own drawing of the same text with the same
// colours as formats: no editor.
#include "editor/stretch_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <vector>

namespace {

// A stretch of the text in one of the colours below; text in no stretch is
// drawn in the text colour.
struct Stretch {
    int from;
    int to;
    int colour;
};

const QColor kText(20, 20, 20);
const QColor kColours[] = {QColor(200, 0, 0), QColor(0, 0, 220), QColor(0, 140, 0)};

QFont Face()
{
    QFont font;
    // Latin and Hebrew in the first face, kana and ideographs in the second.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(16);
    return font;
}

// Lays the text out in lines of `width` (one line when 0).
void LayOut(QTextLayout& layout, qreal width)
{
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width > 0)
            line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QImage Blank()
{
    QImage image(480, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Stretch>)

class TestStretchPainter : public QObject {
    Q_OBJECT
private slots:
    void drawsAsTheLayoutDraws_data();
    void drawsAsTheLayoutDraws();
};

void TestStretchPainter::drawsAsTheLayoutDraws_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<Stretch>>("stretches");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QRect>("area");  // what is painted
    const QRect all(0, 0, 480, 80);
    using S = std::vector<Stretch>;
    QTest::newRow("one glyph each") << QStringLiteral("<P CLASS=\"a\">text &amp; more</P>")
                                    << S{{0, 2, 0}, {3, 8, 1}, {8, 12, 2}, {18, 23, 0}, {28, 32, 0}} << 0.0 << all;
    QTest::newRow("kana and ideographs in a second face")
        << QStringLiteral("<B>強調</B> かな ㈱髙﨑 abc") << S{{0, 3, 0}, {3, 5, 1}, {5, 9, 0}, {10, 12, 2}} << 0.0
        << all;
    QTest::newRow("after tabs") << QStringLiteral("a\t<B>x</B>\tend\tof") << S{{2, 5, 0}, {6, 10, 1}, {11, 14, 2}}
                                << 0.0 << all;
    // Two characters make one glyph: glyphs go by where they stand.
    QTest::newRow("a combining mark") << QStringLiteral("か\u3099け <B>x</B> tail")
                                      << S{{0, 2, 1}, {4, 7, 0}, {8, 12, 2}} << 0.0 << all;
    QTest::newRow("a character beyond 16 bits")
        << QStringLiteral("\U00020BB7野家 <I>x</I>") << S{{0, 2, 1}, {5, 8, 0}, {9, 13, 2}} << 0.0 << all;
    // Two stretches in one run of right-to-left glyphs.
    QTest::newRow("right to left") << QStringLiteral("<P>שלום עולם</P>")
                                   << S{{0, 3, 0}, {3, 7, 1}, {8, 12, 2}, {12, 16, 0}} << 0.0 << all;
    QTest::newRow("a line laid out in two rows")
        << QStringLiteral("<P CLASS=\"a\">first row of words then the second row</P>")
        << S{{0, 2, 0}, {3, 8, 1}, {8, 12, 2}, {30, 40, 1}} << 200.0 << all;
    // Much wider than what is painted: only the characters there are taken.
    QTest::newRow("a long line painted in part")
        << QStringLiteral("<P>a long line <B>with</B> tags <I>all</I> along it, <B>far</B> beyond the area</P>")
        << S{{0, 3, 0}, {15, 18, 1}, {22, 26, 1}, {32, 35, 2}, {50, 53, 0}} << 0.0 << QRect(150, 0, 60, 80);
}

void TestStretchPainter::drawsAsTheLayoutDraws()
{
    QFETCH(QString, text);
    QFETCH(std::vector<Stretch>, stretches);
    QFETCH(qreal, width);
    QFETCH(QRect, area);
    const QPointF origin(6, 4);

    // The layout's own drawing, each stretch a format of its colour.
    QTextLayout formatted(text, Face());
    QList<QTextLayout::FormatRange> formats;
    for (const Stretch& s : stretches) {
        QTextLayout::FormatRange range;
        range.start = s.from;
        range.length = s.to - s.from;
        range.format.setForeground(kColours[s.colour]);
        formats.append(range);
    }
    formatted.setFormats(formats);
    LayOut(formatted, width);
    QImage expected = Blank();
    {
        QPainter painter(&expected);
        painter.setClipRect(area);
        painter.setPen(kText);
        formatted.draw(&painter, origin);
    }

    // The same text laid out without formats, drawn stretch by stretch.
    QTextLayout plain(text, Face());
    LayOut(plain, width);
    QImage drawn = Blank();
    {
        QPainter painter(&drawn);
        painter.setClipRect(area);
        StretchPainter stretchPainter;
        stretchPainter.Start(painter, plain, text, origin, QRegion(area));
        int at = 0;
        for (const Stretch& s : stretches) {
            stretchPainter.Add(at, s.from, kText);
            stretchPainter.Add(s.from, s.to, kColours[s.colour]);
            at = s.to;
        }
        stretchPainter.Add(at, int(text.size()), kText);
        stretchPainter.Draw();
    }
    QVERIFY(drawn != Blank());
    if (drawn != expected) {
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
}

QTEST_MAIN(TestStretchPainter)
#include "tst_stretch_painter.moc"
