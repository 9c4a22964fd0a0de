// The templates of new documents: the HTML5 one at a fresh start and on New,
// in each new-document encoding and line-end style, saved byte for byte with
// no question about its charset; the classic one as before.
#include "editor_fixture.h"
#include "editor/text_area.h"
#include "file_bytes.h"
#include "shell/main_window.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The template as it must be written, with its charset and break.
QByteArray Html5Bytes(const QByteArray& charset, const QByteArray& lineBreak)
{
    const QByteArray lines[] = {
        "<!DOCTYPE html>",
        "<html lang=\"ja\">",
        "<head>",
        "<meta charset=\"" + charset + "\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<title></title>",
        "</head>",
        "<body>",
        "",
        "</body>",
        "</html>",
    };
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + lineBreak;
    return text;
}

// ASCII text in UTF-16 of the byte order, after its mark.
QByteArray Utf16(const QByteArray& ascii, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const char c : ascii)
        bytes += littleEndian ? QByteArray(1, c) + '\0' : '\0' + QByteArray(1, c);
    return bytes;
}

const QString kClassic = QStringLiteral("<HTML>\r\n<HEAD>\r\n\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n");

}  // namespace

class TestNewTemplate : public QObject {
    Q_OBJECT
private slots:
    void freshStartSavedByteForByte_data();
    void freshStartSavedByteForByte();
    void newDocumentFollowsTheMenu();
    void classicIsTheDefault();
    void startupFileKeepsItsText();
};

void TestNewTemplate::freshStartSavedByteForByte_data()
{
    QTest::addColumn<QString>("encoding");  // the [new] Encoding setting
    QTest::addColumn<QString>("lineEnd");   // the [new] LineEnd setting
    QTest::addColumn<QByteArray>("bytes");

    // Two written out in full, byte by byte.
    QTest::newRow("Shift_JIS, CR LF")
        << "Shift_JIS"
        << "CRLF"
        << QByteArray(
               "<!DOCTYPE html>\r\n<html lang=\"ja\">\r\n<head>\r\n<meta charset=\"Shift_JIS\">\r\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
               "<title></title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
    QTest::newRow("UTF-8, LF") << "UTF-8"
                               << "LF"
                               << QByteArray(
                                      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n"
                                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                      "<title></title>\n</head>\n<body>\n\n</body>\n</html>\n");
    struct Row {
        const char* label;
        const char* charset;
        int form;  // 0 ASCII as it is, 1 after the UTF-8 mark, 2 UTF-16LE, 3 UTF-16BE
    };
    const Row rows[] = {
        {"Shift_JIS", "Shift_JIS", 0},       {"EUC-JP", "EUC-JP", 0},
        {"ISO-2022-JP", "ISO-2022-JP", 0},   {"UTF-8", "UTF-8", 0},
        {"UTF-8 (BOM付き)", "UTF-8", 1},     {"UTF-16LE (BOM付き)", "UTF-16", 2},
        {"UTF-16BE (BOM付き)", "UTF-16", 3},
    };
    for (const Row& row : rows) {
        for (const char* lineEnd : {"CRLF", "LF"}) {
            const QByteArray ascii = Html5Bytes(row.charset, qstrcmp(lineEnd, "LF") == 0 ? "\n" : "\r\n");
            const QByteArray bytes = row.form == 1   ? "\xEF\xBB\xBF" + ascii
                                     : row.form >= 2 ? Utf16(ascii, row.form == 2)
                                                     : ascii;
            QTest::addRow("%s, %s (encoded)", row.label, lineEnd) << QString::fromUtf8(row.label) << lineEnd << bytes;
        }
    }
}

void TestNewTemplate::freshStartSavedByteForByte()
{
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(QByteArray, bytes);
    EditorFixture f;
    f.platform.settings.insert("new/Template", "html5");
    f.platform.settings.insert("new/Encoding", encoding);
    f.platform.settings.insert("new/LineEnd", lineEnd);
    f.Start();
    QVERIFY(f.form1().IsMenuTicked("HTML5 のひな形"));
    QVERIFY(!f.form1().IsMenuTicked("従来のひな形"));
    QVERIFY(!f.state().Modified);
    QVERIFY(!f.text1().CanUndo());
    // The caret on the body's empty line.
    const QString text = f.text1().Text();
    const QString breakText = lineEnd == "LF" ? "\n" : "\r\n";
    QCOMPARE(f.text1().SelStart(), text.indexOf("<body>" + breakText) + 6 + breakText.size());
    QVERIFY(text.mid(f.text1().SelStart()).startsWith(breakText + "</body>"));

    QTemporaryDir dir;
    const QString path = dir.filePath("new.html");
    // A question about the declared charset would be unscripted and fail.
    f.platform.AnswerSaveFile(path);
    QVERIFY(f.Trigger("保存"));
    QCOMPARE(ReadBytes(path), bytes);
    QVERIFY(f.platform.AllAnswered());
    QVERIFY(f.platform.messages.isEmpty());
}

void TestNewTemplate::newDocumentFollowsTheMenu()
{
    EditorFixture f;
    f.Start();
    QVERIFY(f.Trigger("新規文字コードEUC-JP"));
    QVERIFY(f.Trigger("新規改行コードLF"));
    QVERIFY(f.Trigger("HTML5 のひな形"));
    QCOMPARE(f.platform.settings.value("new/Template"), QStringLiteral("html5"));
    QVERIFY(f.form1().IsMenuTicked("HTML5 のひな形"));
    QVERIFY(!f.form1().IsMenuTicked("従来のひな形"));
    QVERIFY(f.Trigger("新作"));
    QCOMPARE(f.text1().Text().toLatin1() + "\n", Html5Bytes("EUC-JP", "\n"));
    QCOMPARE(f.text1().SelStart(), Html5Bytes("EUC-JP", "\n").indexOf("<body>\n") + 7);
    QVERIFY(!f.state().Modified);
    QCOMPARE(f.state().DocumentLineEnd, LineEnd::Lf);

    // Back to the classic choice: New gives an empty document, as it always did.
    QVERIFY(f.Trigger("従来のひな形"));
    QCOMPARE(f.platform.settings.value("new/Template"), QStringLiteral("classic"));
    QVERIFY(f.Trigger("新作"));
    QCOMPARE(f.text1().Text(), QString());
}

void TestNewTemplate::classicIsTheDefault()
{
    EditorFixture f;
    f.platform.settings.insert("new/Template", "html4");  // unknown: the default
    f.Start();
    QVERIFY(f.form1().IsMenuTicked("従来のひな形"));
    QCOMPARE(f.text1().Text(), kClassic);
    QCOMPARE(f.text1().SelStart(), 0);
}

void TestNewTemplate::startupFileKeepsItsText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    WriteBytes(path, "<p>own</p>\r\n");
    EditorFixture f;
    f.platform.settings.insert("new/Template", "html5");
    f.Start(path);
    QCOMPARE(f.text1().Text(), QStringLiteral("<p>own</p>"));
}

QTEST_MAIN(TestNewTemplate)
#include "tst_new_template.moc"
