// Line ends and the other per-place marks through the user's entry points:
// a file opened, edited around a mark with the keyboard, and saved keeps every
// mark that was not deleted; Enter, the Enter keys' tags, palette tags, paste
// and replace-all write new breaks in the document's style.
#include "editor_fixture.h"
#include "editor/text_area.h"
#include "search/replace_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Types text as key presses that carry it, as a keyboard layout or an input
// method's direct keys deliver characters that have no key of their own.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

}  // namespace

class TestLineEnds : public QObject {
    Q_OBJECT
private slots:
    void editsAroundMarks_data();
    void editsAroundMarks();
    void commandsWriteTheStyle_data();
    void commandsWriteTheStyle();
};

void TestLineEnds::editsAroundMarks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("caret");        // document position
    QTest::addColumn<QString>("edit");     // typed text, or a key name
    QTest::addColumn<QByteArray>("saved");

    const QByteArray crLfWithLf("a\r\nb\nc\r\n");  // the LF stands after b, at 4
    QTest::newRow("CR LF file: typing before the LF") << crLfWithLf << 4 << "X" << QByteArray("a\r\nbX\nc\r\n");
    QTest::newRow("CR LF file: typing after the LF") << crLfWithLf << 5 << "X" << QByteArray("a\r\nb\nXc\r\n");
    QTest::newRow("CR LF file: Enter before the LF") << crLfWithLf << 4 << "Enter" << QByteArray("a\r\nb\r\n\nc\r\n");
    QTest::newRow("CR LF file: deleting the LF") << crLfWithLf << 4 << "Delete" << QByteArray("a\r\nbc\r\n");
    QTest::newRow("CR LF file: deleting the LF, then undo") << crLfWithLf << 4 << "Delete+Undo" << crLfWithLf;
    QTest::newRow("CR LF file: deleting the line before") << crLfWithLf << 3 << "Backspace" << QByteArray("ab\nc\r\n");
    // Replace-all changes the occurrences only; the marks between them stay.
    QTest::newRow("CR LF file: replace-all around the LF") << crLfWithLf << 0 << "Replace b c" << QByteArray("a\r\nc\nc\r\n");

    const QByteArray lfWithCrLf("a\nb\r\nc\n");  // the CR LF stands after b, at 3
    QTest::newRow("LF file: typing after the CR LF") << lfWithCrLf << 5 << "X" << QByteArray("a\nb\r\nXc\n");
    QTest::newRow("LF file: Enter before the CR LF") << lfWithCrLf << 3 << "Enter" << QByteArray("a\nb\n\r\nc\n");
    QTest::newRow("LF file: deleting the CR LF") << lfWithCrLf << 3 << "Delete" << QByteArray("a\nbc\n");
    QTest::newRow("LF file: deleting the CR LF, then undo") << lfWithCrLf << 3 << "Delete+Undo" << lfWithCrLf;

    // ≒ as JIS, as NEC row 13, as JIS again: JIS is the document's spelling
    // and the NEC code a mark, which typed text does not take.
    const QByteArray twins("\x81\xE0\x87\x90\x81\xE0\r\n");
    QTest::newRow("twins: typing the character after the NEC code")
        << twins << 2 << "≒" << QByteArray("\x81\xE0\x87\x90\x81\xE0\x81\xE0\r\n");
    QTest::newRow("twins: typing the character before the NEC code")
        << twins << 1 << "≒" << QByteArray("\x81\xE0\x81\xE0\x87\x90\x81\xE0\r\n");
    QTest::newRow("twins: deleting the NEC code") << twins << 1 << "Delete" << QByteArray("\x81\xE0\x81\xE0\r\n");
    QTest::newRow("twins: deleting the NEC code, then undo") << twins << 1 << "Delete+Undo" << twins;
    QTest::newRow("twins: deleting the last") << twins << 3 << "Backspace" << QByteArray("\x81\xE0\x87\x90\r\n");
    // A file that spells ≒ mostly with the NEC code: new text takes its spelling.
    const QByteArray necTwins("\x87\x90\x81\xE0\x87\x90\r\n");
    QTest::newRow("twins: typing in a file that prefers the NEC code")
        << necTwins << 0 << "≒" << QByteArray("\x87\x90\x87\x90\x81\xE0\x87\x90\r\n");
    QTest::newRow("twins: deleting the JIS code there, then undo") << necTwins << 1 << "Delete+Undo" << necTwins;
    QTest::newRow("twins: replace-all between NEC codes")
        << QByteArray("\x87\x90" "a\x87\x90\r\n") << 0 << "Replace a bc" << QByteArray("\x87\x90" "bc\x87\x90\r\n");

    const QByteArray paragraph("a\xE2\x80\xA9" "b\n");  // a literal U+2029 after a, in an LF file
    QTest::newRow("U+2029: typing after it") << paragraph << 2 << "X" << QByteArray("a\xE2\x80\xA9" "Xb\n");
    QTest::newRow("U+2029: Enter before it") << paragraph << 1 << "Enter" << QByteArray("a\n\xE2\x80\xA9" "b\n");
    QTest::newRow("U+2029: deleting it") << paragraph << 1 << "Delete" << QByteArray("ab\n");
    QTest::newRow("U+2029: deleting it, then undo") << paragraph << 1 << "Delete+Undo" << paragraph;
    QTest::newRow("U+2029: replace-all after it") << paragraph << 0 << "Replace b Y" << QByteArray("a\xE2\x80\xA9" "Y\n");
}

void TestLineEnds::editsAroundMarks()
{
    QFETCH(QByteArray, file);
    QFETCH(int, caret);
    QFETCH(QString, edit);
    QFETCH(QByteArray, saved);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QVERIFY(WriteFile(path, file));
    EditorFixture f;
    f.Start();
    f.platform.AnswerOpenFile(path);
    QVERIFY(f.Trigger(QStringLiteral("開く")));
    TextArea& text1 = f.text1();
    text1.SetSelStart(caret);
    if (edit == u"Enter") {
        QTest::keyClick(&text1, Qt::Key_Return);
    } else if (edit == u"Delete" || edit == u"Delete+Undo") {
        QTest::keyClick(&text1, Qt::Key_Delete);
        if (edit == u"Delete+Undo")
            QVERIFY(f.Trigger(QStringLiteral("元に戻す")));
    } else if (edit == u"Backspace") {
        QTest::keyClick(&text1, Qt::Key_Backspace);
    } else if (edit.startsWith(u"Replace ")) {
        const QStringList words = edit.split(u' ');
        QVERIFY(f.Trigger(QStringLiteral("置換")));
        ReplaceDialog* dialog = f.editor().form9.data();
        QVERIFY(dialog);
        dialog->Text1().setText(words[1]);
        dialog->Text2().setText(words[2]);
        f.platform.AnswerMessage(MessageAnswer::Ok);
        dialog->Command1().click();
    } else {
        Type(&text1, edit);
    }
    QVERIFY(f.ClickToolbar(QStringLiteral("uwagaki")));
    QCOMPARE(ReadFile(path), saved);
}

void TestLineEnds::commandsWriteTheStyle_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("crLfResult");  // in "x\r\nab" with the caret after a
    QTest::addColumn<QString>("lfResult");    // in "x\nab" with the caret after a

    QTest::newRow("Enter") << "Enter" << "x\r\na\r\nb" << "x\na\nb";
    QTest::newRow("Ctrl+Enter") << "Ctrl+Enter" << "x\r\na<BR>\r\nb" << "x\na<BR>\nb";
    QTest::newRow("Alt+Enter") << "Alt+Enter" << "x\r\na<P>\r\nb" << "x\na<P>\nb";
    QTest::newRow("palette tag with a break") << "palette p" << "x\r\na<P>\r\nb" << "x\na<P>\nb";
    QTest::newRow("paste") << "paste" << "x\r\na1\r\n2\r\n3\r\nb" << "x\na1\n2\n3\nb";
}

void TestLineEnds::commandsWriteTheStyle()
{
    QFETCH(QString, how);
    QFETCH(QString, crLfResult);
    QFETCH(QString, lfResult);

    for (const bool lf : {false, true}) {
        EditorFixture f;
        f.Start();
        f.SetDocument(lf ? u"x\nab"_qs : u"x\r\nab"_qs, lf ? 3 : 4);
        QCOMPARE(f.text1().DocumentLineEnd(), lf ? LineEnd::Lf : LineEnd::CrLf);
        if (how == u"Enter") {
            QTest::keyClick(&f.text1(), Qt::Key_Return);
        } else if (how == u"Ctrl+Enter") {
            QTest::keyClick(&f.text1(), Qt::Key_Return, Qt::ControlModifier);
        } else if (how == u"Alt+Enter") {
            QTest::keyClick(&f.text1(), Qt::Key_Return, Qt::AltModifier);
        } else if (how == u"palette p") {
            QVERIFY(f.ClickPalette(QStringLiteral("p")));
        } else {
            f.platform.clipboard = QStringLiteral("1\r\n2\n3\r");
            QVERIFY(f.Trigger(QStringLiteral("貼り付け")));
        }
        const QString expected = lf ? lfResult : crLfResult;
        QCOMPARE(f.text1().Text(), expected);
        QCOMPARE(f.text1().TextLength(), expected.size());
    }
}

QTEST_MAIN(TestLineEnds)
#include "tst_line_ends.moc"
