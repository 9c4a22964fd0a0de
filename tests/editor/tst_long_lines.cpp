// Very long lines held as several blocks: the document, its saved bytes, its
// positions and lines stay those of the file, whatever the pieces, through
// edits at the splits, their undo and redo, and the keys that move over them.
#include "document/document_codec.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

// A line of n characters of markup, Japanese and ASCII, with a '>' now and then.
QString LongLine(int n, int seed = 1)
{
    static const QString words[] = {u"<a>"_qs, u"日本語"_qs, u"text"_qs, u"</a>"_qs, u"かな"_qs, u"x=\"1\""_qs};
    QString line;
    QRandomGenerator random{quint32(seed)};
    while (line.size() < n)
        line += words[random.bounded(6)];
    line.truncate(n);
    if (line.back().isHighSurrogate())
        line.back() = u'x';
    return line;
}

// The lengths of the text area's blocks, pieces and lines alike.
QList<int> BlockLengths(const TextArea& area)
{
    QList<int> lengths;
    for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next())
        lengths << b.length() - 1;
    return lengths;
}

// Every piece of a split line (a block next to a split) holds at least a
// quarter and at most twice the threshold.
void VerifyPieces(const TextArea& area, int threshold)
{
    for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next()) {
        const bool piece = area.ContinuesLine(b) || (b.next().isValid() && area.ContinuesLine(b.next()));
        const int length = b.length() - 1;
        if (!piece)
            QVERIFY2(length <= 2 * threshold, qPrintable(QString::number(length)));
        else
            QVERIFY2(length >= threshold / 4 && length <= 2 * threshold,
                     qPrintable(QStringLiteral("piece %1 of %2").arg(b.blockNumber()).arg(length)));
    }
}

void Press(TextArea& area, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(&area, key, mods);
}

// Types text as keys, one character a key.
void Type(TextArea& area, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&area, &press);
    }
}

constexpr int kThreshold = 8;

}  // namespace

using Edit = void (*)(TextArea& area, QString& model);
Q_DECLARE_METATYPE(Edit)

class TestLongLines : public QObject {
    Q_OBJECT
private slots:
    void piecesStartAtNaturalPlaces_data();
    void piecesStartAtNaturalPlaces();
    void splitsAreTakenOutAgain();
    void fileComesBackExact_data();
    void fileComesBackExact();
    void positionsAndLinesPassOverSplits();
    void editsAtASplit_data();
    void editsAtASplit();
    void joiningALineToAPieceIsOneUndoStep();
    void aRunOfKeysIsOneUndoStep_data();
    void aRunOfKeysIsOneUndoStep();
    void anInputMethodCommitIsOneUndoStep();
    void keysMoveOverSplits();
    void undoTakesBackTheEditWithItsSplits();
    void copyGivesTheFileText();
    void unsplitTextFindsAcrossSplits();
    void randomEditsWithUndoMatchAModel_data();
    void randomEditsWithUndoMatchAModel();
    void realThresholdSplitsAMegabyteLine();
};

void TestLongLines::piecesStartAtNaturalPlaces_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qsizetype>>("starts");
    // Threshold 8: lines up to 16 stay whole; cuts come while more than 12 remain.
    QTest::newRow("short enough") << QString(16, u'a') << QList<qsizetype>{};
    QTest::newRow("no '>': at the threshold") << QString(17, u'a') << QList<qsizetype>{8};
    QTest::newRow("after the last '>' of the second half") << u"aaaaa>a>aaaaaaaaaaaa"_qs << QList<qsizetype>{8};
    QTest::newRow("'>' early in the piece is not taken") << u"a>aaaaaaaaaaaaaaaaaa"_qs << QList<qsizetype>{8};
    QTest::newRow("'>' in the second half") << u"aaaaa>aaaaaaaaaaa"_qs << QList<qsizetype>{6};
    QTest::newRow("no '>': before a '<'") << u"aaaaaa<spanaaaaaaa"_qs << QList<qsizetype>{6};
    QTest::newRow("no '<' either: after a space") << u"aaaaa aaaaaaaaaaaa"_qs << QList<qsizetype>{6};
    QTest::newRow("'<' before a space") << u"aaaaa<a aaaaaaaaaaa"_qs << QList<qsizetype>{5, 13};
    QTest::newRow("not inside a surrogate pair") << u"aaaaaaa\U0001F363aaaaaaaa"_qs << QList<qsizetype>{7};
    QTest::newRow("not before combining marks") << u"aaaaaa\u304B\u3099\u0301aaaaaaaa"_qs << QList<qsizetype>{6};
    QTest::newRow("not inside a joined sequence") << u"aaaaaa\u200D\U0001F363aaaaaaaa"_qs << QList<qsizetype>{5};
    QTest::newRow("several, the last piece not short") << QString(40, u'a') << QList<qsizetype>{8, 16, 24, 32};
    QTest::newRow("the last piece not long") << QString(36, u'a') << QList<qsizetype>{8, 16, 24};
}

void TestLongLines::piecesStartAtNaturalPlaces()
{
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, starts);
    const std::vector<qsizetype> got = PieceStarts(line, kThreshold);
    QCOMPARE(QList<qsizetype>(got.begin(), got.end()), starts);
}

void TestLongLines::splitsAreTakenOutAgain()
{
    // Marks before, between and after the splits keep their characters.
    DocumentText doc = LinedDocument(u"ab\r\n"_qs + QString(30, u'x') + u"\nc"_qs);
    doc.marks.push_back({1, 0x8754});
    std::sort(doc.marks.begin(), doc.marks.end(), [](auto& a, auto& b) { return a.index < b.index; });
    const DocumentText before = doc;
    SplitLongLines(doc, kThreshold);
    QCOMPARE(doc.text.count(QChar(kLineBreak)), before.text.count(QChar(kLineBreak)) + 3);
    QCOMPARE(ToDocumentText(doc), ToDocumentText(before));
    RemoveSplits(doc);
    QCOMPARE(doc.text, before.text);
    QCOMPARE(doc.marks, before.marks);
}

void TestLongLines::fileComesBackExact_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("lineEnd");
    for (auto [name, encoding] : {std::pair{"UTF-8", TextEncoding::Utf8}, std::pair{"Shift_JIS", TextEncoding::Cp932}})
        for (const char* lineEnd : {"\n", "\r\n"})
            QTest::addRow("%s %s", name, lineEnd[0] == '\n' ? "LF" : "CR LF")
                << encoding << QString::fromLatin1(lineEnd);
}

void TestLongLines::fileComesBackExact()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, lineEnd);
    // A long line, a short one, one break of the other style, a CP932 twin
    // code (NEC row 13 U+2252, also in row 2) inside the long line.
    const QString other = lineEnd == u"\n"_qs ? u"\r\n"_qs : u"\n"_qs;
    const QString text = u"<p>"_qs + LongLine(100) + u"\u2252"_qs + LongLine(50, 2) + lineEnd + u"short"_qs + other
                         + LongLine(40, 3) + lineEnd;
    QByteArray bytes = EncodeDocument(LinedDocument(text), encoding).bytes;
    QVERIFY(!bytes.isEmpty());
    if (encoding == TextEncoding::Cp932)
        bytes.replace(QByteArray("\x81\xE0"), QByteArray("\x87\x90"));  // the NEC spelling of U+2252
    const DecodedDocument read = DecodeDocument(bytes, encoding);
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    QVERIFY(area.SetDocument(read));
    QVERIFY(area.HasSplits());
    QVERIFY(area.document()->blockCount() > 3);
    VerifyPieces(area, kThreshold);
    QCOMPARE(area.Text(), ToDocumentText(read));
    QCOMPARE(EncodeDocument(area.Document(), encoding).bytes, bytes);
    QCOMPARE(area.TextLength(), ToDocumentText(read).size());
}

void TestLongLines::positionsAndLinesPassOverSplits()
{
    const QString text = LongLine(60) + u"\r\nab\r\n"_qs + LongLine(45, 4);
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(text);
    QVERIFY(area.HasSplits());
    int line = 0;
    int column = 0;
    for (qsizetype p = 0; p <= text.size(); ++p) {
        const bool insideCrLf = p > 0 && text[p - 1] == u'\r';
        const bool insidePair = p < text.size() && text[p].isLowSurrogate();
        if (!insideCrLf && !insidePair) {
            const int w = area.ToWidgetPosition(p);
            QCOMPARE(area.ToDocumentPosition(w), p);
            QCOMPARE(area.LineAndColumn(w), std::pair(line, column));
            QCOMPARE(area.ToDocumentPosition(area.FromUnsplitPosition(area.ToUnsplitPosition(w))), p);
        }
        if (p < text.size() && text[p] == u'\n') {
            ++line;
            column = 0;
        } else if (p < text.size() && text[p] != u'\r') {
            ++column;
        }
    }
    // Line numbers: only the first piece of a line starts one.
    QStringList starts;
    for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next())
        if (!area.ContinuesLine(b))
            starts << QString::number(area.LineNumber(b));
    QCOMPARE(starts, QStringList({"0", "1", "2"}));
    QCOMPARE(area.LineNumber(area.document()->lastBlock()), 2);
}

namespace {

// The caret at document position p, at the start of the piece after a split
// there (where a click on that row puts it).
void CaretAtSplit(TextArea& area, int split) { area.SetSelStart(area.ToDocumentPosition(split)); }

int FirstSplit(const TextArea& area)
{
    for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next())
        if (area.ContinuesLine(b))
            return b.position() - 1;
    return -1;
}

}  // namespace

void TestLongLines::editsAtASplit_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<Edit>("edit");
    struct Row {
        const char* name;
        Edit edit;
    };
    const Row rows[] = {
        {"type at the split",
         [](TextArea& a, QString& m) {
             const int s = FirstSplit(a);
             CaretAtSplit(a, s);
             m.insert(a.SelStart(), u"Zか"_qs);
             Type(a, u"Zか"_qs);
         }},
        {"backspace at a piece's start",
         [](TextArea& a, QString& m) {
             CaretAtSplit(a, FirstSplit(a));
             const qsizetype p = a.SelStart();
             m.remove(p - (m[p - 1].isLowSurrogate() ? 2 : 1), m[p - 1].isLowSurrogate() ? 2 : 1);
             Press(a, Qt::Key_Backspace);
         }},
        {"delete at a piece's end",
         [](TextArea& a, QString& m) {
             QTextCursor c = a.textCursor();
             c.setPosition(FirstSplit(a));
             a.setTextCursor(c);
             const qsizetype p = a.SelStart();
             m.remove(p, m[p].isHighSurrogate() ? 2 : 1);
             Press(a, Qt::Key_Delete);
         }},
        {"delete a selection across it",
         [](TextArea& a, QString& m) {
             const qsizetype p = a.ToDocumentPosition(FirstSplit(a));
             a.SetSelection(p - 3, 6);
             m.remove(p - 3, 6);
             Press(a, Qt::Key_Delete);
         }},
        {"paste a long text",
         [](TextArea& a, QString& m) {
             const qsizetype p = a.ToDocumentPosition(FirstSplit(a));
             const QString pasted = LongLine(70, 9) + u"\n"_qs + LongLine(30, 8);
             a.SetSelection(p - 1, 2);
             a.SetSelText(pasted);
             m.replace(p - 1, 2,
                       QString(pasted).replace(u"\n"_qs, a.DocumentLineEnd() == LineEnd::Lf ? u"\n"_qs : u"\r\n"_qs));
         }},
        {"Enter at a piece's start",
         [](TextArea& a, QString& m) {
             CaretAtSplit(a, FirstSplit(a));
             m.insert(a.SelStart(), a.DocumentLineEnd() == LineEnd::Lf ? u"\n"_qs : u"\r\n"_qs);
             Press(a, Qt::Key_Return);
         }},
        {"a break in place of a piece's last character",
         [](TextArea& a, QString& m) {
             const qsizetype p = a.ToDocumentPosition(FirstSplit(a));
             a.SetSelection(p - 1, 1);
             a.SetSelText(u"\n"_qs);
             m.replace(p - 1, 1, a.DocumentLineEnd() == LineEnd::Lf ? u"\n"_qs : u"\r\n"_qs);
         }},
        {"delete a piece's text whole",
         [](TextArea& a, QString& m) {
             const int s = FirstSplit(a);
             const QTextBlock piece = a.document()->findBlock(s + 1);
             QTextCursor c = a.textCursor();
             c.setPosition(piece.position());
             c.setPosition(piece.position() + piece.length() - 1, QTextCursor::KeepAnchor);
             a.setTextCursor(c);
             m.remove(a.SelStart(), a.SelLength());
             Press(a, Qt::Key_Delete);
         }},
    };
    for (auto [name, encoding] : {std::pair{"UTF-8", TextEncoding::Utf8}, std::pair{"Shift_JIS", TextEncoding::Cp932}})
        for (const char* lineEnd : {"\n", "\r\n"})
            for (const Row& row : rows)
                QTest::addRow("%s, %s %s", row.name, name, lineEnd[0] == '\n' ? "LF" : "CR LF")
                    << encoding << QString::fromLatin1(lineEnd) << row.edit;
}

void TestLongLines::editsAtASplit()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(Edit, edit);
    const QString text = u"top"_qs + lineEnd + LongLine(60) + lineEnd + u"end"_qs + lineEnd;
    const QByteArray bytes = EncodeDocument(LinedDocument(text), encoding).bytes;
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetDocument(DecodeDocument(bytes, encoding));
    QVERIFY(FirstSplit(area) > 0);
    QString model = text;
    const QString before = model;
    edit(area, model);
    QCOMPARE(area.Text(), model);
    VerifyPieces(area, kThreshold);
    QCOMPARE(EncodeDocument(area.Document(), encoding).bytes, EncodeDocument(LinedDocument(model), encoding).bytes);
    QVERIFY(area.CanUndo());
    area.Undo();
    QCOMPARE(area.Text(), before);
    QCOMPARE(EncodeDocument(area.Document(), encoding).bytes, bytes);
    area.Redo();
    QCOMPARE(area.Text(), model);
    VerifyPieces(area, kThreshold);
}

// Delete at the end of a line, or Backspace at the start of the next, joins
// a whole line to a piece of a long one: the joined block is split again in
// the key's own undo step, so one Undo gives back the break.
void TestLongLines::joiningALineToAPieceIsOneUndoStep()
{
    const QString shortLine = u"short line ab"_qs;  // whole at threshold 8, too long beside a piece
    for (const bool deleteKey : {true, false}) {
        const QString text = deleteKey ? shortLine + u"\n"_qs + LongLine(60) : LongLine(60) + u"\n"_qs + shortLine;
        TextArea area;
        area.SetSplitThreshold(kThreshold);
        area.SetText(text);
        QVERIFY(FirstSplit(area) > 0);
        const qsizetype at = deleteKey ? shortLine.size() : text.size() - shortLine.size();
        area.SetSelStart(at);
        Press(area, deleteKey ? Qt::Key_Delete : Qt::Key_Backspace);
        QString joined = text;
        joined.remove(deleteKey ? at : at - 1, 1);
        QCOMPARE(area.Text(), joined);
        VerifyPieces(area, kThreshold);
        area.Undo();
        QCOMPARE(area.Text(), text);
        VerifyPieces(area, kThreshold);
    }
}

void TestLongLines::aRunOfKeysIsOneUndoStep_data()
{
    QTest::addColumn<QString>("keys");  // < Backspace, > Delete, | the caret one to the left
    QTest::addColumn<int>("steps");     // Undo steps the keys make
    // At the fourth split of a 60-character line, threshold 8: twenty keys
    // grow the piece past twice the threshold or shrink it into its
    // neighbours, and split or join pieces on the way.
    QTest::newRow("typing") << u"abcdefghijかなabcdefghij"_qs << 1;
    QTest::newRow("Backspace") << u"<<<<<<<<<<<<<<<<<<<<"_qs << 1;
    QTest::newRow("Delete") << u">>>>>>>>>>>>>>>>>>>>"_qs << 1;
    QTest::newRow("typing, then Backspace") << u"abcdefghij<<<<<"_qs << 2;
    QTest::newRow("typing, on one to the left") << u"abcdefghij|klmnopqrst"_qs << 2;
}

// Keys of one run are one undo step with the splits and joins they cause,
// and the first Undo after them takes back what they typed or deleted.
void TestLongLines::aRunOfKeysIsOneUndoStep()
{
    QFETCH(QString, keys);
    QFETCH(int, steps);
    const QString text = u"top\n"_qs + LongLine(60) + u"\nend"_qs;
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(text);
    int split = FirstSplit(area);
    for (int i = 0; i < 3; ++i)
        split = area.document()->findBlock(split + 1).next().position() - 1;
    qsizetype at = area.ToDocumentPosition(split);
    area.SetSelStart(at);
    QString model = text;
    for (QChar key : keys) {
        if (key == u'<') {
            const qsizetype n = model[at - 1].isLowSurrogate() ? 2 : 1;
            model.remove(at -= n, n);
            Press(area, Qt::Key_Backspace);
        } else if (key == u'>') {
            model.remove(at, model[at].isHighSurrogate() ? 2 : 1);
            Press(area, Qt::Key_Delete);
        } else if (key == u'|') {
            area.SetSelStart(--at);
        } else {
            model.insert(at++, key);
            Type(area, QString(key));
        }
        QCOMPARE(area.SelStart(), at);
    }
    QCOMPARE(area.Text(), model);
    VerifyPieces(area, kThreshold);
    for (int i = 0; i < steps; ++i) {
        QVERIFY(area.CanUndo());
        area.Undo();
    }
    QCOMPARE(area.Text(), text);
    VerifyPieces(area, kThreshold);
    QVERIFY(!area.CanUndo());
    for (int i = 0; i < steps; ++i)
        area.Redo();
    QCOMPARE(area.Text(), model);
    VerifyPieces(area, kThreshold);
    QVERIFY(!area.CanRedo());
}

// A commit of an input method that makes a piece too long splits it within
// the commit's own undo step.
void TestLongLines::anInputMethodCommitIsOneUndoStep()
{
    const QString text = LongLine(60);
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(text);
    const qsizetype at = area.ToDocumentPosition(FirstSplit(area));
    area.SetSelStart(at);
    const int blocks = area.document()->blockCount();
    QInputMethodEvent commit;
    commit.setCommitString(u"日本語の文字列を確定"_qs);
    QApplication::sendEvent(&area, &commit);
    QVERIFY(area.document()->blockCount() > blocks);
    QCOMPARE(area.Text(), QString(text).insert(at, u"日本語の文字列を確定"_qs));
    VerifyPieces(area, kThreshold);
    area.Undo();
    QCOMPARE(area.Text(), text);
    QCOMPARE(area.document()->blockCount(), blocks);
    QVERIFY(!area.CanUndo());
}

void TestLongLines::keysMoveOverSplits()
{
    const QString line = LongLine(60);
    const QString text = u"ab\r\n"_qs + line + u"\r\ncd"_qs;
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(text);
    const int split = FirstSplit(area);
    const qsizetype at = area.ToDocumentPosition(split);
    // Right from two before the split passes four characters, one each
    // press, and Left comes back the same way.
    area.SetSelStart(at - 2);
    for (int i = 1; i <= 4; ++i) {
        Press(area, Qt::Key_Right);
        QCOMPARE(area.SelStart(), at - 2 + i);
    }
    for (int i = 1; i <= 4; ++i) {
        Press(area, Qt::Key_Left);
        QCOMPARE(area.SelStart(), at + 2 - i);
    }
    // Shift+Right over the split selects the characters on both sides.
    area.SetSelStart(at - 1);
    Press(area, Qt::Key_Right, Qt::ShiftModifier);
    Press(area, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(area.SelText(), text.mid(at - 1, 2));
    // Home and End go to the file's line, from any piece of it.
    area.SetSelStart(at + 20);
    Press(area, Qt::Key_End);
    QCOMPARE(area.SelStart(), 4 + line.size());
    Press(area, Qt::Key_Home);
    QCOMPARE(area.SelStart(), 4);
    Press(area, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(area.SelText(), line);
    // Down moves by pieces, as by wrapped rows.
    area.SetSelStart(4);
    Press(area, Qt::Key_Down);
    QCOMPARE(area.textCursor().blockNumber(), 2);
    QCOMPARE(area.LineAndColumn(area.textCursor().position()).first, 1);
}

void TestLongLines::undoTakesBackTheEditWithItsSplits()
{
    // Typing that makes a line long enough to split, and a paste that joins
    // pieces, are each taken back by one Undo, and their splits with them.
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(QString(16, u'a'));
    QVERIFY(!area.HasSplits());
    area.SetSelStart(16);
    Type(area, u"b"_qs);
    QVERIFY(area.HasSplits());
    QCOMPARE(area.Text(), QString(16, u'a') + u"b"_qs);
    area.Undo();
    QCOMPARE(area.Text(), QString(16, u'a'));
    QVERIFY(!area.HasSplits());
    QVERIFY(!area.CanUndo());
    area.Redo();
    QCOMPARE(area.Text(), QString(16, u'a') + u"b"_qs);
    QVERIFY(area.HasSplits());
    // Deleting back to a line of about one piece joins the pieces again.
    area.SetSelection(11, 6);
    Press(area, Qt::Key_Backspace);
    QCOMPARE(area.Text(), QString(11, u'a'));
    QVERIFY(!area.HasSplits());
    QCOMPARE(BlockLengths(area), QList<int>{11});
    area.Undo();
    QCOMPARE(area.Text(), QString(16, u'a') + u"b"_qs);
}

void TestLongLines::copyGivesTheFileText()
{
    const QString text = LongLine(60) + u"\nx"_qs;
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(text);
    area.SetSelection(3, 50);
    QCOMPARE(area.SelText(), text.mid(3, 50));
    area.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(3, 50));
}

void TestLongLines::unsplitTextFindsAcrossSplits()
{
    const QString text = u"x\r\n"_qs + LongLine(60);
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetText(text);
    const QString unsplit = area.UnsplitText();
    QCOMPARE(unsplit, ToLinedText(text));
    const int split = FirstSplit(area);
    const qsizetype at = area.ToDocumentPosition(split);
    const QString needle = text.mid(at - 2, 4);
    const qsizetype found = unsplit.indexOf(needle, area.ToUnsplitPosition(split) - 2);
    QCOMPARE(found, at - 3);  // the CR LF counts one there
    area.SetSelection(area.ToDocumentPosition(area.FromUnsplitPosition(found)), needle.size());
    QCOMPARE(area.SelText(), needle);
}

void TestLongLines::randomEditsWithUndoMatchAModel_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<TextEncoding>("encoding");
    // Seeds 1 to 200, and those beyond that once found faults.
    QList<quint32> seeds;
    for (quint32 seed = 1; seed <= 200; ++seed)
        seeds << seed;
    seeds << 326u << 475u << 2027u;
    for (quint32 seed : seeds) {
        QTest::addRow("UTF-8 seed %u", seed) << seed << TextEncoding::Utf8;
        QTest::addRow("Shift_JIS seed %u", seed) << seed << TextEncoding::Cp932;
    }
}

void TestLongLines::randomEditsWithUndoMatchAModel()
{
    QFETCH(quint32, seed);
    QFETCH(TextEncoding, encoding);
    QRandomGenerator random(seed);
    const QString start = u"<html>\n"_qs + LongLine(150, int(seed)) + u"\n</html>"_qs;
    const QByteArray bytes = EncodeDocument(LinedDocument(start), encoding).bytes;
    TextArea area;
    area.SetSplitThreshold(kThreshold);
    area.SetDocument(DecodeDocument(bytes, encoding));
    QString model = start;
    QStringList undo, redo;
    bool lastWasKey = false;
    auto boundary = [&](qsizetype p) {
        while (p > 0 && p < model.size() && (model[p].isLowSurrogate() || (model[p - 1] == u'\r' && model[p] == u'\n')))
            --p;
        return p;
    };
    for (int step = 0; step < 300; ++step) {
        const int op = random.bounded(10);
        if (op < 5) {
            // Replace a range with new text, at times long, at times with a break.
            const qsizetype from = boundary(random.bounded(model.size() + 1));
            const qsizetype to = boundary(qMin(model.size(), from + random.bounded(op < 2 ? 40 : 4)));
            QString inserted = LongLine(random.bounded(op == 0 ? 50 : 6), int(random.generate() % 100));
            if (random.bounded(8) == 0)
                inserted += u"\n"_qs;
            if (from == to && inserted.isEmpty())
                continue;  // no edit, no undo step
            undo << model;
            redo.clear();
            area.SetSelection(from, to - from);
            area.SetSelText(inserted);
            model.replace(from, to - from, inserted);
            lastWasKey = false;
        } else if (op < 7 && !lastWasKey) {
            // A key at a random place (consecutive keys would merge into one undo).
            const qsizetype at = boundary(random.bounded(model.size() + 1));
            if (at == area.SelStart())
                continue;  // typing on from an insertion is one undo step with it
            area.SetSelStart(at);
            undo << model;
            redo.clear();
            if (op == 5 && at > 0) {
                Press(area, Qt::Key_Backspace);
                const qsizetype previous = boundary(at - 1);
                model.remove(previous, at - previous);
            } else {
                Type(area, u"ま"_qs);
                model.insert(at, u"ま"_qs);
            }
            lastWasKey = true;
        } else if (op < 9 && !undo.isEmpty()) {
            area.Undo();
            redo << model;
            model = undo.takeLast();
            lastWasKey = false;
        } else if (!redo.isEmpty()) {
            area.Redo();
            undo << model;
            model = redo.takeLast();
            lastWasKey = false;
        }
        if (area.Text() != model)
            QFAIL(qPrintable(QStringLiteral("step %1, op %2").arg(step).arg(op)));
        VerifyPieces(area, kThreshold);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("pieces after step %1, op %2").arg(step).arg(op)));
    }
    VerifyPieces(area, kThreshold);
    const EncodedDocument saved = EncodeDocument(area.Document(), encoding);
    DocumentText expected = LinedDocument(model);
    expected.lineEnd = LineEnd::Lf;  // the file's style, whatever breaks are left
    QCOMPARE(saved.bytes, EncodeDocument(expected, encoding).bytes);
}

void TestLongLines::realThresholdSplitsAMegabyteLine()
{
    const QString line = LongLine(1 << 20);
    TextArea area;
    area.SetText(line + u"\r\n"_qs);
    const int pieces = area.document()->blockCount() - 1;
    QVERIFY(pieces >= line.size() / (2 * TextArea::kSplitThreshold));
    QVERIFY(pieces <= 2 * line.size() / TextArea::kSplitThreshold);
    VerifyPieces(area, TextArea::kSplitThreshold);
    QCOMPARE(area.Text(), line + u"\r\n"_qs);
    area.SetSelStart(0);
    Press(area, Qt::Key_End);
    QCOMPARE(area.SelStart(), line.size());
    QCOMPARE(area.LineAndColumn(area.textCursor().position()), std::pair(0, int(line.size())));
}

QTEST_MAIN(TestLongLines)
#include "tst_long_lines.moc"
