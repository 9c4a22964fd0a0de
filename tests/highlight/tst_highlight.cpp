// Source colours, line numbers, the matching tag and end-tag completion, as
// the user meets them in the main window's text area.
#include "editor_fixture.h"

#include "editor/text_area.h"
#include "highlight/color_scheme.h"
#include "highlight/highlighter.h"
#include "highlight/html_states.h"
#include "highlight/line_number_gutter.h"
#include "highlight/source_view.h"
#include "highlight/typing_line_cache.h"
#include "shell/load_settings.h"
#include "shell/main_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <malloc.h>

namespace {

SourceView& Source(EditorFixture& f) { return f.form1().Source(); }

// The colour class shown at a document position, after the text area painted.
HtmlClass ShownClass(EditorFixture& f, qsizetype documentPosition)
{
    f.text1().viewport()->repaint();
    return Source(f).Colours().ClassAt(f.text1().ToWidgetPosition(documentPosition));
}

// While it lives the caret does not blink, so that every paint shows it;
// the blinking comes back also when a check fails.
struct CaretAlwaysShown {
    CaretAlwaysShown() { QApplication::setCursorFlashTime(0); }
    ~CaretAlwaysShown() { QApplication::setCursorFlashTime(flash); }
    const int flash = QApplication::cursorFlashTime();
};

// The class shown at a place after the repaints that have been asked for,
// and no others.
HtmlClass PaintedClass(EditorFixture& f, qsizetype documentPosition)
{
    QApplication::processEvents();
    return Source(f).Colours().ClassAt(f.text1().ToWidgetPosition(documentPosition));
}

// A document of `lines` CR LF lines of ordinary tagged text.
QString ManyLines(int lines)
{
    QString text;
    text.reserve(qsizetype(lines) * 40);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("<P>段落 %1 <B>強調</B></P>\r\n").arg(i);
    return text;
}

// Types text into the text area key by key, as the user does.
void Type(TextArea& text, const QString& keys)
{
    for (QChar c : keys)
        QTest::keyClick(&text, c.toLatin1());
}

// Types a script of keys as the user does: Japanese text comes committed by
// the input method, a capital with Shift held, "⏎" is Enter, "←" and "→" the
// arrow keys, "↖" a click at the start of the document.
void TypeKeys(TextArea& text, const QString& keys)
{
    for (QChar c : keys) {
        if (c == u'⏎') {
            QTest::keyClick(&text, Qt::Key_Return);
        } else if (c == u'←' || c == u'→') {
            QTest::keyClick(&text, c == u'←' ? Qt::Key_Left : Qt::Key_Right);
        } else if (c == u'↖') {
            QTextCursor start(text.document());
            QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, text.cursorRect(start).center());
        } else if (c.unicode() > 0x7F) {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QApplication::sendEvent(&text, &commit);
        } else if (c.isUpper()) {
            QTest::keyPress(&text, Qt::Key_Shift);
            QTest::keyClick(&text, c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(&text, Qt::Key_Shift);
        } else {
            QTest::keyClick(&text, c.toLatin1());
        }
    }
}

// The text area's text with "|" at the caret.
QString WithCaret(TextArea& text) { return text.Text().insert(text.SelStart(), u'|'); }

}  // namespace

class TestHighlight : public QObject {
    Q_OBJECT
private slots:
    void editsThatChangeEveryLaterLine();
    void largeDocumentKnownAsItGoesIn();
    void drawnAsTheLayoutDraws_data();
    void drawnAsTheLayoutDraws();
    void typedLineRepaintedFromTheEdit();
    void partOfTheViewPaintedAlone();
    void drawingKeepsNoGlyphs();
    void stretchesInTheirColours_data();
    void stretchesInTheirColours();
    void typedLineKeepsItsGlyphs();
    void schemeFollowsTheBackground();
    void lineNumbers();
    void lineNumbersDrawn();
    void closingTags_data();
    void closingTags();
    void typingOverTheCompletion_data();
    void typingOverTheCompletion();
    void noCompletionWhileComposing();
    void matchingTags_data();
    void matchingTags();
    void switches();
    void loadSettings_data();
    void loadSettings();
};

void TestHighlight::editsThatChangeEveryLaterLine()
{
    constexpr int kLines = 400000;
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(ManyLines(kLines));
    HtmlStates& states = Source(f).States();
    QCOMPARE(ShownClass(f, 1), HtmlClass::TagName);
    QTRY_COMPARE(states.KnownBlocks(), text.document()->blockCount());

    // Open a comment at the top: the lines shown change at once, and the
    // edit scans no further than those.
    Type(text, QStringLiteral("<!--"));
    QVERIFY(states.KnownBlocks() < 10000);
    auto lineStart = [&](int line) {
        return text.ToDocumentPosition(text.document()->findBlockByNumber(line).position());
    };
    QCOMPARE(PaintedClass(f, lineStart(20)), HtmlClass::Comment);
    QVERIFY(states.KnownBlocks() < 10000);

    // At the end, once the background pass came by, everything is comment.
    QTRY_COMPARE(states.KnownBlocks(), text.document()->blockCount());
    text.verticalScrollBar()->setValue(text.verticalScrollBar()->maximum());
    const qsizetype end = text.TextLength() - 5;
    QCOMPARE(ShownClass(f, end), HtmlClass::Comment);

    // Close it again at the top: the lines shown are tags again at once.
    text.verticalScrollBar()->setValue(0);
    text.SetSelStart(4);
    Type(text, QStringLiteral("-->"));
    QVERIFY(states.KnownBlocks() < 10000);
    QCOMPARE(PaintedClass(f, lineStart(20) + 1), HtmlClass::TagName);
    QTRY_COMPARE(states.KnownBlocks(), text.document()->blockCount());
    text.verticalScrollBar()->setValue(text.verticalScrollBar()->maximum());
    QCOMPARE(ShownClass(f, text.Text().lastIndexOf(QStringLiteral("<B>")) + 1), HtmlClass::TagName);
}

// A large page with constructs that carry a state across lines, here and
// there among ordinary lines.
QString PageWithLongConstructs(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        switch (i % 997) {
        case 10: text += QStringLiteral("<!-- コメント\r\n"); break;
        case 14: text += QStringLiteral("終わり --> <P\r\n"); break;
        case 15: text += QStringLiteral("  CLASS=\"a\r\n"); break;
        case 16: text += QStringLiteral("b\">本文</P>\r\n"); break;
        case 40: text += QStringLiteral("<SCRIPT>var s = '</P>'; /* 注\r\n"); break;
        case 41: text += QStringLiteral("*/ </SCRIPT><STYLE>p { }</STYLE>\r\n"); break;
        default: text += QStringLiteral("<P>段落 %1 <B>強調</B></P>\r\n").arg(i);
        }
    }
    return text;
}

// Every line's state is the one a scan from the top gives.
void VerifyStatesFromTheTop(HtmlStates& states)
{
    HtmlState state;
    int wrong = 0;
    for (QTextBlock block = states.document()->firstBlock(); block.isValid(); block = block.next()) {
        if (states.EntryOf(block) != state && wrong++ < 5)
            qWarning() << "line" << block.blockNumber() << "starts in" << states.EntryOf(block).Pack() << "not"
                       << state.Pack();
        state = ScanHtmlLine(block.text(), state, nullptr);
    }
    QCOMPARE(wrong, 0);
}

void TestHighlight::largeDocumentKnownAsItGoesIn()
{
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    HtmlStates& states = Source(f).States();
    const QString page = PageWithLongConstructs(60000);

    // With colours off there is no background pass: only the scan beside
    // the fill makes every line known.
    Source(f).SetHighlight(false);
    f.SetDocument(page);
    QTRY_COMPARE(states.KnownBlocks(), text.document()->blockCount());
    VerifyStatesFromTheTop(states);

    // An edit right after the text went in, before that scan is taken:
    // the states are those of the edited text.
    Source(f).SetHighlight(true);
    f.SetDocument(page);
    text.SetSelStart(0);
    Type(text, QStringLiteral("<!--"));
    QTRY_COMPARE(states.KnownBlocks(), text.document()->blockCount());
    VerifyStatesFromTheTop(states);
    QCOMPARE(ShownClass(f, 40), HtmlClass::Comment);
}

namespace {

// The text area's viewport as the user sees it now.
QImage Shown(TextArea& text)
{
    return text.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one channel of one pixel between two images of
// one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// How close the pixels within `area` come to `colour`: the smallest sum of
// the channels' differences (the core of a glyph stroke is the colour itself).
int ClosestTo(const QImage& image, const QRect& area, const QColor& colour)
{
    int best = 3 * 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            best = qMin(best, qAbs(qRed(p) - colour.red()) + qAbs(qGreen(p) - colour.green())
                                  + qAbs(qBlue(p) - colour.blue()));
        }
    return best;
}

// Where the characters [from, to) of a line are drawn in the viewport.
QRect PlaceOf(TextArea& text, const QTextBlock& block, int from, int to)
{
    const QTextLine line = block.layout()->lineAt(0);
    const QRectF r = text.BlockRect(block);
    const qreal left = r.left() + line.cursorToX(from);
    const qreal right = r.left() + line.cursorToX(to);
    return QRectF(QPointF(left, r.top() + line.y()), QPointF(right, r.top() + line.y() + line.height()))
        .toAlignedRect()
        .adjusted(1, 0, -1, -1);
}

}  // namespace

void TestHighlight::drawnAsTheLayoutDraws_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("lines") << "lines";
    QTest::newRow("selection over tags") << "selection";
    QTest::newRow("caret in a tag, its partner marked") << "marks";
    QTest::newRow("composing in a coloured line") << "composing";
}

void TestHighlight::drawnAsTheLayoutDraws()
{
    // With every class in the text colour, coloured lines drawn stretch by
    // stretch look exactly as the widget draws them without colours: every
    // glyph in its place, drawn once, selections and marks as they are.
    QFETCH(QString, situation);
    const CaretAlwaysShown caret;
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(QStringLiteral("<P CLASS=\"a\">段落 &amp; text ㈱髙﨑①Ⅱ</P>\r\n<A HREF=\"x.htm\">リンク</A> <B>強調</B>\r\n"
                                 "<!-- 注 --> <TD>1</TD><TD>2</TD>\r\n<P DIR=\"rtl\">שלום <B>עולם</B></P>\r\n"
                                 // A tab, a combining mark and a character beyond 16 bits: no glyph
                                 // for one character, one for two.
                                 "\t<B>か\u3099け</B> \U00020BB7 <I>x</I>\r\n"));
    text.SetFocus();
    if (situation == QLatin1String("selection"))
        text.SetSelection(5, 40);
    if (situation == QLatin1String("marks")) {
        text.SetSelStart(1);
        QTRY_VERIFY(!text.extraSelections().isEmpty());
    }
    if (situation == QLatin1String("composing")) {
        text.SetSelStart(text.Text().indexOf(QStringLiteral("強調")));
        QInputMethodEvent preedit(QStringLiteral("にほん"), {});
        QApplication::sendEvent(&text, &preedit);
    }
    // Each class in a colour of its own that differs from the text colour
    // by a step too small to see.
    const QColor fore = text.ForeColor();
    std::vector<QColor> nearlyFore;
    for (int i = 0; i < int(HtmlClass::Count); ++i)
        nearlyFore.push_back(QColor(fore.red(), fore.green(), fore.blue() < 128 ? fore.blue() + 1 + i : fore.blue() - 1 - i));
    text.SetRunColours(nearlyFore);
    const QImage coloured = Shown(text);
    QVERIFY(Source(f).Colours().ClassAt(1) == HtmlClass::TagName);
    Source(f).SetHighlight(false);
    const QImage plain = Shown(text);
    if (situation == QLatin1String("composing")) {
        // The input method's text is drawn by the layout within its own
        // place; only the pixel columns at its two edges may differ.
        int differing = 0;
        for (int x = 0; x < plain.width(); ++x)
            for (int y = 0; y < plain.height(); ++y)
                if (LargestDifference(coloured.copy(x, y, 1, 1), plain.copy(x, y, 1, 1)) > int(HtmlClass::Count)) {
                    ++differing;
                    break;
                }
        QVERIFY2(differing <= 2, qPrintable(QString::number(differing)));
        return;
    }
    QVERIFY2(LargestDifference(coloured, plain) <= int(HtmlClass::Count), qPrintable(QString::number(LargestDifference(coloured, plain))));
}

void TestHighlight::typedLineRepaintedFromTheEdit()
{
    // A key repaints its line only from where it changed; what the screen
    // then shows is what a whole repaint shows, also where the key changes
    // the colours of what stands before it.
    const CaretAlwaysShown caret;
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    const QString line = QStringLiteral("<P>段落 &amp x <B>強調</B> <!- end");
    f.SetDocument(line + QStringLiteral("\r\n<P>二行目</P>\r\n"));
    text.SetFocus();
    QWidget& view = *text.viewport();
    auto onScreen = [&] {
        QApplication::processEvents();
        const QPoint at = view.mapTo(view.window(), QPoint());
        return QGuiApplication::primaryScreen()
            ->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    struct Key {
        const char* where;  // typed right after this
        int key;
        const char* typed;
    };
    const Key keys[] = {
        {"end", 0, "x"},              // at the end of the line
        {"end", 0, "y"},
        {"end", Qt::Key_Backspace, ""},
        {"&amp", 0, ";"},             // makes "&amp" before it a character reference
        {"&amp;", Qt::Key_Backspace, ""},  // and back to plain text
        {"<!-", 0, "-"},              // opens a comment that began before it
        {"<!--", Qt::Key_Backspace, ""},
        {"段落", 0, "z"},             // in the middle
    };
    for (const Key& k : keys) {
        const QString where = QString::fromUtf8(k.where);
        text.SetSelStart(text.Text().indexOf(where) + where.size());
        onScreen();
        if (k.key)
            QTest::keyClick(&text, Qt::Key(k.key));
        else
            QTest::keyClicks(&text, QString::fromUtf8(k.typed));
        const QImage shown = onScreen();
        const QImage whole = Shown(text);
        QVERIFY2(shown == whole, qPrintable(QStringLiteral("after %1 + %2").arg(where, QString::fromUtf8(k.typed))));
    }
}

void TestHighlight::partOfTheViewPaintedAlone()
{
    // A keystroke repaints its line and a few pixels of the lines beside it
    // under the caret; what such a part shows is what the whole view shows.
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(ManyLines(40));
    QWidget& view = *text.viewport();
    QImage whole(view.size(), QImage::Format_RGB32);
    view.render(&whole, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRectF line = text.BlockRect(text.document()->findBlockByNumber(3));
    const int x = int(line.left() + text.document()->findBlockByNumber(3).layout()->lineAt(0).cursorToX(8));
    const int border = int(line.bottom());
    const QRect lineRect = line.toAlignedRect();
    struct Part {
        QRegion asked;
        QRegion left;  // what the repaint leaves as it was
    };
    const Part parts[] = {
        {QRegion(x - 2, border - 2, 4, 5), {}},         // under a caret, into the line below
        {QRegion(0, border - 1, view.width(), 3), {}},  // the edge between two lines
        {QRegion(x, int(line.top()), 30, int(line.height())) + QRegion(x + 60, border, 3, 3), {}},
        // A typed line as the widget asks for it, a pixel into the lines
        // beside it: those rows keep what they show.
        {QRegion(lineRect.adjusted(0, -1, 0, 1)), QRegion(lineRect.adjusted(0, -1, 0, 1)) - lineRect},
    };
    for (const Part& part : parts) {
        // What was there before is gone, so that only the repaint shows.
        auto wiped = [&](QImage image, const QRegion& where) {
            QPainter wipe(&image);
            for (const QRect& r : where)
                wipe.fillRect(r, Qt::magenta);
            return image;
        };
        QImage painted = wiped(whole, part.asked);
        const QImage expected = wiped(whole, part.left);
        view.render(&painted, part.asked.boundingRect().topLeft(), part.asked, QWidget::RenderFlags());
        QCOMPARE(painted, expected);
    }
}

void TestHighlight::drawingKeepsNoGlyphs()
{
    // Drawing a coloured line stretch by stretch makes its layout shape it;
    // the layout lets go of those glyphs again, as after its own drawing,
    // or paging through a large text would keep them for every line.
    if (mallinfo2().uordblks == 0)
        QSKIP("the allocator does not count what is in use");
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(ManyLines(20000));
    QScrollBar* bar = text.verticalScrollBar();
    auto pageThrough = [&] {
        for (int v = 0; v <= bar->maximum(); v += 30) {
            bar->setValue(v);
            text.viewport()->repaint();
        }
        bar->setValue(0);
    };
    // Once without colours: what the lines keep anyway (their layouts).
    Source(f).SetHighlight(false);
    size_t before = mallinfo2().uordblks;
    pageThrough();
    const size_t plain = mallinfo2().uordblks - before;
    Source(f).SetHighlight(true);
    before = mallinfo2().uordblks;
    pageThrough();
    const size_t coloured = mallinfo2().uordblks - before;
    // The runs and line data come to a few hundred bytes a line; kept
    // glyphs would be kilobytes.
    QVERIFY2(coloured < plain + 20000 * 600, qPrintable(QStringLiteral("%1 + %2").arg(plain).arg(coloured)));
}

void TestHighlight::stretchesInTheirColours_data()
{
    QTest::addColumn<QString>("line");
    // Each character has a glyph of its own (a tab none): glyphs go with
    // their characters.
    QTest::newRow("one glyph each") << QStringLiteral("<B CLASS=\"k\">HHHH</B>");
    QTest::newRow("after a tab") << QStringLiteral("\t<B CLASS=\"k\">HHHH</B>");
    // Two characters make one glyph: glyphs go with the places of their
    // characters.
    QTest::newRow("after a combining mark") << QStringLiteral("か\u3099 <B CLASS=\"k\">HHHH</B>");
}

void TestHighlight::stretchesInTheirColours()
{
    QFETCH(QString, line);
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(line + QStringLiteral("\r\n"));
    const QImage image = Shown(text);
    const QTextBlock block = text.document()->firstBlock();
    const ColorScheme& scheme = Source(f).Colours().Scheme();
    auto place = [&](const QString& part) {
        const int at = int(line.indexOf(part));
        return PlaceOf(text, block, at, at + int(part.size()));
    };
    // The core of each character's strokes is in its class's colour, plain
    // text in the text colour.
    const Highlighter& colours = Source(f).Colours();
    for (int i = 0; i < line.size(); ++i) {
        if (line[i].isSpace() || line[i].unicode() > 0x7F)
            continue;
        const HtmlClass cls = colours.ClassAt(i);
        const QColor expected = cls == HtmlClass::Plain ? text.ForeColor() : scheme.Of(cls);
        QVERIFY2(ClosestTo(image, PlaceOf(text, block, i, i + 1), expected) < 60, qPrintable(QString::number(i)));
    }
    QVERIFY(ClosestTo(image, place(QStringLiteral("<B")), scheme.Of(HtmlClass::TagName)) < 40);
    QVERIFY(ClosestTo(image, place(QStringLiteral("CLASS")), scheme.Of(HtmlClass::AttributeName)) < 40);
    QVERIFY(ClosestTo(image, place(QStringLiteral("\"k\"")), scheme.Of(HtmlClass::AttributeValue)) < 40);
    QVERIFY(ClosestTo(image, place(QStringLiteral("HHHH")), text.ForeColor()) < 40);
    QVERIFY(ClosestTo(image, place(QStringLiteral("HHHH")), scheme.Of(HtmlClass::TagName)) > 80);

    // With part of the line selected, the selected text is drawn in the
    // selection's colours and the rest keeps its own.
    text.SetSelection(line.indexOf(QStringLiteral("HHHH")), 4);
    const QImage selected = Shown(text);
    const QColor highlighted = text.palette().color(QPalette::HighlightedText);
    QVERIFY(ClosestTo(selected, place(QStringLiteral("HHHH")), highlighted) < 40);
    QVERIFY(ClosestTo(selected, place(QStringLiteral("HHHH")), text.ForeColor()) > 80);
    QVERIFY(ClosestTo(selected, place(QStringLiteral("CLASS")), scheme.Of(HtmlClass::AttributeName)) < 40);

    // While an input method composes on the line, the tags keep their colours.
    text.SetSelStart(line.indexOf(QStringLiteral("HHHH")));
    QInputMethodEvent preedit(QStringLiteral("にほん"), {});
    QApplication::sendEvent(&text, &preedit);
    QVERIFY(ClosestTo(Shown(text), place(QStringLiteral("CLASS")), scheme.Of(HtmlClass::AttributeName)) < 40);
}

void TestHighlight::typedLineKeepsItsGlyphs()
{
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(ManyLines(200));
    const TypingLineCache& cache = Source(f).LineCache();
    auto block = [&](int n) { return text.document()->findBlockByNumber(n); };
    text.setTextCursor(QTextCursor(block(10)));
    text.viewport()->repaint();
    Type(text, QStringLiteral("<I"));
    for (int n : {9, 10, 11})
        QVERIFY2(cache.Keeps(block(n)), qPrintable(QString::number(n)));
    QVERIFY(!cache.Keeps(block(12)));
    // The lines below the one typed on keep their layouts: the typed line's
    // new colours do not make the widget lay them out again.
    for (int n : {11, 12, 13})
        QVERIFY2(block(n).layout()->lineCount() > 0, qPrintable(QString::number(n)));
    // The line typed on shows the right colours from its kept layout.
    text.viewport()->repaint();
    QCOMPARE(ShownClass(f, text.ToDocumentPosition(block(10).position() + 1)), HtmlClass::TagName);

    // Typing on another line lets the lines left behind go, and they are
    // laid out and coloured again when shown.
    text.setTextCursor(QTextCursor(block(40)));
    Type(text, QStringLiteral("x"));
    QVERIFY(cache.Keeps(block(40)));
    for (int n : {9, 10, 11})
        QVERIFY(!cache.Keeps(block(n)) && !block(n).layout()->cacheEnabled());
    text.setTextCursor(QTextCursor(block(10)));
    QCOMPARE(ShownClass(f, text.ToDocumentPosition(block(10).position() + 1)), HtmlClass::TagName);
    QVERIFY(block(10).layout()->lineCount() > 0);

    // An edit over several lines keeps none.
    text.setTextCursor(QTextCursor(block(40)));
    QTest::keyClick(&text, Qt::Key_Return);
    QVERIFY(!cache.Keeps(block(40)) && !cache.Keeps(block(41)));
}

void TestHighlight::schemeFollowsTheBackground()
{
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    const QString line = QStringLiteral("<B>HHHH</B>");
    f.SetDocument(line);
    ShownClass(f, 1);
    QVERIFY(!Source(f).Colours().Scheme().dark);
    const QColor lightTag = Source(f).Colours().Scheme().Of(HtmlClass::TagName);
    text.SetBackColor(QColor(0x20, 0x20, 0x30));
    text.SetForeColor(QColor(0xE0, 0xE0, 0x40));
    const ColorScheme& scheme = Source(f).Colours().Scheme();
    QVERIFY(scheme.dark);
    QVERIFY(scheme.Of(HtmlClass::TagName) != lightTag);
    QVERIFY(scheme.Of(HtmlClass::TagName).lightnessF() > 0.5);
    QCOMPARE(ShownClass(f, 1), HtmlClass::TagName);
    // Drawn in the dark scheme; plain text keeps the text colour chosen by the user.
    const QImage image = Shown(text);
    const QTextBlock block = text.document()->firstBlock();
    QVERIFY(ClosestTo(image, PlaceOf(text, block, 0, 2), scheme.Of(HtmlClass::TagName)) < 40);
    QVERIFY(ClosestTo(image, PlaceOf(text, block, 0, 2), lightTag) > 80);
    QVERIFY(ClosestTo(image, PlaceOf(text, block, 3, 7), text.ForeColor()) < 40);
}

void TestHighlight::lineNumbers()
{
    EditorFixture f;
    f.Start();
    f.SetDocument(ManyLines(2000), 0);
    LineNumberGutter& gutter = Source(f).Gutter();
    QVERIFY(gutter.isVisible());
    QVERIFY(gutter.width() > 0);
    QCOMPARE(f.text1().viewport()->x(), gutter.x() + gutter.width());
    QCOMPARE(gutter.CaretLine(), 1);
    f.text1().SetSelStart(f.text1().Text().indexOf(QStringLiteral("段落 41 ")));
    QCOMPARE(gutter.CaretLine(), 42);

    f.Trigger(QStringLiteral("行番号"));
    QVERIFY(!gutter.isVisible());
    QCOMPARE(f.text1().viewport()->x(), f.text1().contentsRect().left());
}

// The pixels of an image that stand out from its first pixel by more than
// half of what stands out most, as a mask cut to their bounds.
QImage Ink(const QImage& image)
{
    const QRgb back = image.pixel(0, 0);
    auto difference = [&](QRgb p) {
        return qMax(qMax(qAbs(qRed(p) - qRed(back)), qAbs(qGreen(p) - qGreen(back))), qAbs(qBlue(p) - qBlue(back)));
    };
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = qMax(most, difference(image.pixel(x, y)));
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (most > 0 && difference(image.pixel(x, y)) * 2 > most) {
                mask.setPixel(x, y, 1);
                bounds |= QRect(x, y, 1, 1);
            }
    return mask.copy(bounds);
}

void TestHighlight::lineNumbersDrawn()
{
    // Each line's number shows the digits that its text would show, the
    // caret's line among them.
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(ManyLines(200), 0);
    text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(11)));
    LineNumberGutter& gutter = Source(f).Gutter();
    const QImage shown = gutter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int number : {1, 9, 10, 12, 13, 21}) {
        const QRectF line = text.BlockRect(text.document()->findBlockByNumber(number - 1));
        const QRect row(0, int(line.top()) + 1, gutter.width(), int(line.height()) - 2);
        QImage expected(row.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setFont(text.font());
        painter.drawText(QRectF(0, -1, row.width() - 8, line.height()), Qt::AlignRight | Qt::AlignTop, QString::number(number));
        painter.end();
        const QImage want = Ink(expected);
        const QImage got = Ink(shown.copy(row));
        // Edge pixels of the strokes may fall either way; the inks are
        // compared from their right edges.
        QVERIFY2(qAbs(got.width() - want.width()) <= 1 && qAbs(got.height() - want.height()) <= 1,
                 qPrintable(QStringLiteral("%1: %2x%3").arg(number).arg(got.width()).arg(got.height())));
        int differing = 0;
        for (int y = 0; y < qMin(want.height(), got.height()); ++y)
            for (int x = 1; x <= qMin(want.width(), got.width()); ++x)
                differing += want.pixelIndex(want.width() - x, y) != got.pixelIndex(got.width() - x, y);
        QVERIFY2(differing * 5 <= want.width() * want.height(), qPrintable(QStringLiteral("%1: %2").arg(number).arg(differing)));
    }
}

void TestHighlight::closingTags_data()
{
    QTest::addColumn<QString>("before");    // the text before the caret; "</" is typed after it
    QTest::addColumn<QString>("completed");  // what follows the typed "</"
    QTest::newRow("nested") << QStringLiteral("<P><B>x") << QStringLiteral("B>");
    QTest::newRow("inner one closed") << QStringLiteral("<P><B>x</B>y") << QStringLiteral("P>");
    QTest::newRow("lower case kept") << QStringLiteral("<ul><li>x") << QStringLiteral("li>");
    QTest::newRow("mixed case kept") << QStringLiteral("<Div>x") << QStringLiteral("Div>");
    QTest::newRow("void elements skipped") << QStringLiteral("<P>a<BR><IMG SRC=\"x\"><wbr>b") << QStringLiteral("P>");
    QTest::newRow("self-closing skipped") << QStringLiteral("<P>a<x/>") << QStringLiteral("P>");
    QTest::newRow("attributes with > in quotes") << QStringLiteral("<A HREF=\"a>b\">x") << QStringLiteral("A>");
    QTest::newRow("over lines") << QStringLiteral("<TABLE>\r\n<TR>\r\n<TD>a</TD>\r\n") << QStringLiteral("TR>");
    QTest::newRow("comment in between") << QStringLiteral("<P><!-- <B> -->x") << QStringLiteral("P>");
    QTest::newRow("comment over lines") << QStringLiteral("<P><!--\r\n<B>\r\n-->x") << QStringLiteral("P>");
    QTest::newRow("script contents skipped") << QStringLiteral("<P><SCRIPT>if (a<b) s=\"<I>\";</SCRIPT>x")
                                             << QStringLiteral("P>");
    QTest::newRow("unclosed script") << QStringLiteral("<BODY><SCRIPT>var a = 1;") << QStringLiteral("SCRIPT>");
    // The nearest opening tag without its end tag, even when an outer
    // element was closed around it.
    QTest::newRow("end tag of an outer element") << QStringLiteral("<P><B><I>x</B>") << QStringLiteral("I>");
    // End tags that HTML lets a page leave out.
    QTest::newRow("div closes an open paragraph") << QStringLiteral("<p>x<div>y") << QStringLiteral("div>");
    QTest::newRow("paragraph closed by the div after it")
        << QStringLiteral("<body><p>x<div>y</div>") << QStringLiteral("body>");
    QTest::newRow("paragraph closed by a heading") << QStringLiteral("<BODY><P>x<H2>y</H2>") << QStringLiteral("BODY>");
    QTest::newRow("paragraph closed by hr") << QStringLiteral("<body><p>x<hr>") << QStringLiteral("body>");
    QTest::newRow("paragraph closed by the next one")
        << QStringLiteral("<body><p>a<p>b</p>") << QStringLiteral("body>");
    QTest::newRow("paragraph closed by its parent's end")
        << QStringLiteral("<body><div><p>x</div>") << QStringLiteral("body>");
    QTest::newRow("paragraph in a list item closed by a list")
        << QStringLiteral("<div><p>a<ul><li>x</li></ul>") << QStringLiteral("div>");
    QTest::newRow("paragraph with inline elements stays open")
        << QStringLiteral("<p>a<b>x</b><span>y</span>") << QStringLiteral("p>");
    QTest::newRow("item closed by the next item") << QStringLiteral("<ul><li>a<li>b</li>") << QStringLiteral("ul>");
    QTest::newRow("items closed by the list's end")
        << QStringLiteral("<div><ul><li>a<li>b</ul>") << QStringLiteral("div>");
    QTest::newRow("item with a nested list stays open")
        << QStringLiteral("<ul><li>a<ul><li>b</li></ul>") << QStringLiteral("li>");
    QTest::newRow("item around a list of open items")
        << QStringLiteral("<ul><li>a<ul><li>b<li>c</ul>") << QStringLiteral("li>");
    QTest::newRow("dt closed by dd") << QStringLiteral("<dl><dt>a<dd>b</dd>") << QStringLiteral("dl>");
    QTest::newRow("cell after cell") << QStringLiteral("<table><tr><td>a<td>b") << QStringLiteral("td>");
    QTest::newRow("cell closed by the next cell")
        << QStringLiteral("<table><tr><td>a<td>b</td>") << QStringLiteral("tr>");
    QTest::newRow("row and cell closed by the next row")
        << QStringLiteral("<table><tr><th>a<tr><td>b</td></tr>") << QStringLiteral("table>");
    QTest::newRow("head closed by the body")
        << QStringLiteral("<table><thead><tr><th>a<tbody><tr><td>b</td></tr>") << QStringLiteral("tbody>");
    QTest::newRow("option closed by the next option")
        << QStringLiteral("<select><option>a<option>b</option>") << QStringLiteral("select>");
    QTest::newRow("rt closed by rp") << QStringLiteral("<ruby>漢<rt>かん<rp>)</rp>") << QStringLiteral("ruby>");
    QTest::newRow("a closed div does not close an open span")
        << QStringLiteral("<span>a<div>b</div>") << QStringLiteral("span>");
    QTest::newRow("nothing open") << QStringLiteral("<P>a</P>") << QString();
    QTest::newRow("paragraph closed, nothing open") << QStringLiteral("<p>x<div>y</div>") << QString();
    QTest::newRow("empty document") << QString() << QString();
    QTest::newRow("inside a comment") << QStringLiteral("<P><!-- x") << QString();
    QTest::newRow("inside an attribute value") << QStringLiteral("<P><A TITLE=\"x") << QString();
}

void TestHighlight::closingTags()
{
    QFETCH(QString, before);
    QFETCH(QString, completed);
    EditorFixture f;
    f.Start();
    const QString after = QStringLiteral("\r\n<!-- rest -->");
    f.SetDocument(before + after, before.size());
    f.text1().SetFocus();
    Type(f.text1(), QStringLiteral("</"));
    QCOMPARE(f.text1().Text(), before + QStringLiteral("</") + completed + after);
    QCOMPARE(f.text1().SelStart(), before.size() + 2 + completed.size());
    if (completed.isEmpty())
        return;
    // One Undo takes the completion back and leaves what was typed.
    f.Trigger(QStringLiteral("元に戻す"));
    QCOMPARE(f.text1().Text(), before + QStringLiteral("</") + after);

    // Switched off, "</" stays as typed.
    f.Trigger(QStringLiteral("終了タグを自動で閉じる"));
    f.SetDocument(before + after, before.size());
    Type(f.text1(), QStringLiteral("</"));
    QCOMPARE(f.text1().Text(), before + QStringLiteral("</") + after);
}

void TestHighlight::typingOverTheCompletion_data()
{
    QTest::addColumn<QString>("before");  // the text before the caret
    QTest::addColumn<QString>("keys");    // typed there (see TypeKeys)
    QTest::addColumn<QString>("typed");   // what then stands there, "|" at the caret
    QTest::addColumn<QString>("undone");  // and after one Undo, when given
    QTest::newRow("end tag typed whole") << QString() << QStringLiteral("<h2>お知らせ</h2>")
                                         << QStringLiteral("<h2>お知らせ</h2>|") << QStringLiteral("<h2>お知らせ</|");
    QTest::newRow("upper case typed whole") << QStringLiteral("<BODY>\r\n") << QStringLiteral("<H2>見出し</H2>")
                                            << QStringLiteral("<BODY>\r\n<H2>見出し</H2>|") << QString();
    QTest::newRow("other case keeps the completion's")
        << QStringLiteral("<h2>x") << QStringLiteral("</H2>") << QStringLiteral("<h2>x</h2>|") << QString();
    QTest::newRow("part typed over") << QStringLiteral("<h2>x") << QStringLiteral("</h2")
                                     << QStringLiteral("<h2>x</h2>|") << QStringLiteral("<h2>x</|");
    QTest::newRow("text goes on after it")
        << QStringLiteral("<h2>x") << QStringLiteral("</h2>y") << QStringLiteral("<h2>x</h2>y|") << QString();
    QTest::newRow("part then Enter") << QStringLiteral("<h2>x") << QStringLiteral("</h⏎")
                                     << QStringLiteral("<h2>x</h2>\r\n|") << QString();
    QTest::newRow("part then a click elsewhere")
        << QStringLiteral("<h2>x") << QStringLiteral("</h↖2>") << QStringLiteral("2>|<h2>x</h2>") << QString();
    // Typing goes into the completion's undo step, as a run of typing does.
    QTest::newRow("different text") << QStringLiteral("<h2>x") << QStringLiteral("</x")
                                    << QStringLiteral("<h2>x</h2>x|") << QStringLiteral("<h2>x</|");
    QTest::newRow("a different character ends it")
        << QStringLiteral("<h2>x") << QStringLiteral("</hx2>") << QStringLiteral("<h2>x</h2>x2>|") << QString();
    QTest::newRow("caret moved away and back")
        << QStringLiteral("<h2>x") << QStringLiteral("</←→h2>") << QStringLiteral("<h2>x</h2>h2>|") << QString();
    QTest::newRow("caret moved into it") << QStringLiteral("<h2>x") << QStringLiteral("</←h2>")
                                         << QStringLiteral("<h2>x</h2h2>|>") << QString();
    QTest::newRow("two end tags typed") << QStringLiteral("<ul><li>a") << QStringLiteral("</li></ul>")
                                        << QStringLiteral("<ul><li>a</li></ul>|") << QString();
    QTest::newRow("optional end tag typed") << QStringLiteral("<ul><li>a<li>b") << QStringLiteral("</li>")
                                            << QStringLiteral("<ul><li>a<li>b</li>|") << QString();
    QTest::newRow("div typed after an open paragraph")
        << QStringLiteral("<p>x<div>y") << QStringLiteral("</div>") << QStringLiteral("<p>x<div>y</div>|") << QString();
    QTest::newRow("nothing completed, all inserted")
        << QStringLiteral("<p>a</p>") << QStringLiteral("</p>") << QStringLiteral("<p>a</p></p>|") << QString();
}

void TestHighlight::typingOverTheCompletion()
{
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, undone);
    EditorFixture f;
    f.Start();
    const QString after = QStringLiteral("\r\n<!-- rest -->");
    f.SetDocument(before + after, before.size());
    f.text1().SetFocus();
    TypeKeys(f.text1(), keys);
    QCOMPARE(WithCaret(f.text1()), typed + after);
    if (undone.isEmpty())
        return;
    f.Trigger(QStringLiteral("元に戻す"));
    QCOMPARE(WithCaret(f.text1()), undone + after);
}

void TestHighlight::noCompletionWhileComposing()
{
    EditorFixture f;
    f.Start();
    TextArea& text = f.text1();
    f.SetDocument(QStringLiteral("<P><B>x<"), 8);
    text.SetFocus();
    // A composition is under way: the "/" key goes into it.
    QInputMethodEvent preedit(QStringLiteral("あ"), {});
    QApplication::sendEvent(&text, &preedit);
    QTest::keyClick(&text, '/');
    QVERIFY(!text.Text().contains(QStringLiteral("B>x</B>")));
    // The composition ends with "/" committed: still nothing added.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("/"));
    QApplication::sendEvent(&text, &commit);
    QVERIFY(text.Text().startsWith(QStringLiteral("<P><B>x<")));
    QVERIFY(!text.Text().contains(QStringLiteral("</B>")));

    // Nor is a completion typed over while a composition is shown.
    f.SetDocument(QStringLiteral("<h2>x"), 5);
    Type(text, QStringLiteral("</"));
    QCOMPARE(text.Text(), QStringLiteral("<h2>x</h2>"));
    QInputMethodEvent composing(QStringLiteral("ｈ"), {});
    QApplication::sendEvent(&text, &composing);
    QTest::keyClick(&text, 'h');
    QCOMPARE(text.Text(), QStringLiteral("<h2>x</h2>h"));
}

void TestHighlight::matchingTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caretAt");  // the caret goes right after the first occurrence
    QTest::addColumn<QString>("marks");    // "start-end start-end" in document positions, "" for none
    const QString doc = QStringLiteral("<DIV id=a><div>x</div>\r\n<BR><P>y</P></Div>");
    QTest::newRow("in the opening name") << doc << QStringLiteral("<D") << QStringLiteral("0-10 36-42");
    QTest::newRow("right after the name") << doc << QStringLiteral("<DIV") << QStringLiteral("0-10 36-42");
    QTest::newRow("in the end tag, other case") << doc << QStringLiteral("</Di") << QStringLiteral("36-42 0-10");
    QTest::newRow("nested same name") << doc << QStringLiteral("<di") << QStringLiteral("10-15 16-22");
    QTest::newRow("inner end tag") << doc << QStringLiteral("</di") << QStringLiteral("16-22 10-15");
    QTest::newRow("void element") << doc << QStringLiteral("<BR") << QString();
    QTest::newRow("in an attribute") << doc << QStringLiteral("id=") << QString();
    QTest::newRow("in text") << doc << QStringLiteral("x") << QString();
    QTest::newRow("no partner") << QStringLiteral("<P><B>x</P>") << QStringLiteral("<B") << QString();
    QTest::newRow("partner beyond a comment")
        << QStringLiteral("<B>a<!-- </B> -->b</B>") << QStringLiteral("<B") << QStringLiteral("0-3 18-22");
    QTest::newRow("script contents do not pair")
        << QStringLiteral("<P><SCRIPT>s='</P>';</SCRIPT></P>") << QStringLiteral("<P")
        << QStringLiteral("0-3 29-33");
}

void TestHighlight::matchingTags()
{
    QFETCH(QString, text);
    QFETCH(QString, caretAt);
    QFETCH(QString, marks);
    EditorFixture f;
    f.Start();
    f.SetDocument(text, text.indexOf(caretAt) + caretAt.size());
    QStringList expected = marks.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto shown = [&] {
        QStringList ranges;
        for (const QTextEdit::ExtraSelection& mark : f.text1().extraSelections())
            ranges << QStringLiteral("%1-%2")
                          .arg(f.text1().ToDocumentPosition(mark.cursor.selectionStart()))
                          .arg(f.text1().ToDocumentPosition(mark.cursor.selectionEnd()));
        return ranges;
    };
    QTRY_COMPARE(shown(), expected);
    // Moving away takes the mark off.
    f.text1().SetSelStart(text.size());
    QTRY_COMPARE(shown(), QStringList());
}

void TestHighlight::switches()
{
    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("<B>x</B>"));
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("色分け表示")));
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("行番号")));
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("終了タグを自動で閉じる")));
    QCOMPARE(ShownClass(f, 1), HtmlClass::TagName);

    f.Trigger(QStringLiteral("色分け表示"));
    QVERIFY(!f.form1().IsMenuTicked(QStringLiteral("色分け表示")));
    QCOMPARE(f.platform.settings.value(QStringLiteral("view/Highlight")), QStringLiteral("0"));
    QCOMPARE(ShownClass(f, 1), HtmlClass::Plain);
    f.Trigger(QStringLiteral("色分け表示"));
    QCOMPARE(f.platform.settings.value(QStringLiteral("view/Highlight")), QStringLiteral("1"));
    QCOMPARE(ShownClass(f, 1), HtmlClass::TagName);

    f.Trigger(QStringLiteral("行番号"));
    QCOMPARE(f.platform.settings.value(QStringLiteral("view/LineNumbers")), QStringLiteral("0"));
    f.Trigger(QStringLiteral("終了タグを自動で閉じる"));
    QCOMPARE(f.platform.settings.value(QStringLiteral("edit/CloseTags")), QStringLiteral("0"));
    QVERIFY(!Source(f).CloseTags());
}

void TestHighlight::loadSettings_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("unusable leaves it on") << QStringLiteral("yes") << true;
    QTest::newRow("empty leaves it on") << QString() << true;
}

void TestHighlight::loadSettings()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    EditorFixture f;
    for (const char* key : {"view/Highlight", "view/LineNumbers", "edit/CloseTags"})
        f.platform.settings.insert(QString::fromLatin1(key), stored);
    f.Start();
    QCOMPARE(f.form1().IsMenuTicked(QStringLiteral("色分け表示")), on);
    QCOMPARE(f.form1().IsMenuTicked(QStringLiteral("行番号")), on);
    QCOMPARE(f.form1().IsMenuTicked(QStringLiteral("終了タグを自動で閉じる")), on);
    QCOMPARE(Source(f).Highlight(), on);
    QCOMPARE(Source(f).Gutter().isVisible(), on);
    QCOMPARE(Source(f).CloseTags(), on);
}

QTEST_MAIN(TestHighlight)
#include "tst_highlight.moc"
