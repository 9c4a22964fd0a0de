// The document view of the text area: CR LF line breaks, positions with CR LF
// counting two, and texts that must come back exactly as they were set.
#include "editor/text_area.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class TestTextArea : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void selectionLandsOnTheSameCharacters();
    void selTextReplaceLeavesCaretAfter();
    void positionsMapBothWays();
    void replaceAllTextIsOneUndoStep();
    void editsKeepBreaksInStep_data();
    void editsKeepBreaksInStep();
    void typingOnTheWidestLineSeldomMovesTheScrollRange();
};

void TestTextArea::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("CR LF lines") << QStringLiteral("a\r\nb\r\n\r\nc");
    QTest::newRow("final CR LF") << QStringLiteral("a\r\n");
    QTest::newRow("lone LF inside a line") << QStringLiteral("a\nb\r\nc\n");
    QTest::newRow("LF right after CR LF") << QStringLiteral("a\r\n\nb");
    // U+00A0 must not come back as an ordinary space, as it does from QTextDocument's plain text,
    // and the literal "&nbsp;" must stay six characters.
    QTest::newRow("no-break spaces") << QStringLiteral("a\u00A0\u00A0b&nbsp;");
    QTest::newRow("non-BMP characters") << QStringLiteral("\U0001F363\r\n\U00020B9F\u9AD9");
    QTest::newRow("tabs and full-width") << QStringLiteral("\tＡＢＣ\u3000あ");
}

void TestTextArea::roundTrip()
{
    QFETCH(QString, text);
    TextArea area;
    area.SetText(text);
    QCOMPARE(area.Text(), text);
    QCOMPARE(area.TextLength(), text.size());
    // Inserted text takes the style of the document it goes into.
    area.SetText(QString());
    // The empty document set before this gives new breaks the CR LF style, so lone LFs are not
    // kept here as they were by SetText.
    area.SetSelText(text);
    // Folding CR LF to LF first keeps the second step from turning an existing "\r\n" into
    // "\r\r\n".
    QCOMPARE(area.Text(), QString(text).replace(u"\r\n"_qs, u"\n"_qs).replace(u"\n"_qs, u"\r\n"_qs));
}

void TestTextArea::selectionLandsOnTheSameCharacters()
{
    const QString text = QStringLiteral("ab\r\n\u00A0\nc\U0001F363d\r\n\r\nefg");
    TextArea area;
    area.SetText(text);
    for (qsizetype start = 0; start <= text.size(); ++start) {
        // The bound lets the selection reach the end of the text and includes empty selections at
        // each start.
        for (qsizetype length = 0; start + length <= text.size(); ++length) {
            // A position between CR and LF is not a place in the text area.
            auto inBreak = [&](qsizetype p) { return p > 0 && p < text.size() && text[p - 1] == u'\r' && text[p] == u'\n'; };
            // A position before a low surrogate would split a character in two, here at index 8
            // inside U+1F363.
            auto inPair = [&](qsizetype p) { return p > 0 && p < text.size() && text[p].isLowSurrogate(); };
            if (inBreak(start) || inBreak(start + length) || inPair(start) || inPair(start + length))
                continue;
            area.SetSelection(start, length);
            QCOMPARE(area.SelStart(), start);
            QCOMPARE(area.SelLength(), length);
            QCOMPARE(area.SelText(), text.mid(start, length));
        }
    }
}

void TestTextArea::selTextReplaceLeavesCaretAfter()
{
    TextArea area;
    area.SetText(QStringLiteral("line1\r\nline2"));
    area.SetSelection(3, 6);  // "e1\r\nli"
    area.SetSelText(QStringLiteral("X\r\nY\nZ"));
    QCOMPARE(area.Text(), QStringLiteral("linX\r\nY\r\nZne2"));
    // The caret stands at 3 plus the inserted length. The lone LF becomes CR LF, so the 6
    // characters passed in count as 7.
    QCOMPARE(area.SelStart(), qsizetype(10));
    QCOMPARE(area.SelLength(), qsizetype(0));
}

void TestTextArea::positionsMapBothWays()
{
    // A random document of short lines: every position maps there and back.
    QRandomGenerator random(7);
    QString text;
    for (int line = 0; line < 300; ++line) {
        text += QString(int(random.bounded(6)), QLatin1Char('x'));
        // About one line in four gets a lone LF before its CR LF, so both kinds of break shift the
        // positions that follow.
        if (random.bounded(4) == 0)
            text += QLatin1Char('\n');
        text += QStringLiteral("\r\n");
    }
    TextArea area;
    area.SetText(text);
    QCOMPARE(area.Text(), text);
    for (qsizetype p = 0; p <= text.size(); ++p) {
        // Each CR here is followed by its LF, so the position after a CR lies inside a break and
        // is skipped.
        if (p > 0 && text[p - 1] == u'\r')
            continue;
        QCOMPARE(area.ToDocumentPosition(area.ToWidgetPosition(p)), p);
    }
}

void TestTextArea::replaceAllTextIsOneUndoStep()
{
    TextArea area;
    area.SetText(QStringLiteral("old\r\ntext"));
    area.ReplaceAllText(QStringLiteral("new\r\ntext\r\n"));
    QCOMPARE(area.Text(), QStringLiteral("new\r\ntext\r\n"));
    QCOMPARE(area.SelStart(), qsizetype(0));
    QVERIFY(area.CanUndo());
    // One Undo must reach the old text. Were the deletion and the insertion separate steps, it
    // would stop at an empty document.
    area.Undo();
    QCOMPARE(area.Text(), QStringLiteral("old\r\ntext"));
}

void TestTextArea::editsKeepBreaksInStep_data()
{
    QTest::addColumn<bool>("mostlyLf");
    QTest::newRow("mostly CR LF") << false;
    QTest::newRow("mostly LF") << true;
}

// Random replacements and undos on a document with breaks of both kinds: the
// breaks that were read stay where their text went, inserted breaks take the
// style, and positions keep mapping both ways.
void TestTextArea::editsKeepBreaksInStep()
{
    QFETCH(bool, mostlyLf);
    QRandomGenerator random(mostlyLf ? 11 : 12);
    const QString major = mostlyLf ? u"\n"_qs : u"\r\n"_qs, minor = mostlyLf ? u"\r\n"_qs : u"\n"_qs;
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QString(int(random.bounded(5)), QLatin1Char('x')) + (random.bounded(4) == 0 ? minor : major);
    TextArea area;
    area.SetText(text);
    QCOMPARE(area.DocumentLineEnd(), mostlyLf ? LineEnd::Lf : LineEnd::CrLf);
    // Holds the text as it was before each edit. One Undo takes back one entry, which holds only
    // while SetSelText makes a single undo step.
    QStringList history;
    // Captures text by reference, so it judges positions in the current text after each edit or
    // undo.
    auto boundary = [&](qsizetype p) { return p == 0 || p == text.size() || !(text[p - 1] == u'\r' && text[p] == u'\n'); };
    for (int round = 0; round < 300; ++round) {
        if (!history.isEmpty() && random.bounded(4) == 0) {
            area.Undo();
            text = history.takeLast();
        } else {
            // The upper bound of bounded() is exclusive, so the added 1 lets an edit start at the
            // very end.
            qsizetype start = random.bounded(int(text.size()) + 1);
            qsizetype length = qMin<qsizetype>(random.bounded(8), text.size() - start);
            // Neither end may split a CR LF. Moving start back also moves the end back, as length
            // is unchanged, so the end is adjusted second.
            while (!boundary(start))
                --start;
            while (!boundary(start + length))
                ++length;
            // The second choice brings CR LF whatever the document's style, so in the mostly LF
            // run it has to be converted on insertion.
            const QString inserted = random.bounded(2) ? u"y"_qs + major : u"zz\r\nz"_qs;
            history << text;
            area.SetSelection(start, length);
            area.SetSelText(inserted);
            // Only the inserted part is converted to the main style; the breaks around it keep the
            // kind they were read with.
            text.replace(start, length, QString(inserted).replace(u"\r\n"_qs, major));
        }
        QCOMPARE(area.Text(), text);
        QCOMPARE(area.TextLength(), text.size());
        for (qsizetype p = 0; p <= text.size(); p += 7) {
            if (boundary(p))
                QCOMPARE(area.ToDocumentPosition(area.ToWidgetPosition(p)), p);
        }
    }
}

// The scroll bar repaints whenever its range changes: typing at the end of
// the widest line changes it once in many keys, not with each.
void TestTextArea::typingOnTheWidestLineSeldomMovesTheScrollRange()
{
    TextArea area;
    area.resize(400, 300);
    area.SetText(QString(200, u'x') + QStringLiteral("\r\nshort"));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.SetSelStart(200);
    QScrollBar* bar = area.horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QSignalSpy ranges(bar, &QScrollBar::rangeChanged);
    const int before = bar->maximum();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(&area, Qt::Key_M);
    QCOMPARE(area.Text(), QString(200, u'x') + QString(100, u'm') + QStringLiteral("\r\nshort"));
    QVERIFY(bar->maximum() > before);  // the line grew past a step or two
    QVERIFY2(ranges.size() <= 4, qPrintable(QString::number(ranges.size())));
}

QTEST_MAIN(TestTextArea)
#include "tst_text_area.moc"
