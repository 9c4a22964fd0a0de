// Printing the source text and previewing the page in the browser.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "platform/qt_platform.h"
#include "editor/editor_font.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Waits for the program to end and returns its standard output as UTF-8. An empty string stands
// for failure as well as for no output, so a caller that needs the text has to check for it.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, so a missing tool and
    // one running past 60 seconds both end here.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Builds the answer for the print dialog: a callback that turns the given printer into a PDF
// writer. The path is captured by value, so the callback may run after the caller's string is
// gone.
std::function<void(QPrinter&)> ToPdf(const QString& path)
{
    return [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    };
}

// Line wraps and page breaks add whitespace to the extracted text, and \s matches the form feed
// too. With all of it removed, printed and source text can be compared character by character.
QString WithoutSpace(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

}  // namespace

// Receives the files the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, "open", so it has to stay a slot with a single QUrl
    // parameter.
    void open(const QUrl& url) { urls << url; }
};

class PrintPreviewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first to fill a table, then runs the test of the same
    // name once per row.
    void printsEveryLineInOrder_data();
    void printsEveryLineInOrder();
    void printsInTheTextAreasFaceButNotItsColour();
    void cancelledPrintPrintsNothing();
    void printErrorIsReported();
    void previewWithoutAFile();
    void previewSavesThenOpensTheFile_data();
    void previewSavesThenOpensTheFile();
    void previewAfterNewShowsNothing();
    void previewStopsWhenTheSaveFails();
    void desktopOpensAFileUrl();
};

// A long document with lines wider than the page: wrapped and broken into
// pages, every character is printed once, in order, and nothing else. (The
// face is a Latin one: for the CJK faces the PDF writer maps some glyphs
// back to look-alike code points, which would hide what is tested here.)
void PrintPreviewTest::printsEveryLineInOrder_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("CR LF document") << QStringLiteral("\r\n");
    QTest::newRow("LF document") << QStringLiteral("\n");
}

void PrintPreviewTest::printsEveryLineInOrder()
{
    QFETCH(QString, lineBreak);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QStringList lines;
    for (int i = 0; i < 300; ++i) {
        // The number is padded to three digits, as in "<P>007:", so a lost or misplaced line shows
        // up in the comparison.
        QString line = QStringLiteral("<P>%1:").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 7 == 0)
            line += QStringLiteral("long_line_%1_").arg(i).repeated(30) + QStringLiteral("end%1").arg(i);
        if (i % 50 == 49)
            line.clear();  // blank lines take their place too
        lines << line;
    }
    const QString text = lines.join(lineBreak);

    EditorFixture f;
    f.Start();
    f.SetDocument(text);
    // Shows that CR LF counts as one break: taken as two, it would give more than 300 blocks.
    QCOMPARE(f.text1().document()->blockCount(), 300);
    f.text1().setFont(EditorFont(QStringLiteral("DejaVu Sans"), 11));
    // The answer has to be in place before the command is triggered, because the dialog is asked
    // for while the command runs.
    f.platform.AnswerPrint(ToPdf(pdf));
    f.Trigger(QStringLiteral("印刷"));
    QVERIFY(f.platform.messages.isEmpty());
    QCOMPARE(f.platform.dialogFlags.last(), 0);
    QVERIFY(PaletteVisible(f.editor()));

    const QString printed = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(!printed.isEmpty(), "pdftotext could not read the printed file");
    // This proves the characters and their order but not the layout, since line breaks and blank
    // lines are gone from both sides.
    QCOMPARE(WithoutSpace(printed), WithoutSpace(text));
    // pdftotext ends a page with a form feed, so counting them counts the pages. The lower bound
    // makes sure the document really was split.
    const int pages = printed.count(QChar(u'\f'));
    QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
    // Wrapped lines stay within the page: no text line of the output holds a
    // whole long source line.
    QVERIFY(!printed.contains(QStringLiteral("long_line_0_").repeated(30)));
}

void PrintPreviewTest::printsInTheTextAreasFaceButNotItsColour()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bold.pdf"));
    EditorFixture f;
    f.Start();
    // The solid blocks of the second line leave large filled areas, which stay dark even in the
    // coarse image made below.
    f.SetDocument(QStringLiteral("<B>太字の行</B>\r\n■■■■■■■■"));
    QFont font = EditorFont(QStringLiteral("Noto Sans CJK JP"), 28);
    font.setBold(true);
    f.text1().setFont(font);
    // Pure red is far from the black or grey expected on paper, so a colour carried over to the
    // printer is easy to count.
    f.text1().SetForeColor(QColor(255, 0, 0));
    f.platform.AnswerPrint(ToPdf(pdf));
    f.Trigger(QStringLiteral("印刷"));

    // pdffonts lists the names of the fonts in the PDF, and the bold face has "Bold" in its name.
    // If the tool fails, the empty text fails the check as well.
    const QString fonts = Run(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.contains(QStringLiteral("Bold")), qPrintable(fonts));
    const QString png = dir.filePath(QStringLiteral("page"));
    // The result is ignored because pdftoppm writes to a file and prints nothing on success
    // either. With -singlefile it adds ".png" to the given name, and a failure shows as a null
    // image.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png});
    QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    int dark = 0, red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            dark += c.lightness() < 100;
            // Grey has equal red and green and does not count. Pure red differs by 255, and an
            // edge blended half with white, about 255 against 128, still counts.
            red += c.red() > c.green() + 80;
        }
    // Without this an empty page would pass the colour check.
    QVERIFY(dark > 0);
    QCOMPARE(red, 0);
}

// Cancels twice, first with the palette shown and then with it switched off, because printing has
// to leave the palette as it found it in both cases.
void PrintPreviewTest::cancelledPrintPrintsNothing()
{
    EditorFixture f;
    f.Start();
    f.platform.CancelPrint();
    f.ClickPalette(QStringLiteral("mprint"));
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(PaletteVisible(f.editor()));

    // Switched off, the palette stays away.
    f.Trigger(QStringLiteral("ツールボックス"));
    f.platform.CancelPrint();
    f.ClickToolbar(QStringLiteral("mprint"));
    QVERIFY(!PaletteVisible(f.editor()));
}

void PrintPreviewTest::printErrorIsReported()
{
    QTemporaryDir dir;
    EditorFixture f;
    f.Start();
    // The folder "no folder" does not exist inside the temporary one, so the PDF cannot be created
    // and printing fails.
    f.platform.AnswerPrint(ToPdf(dir.filePath(QStringLiteral("no folder/out.pdf"))));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("印刷"));
    QCOMPARE(f.platform.messages.size(), 1);
    const auto message = f.platform.messages.last();
    QCOMPARE(message.text, QStringLiteral("印刷できませんでした。\r\nプリンターを使えません。"));
    QCOMPARE(message.title, QStringLiteral("印刷"));
    QCOMPARE(message.icon, MessageIcon::Critical);
    QVERIFY(PaletteVisible(f.editor()));
}

void PrintPreviewTest::previewWithoutAFile()
{
    EditorFixture f;
    f.Start();
    // Hidden beforehand, so that the last check can tell a palette left alone from one that the
    // command shows again.
    HidePalette(f.editor());
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("ブラウザでプレビュー"));
    QCOMPARE(f.platform.messages.size(), 1);
    const auto message = f.platform.messages.last();
    QCOMPARE(message.text, QStringLiteral("保存してください"));
    QVERIFY(message.title.isEmpty());
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QCOMPARE(message.icon, MessageIcon::None);
    QVERIFY(f.platform.openedFiles.isEmpty());
    QVERIFY(!PaletteVisible(f.editor()));  // not touched
}

void PrintPreviewTest::previewSavesThenOpensTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // The new text goes in front of the old, and the line breaks keep the style of the file: an LF
    // file is not turned into CR LF.
    QTest::newRow("CR LF file") << QByteArray("<P>old\r\n") << QByteArray("<H1>new</H1><P>old\r\n");
    QTest::newRow("LF file") << QByteArray("<P>old\n<P>two\n") << QByteArray("<H1>new</H1><P>old\n<P>two\n");
}

void PrintPreviewTest::previewSavesThenOpensTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, file);
    EditorFixture f;
    f.Start(path);
    f.text1().SetSelText(QStringLiteral("<H1>new</H1>"));
    // The document must count as changed here, or the later check for 0 would not show that the
    // preview saved it.
    QCOMPARE(f.state().Modified, 1);
    f.ClickPalette(QStringLiteral("www"));
    QVERIFY(f.platform.messages.isEmpty());
    QCOMPARE(ReadBytes(path), saved);
    QCOMPARE(f.state().Modified, 0);
    // Comparing the whole list also proves that the file was opened once and not twice.
    QCOMPARE(f.platform.openedFiles, QStringList{path});
    QVERIFY(!PaletteVisible(f.editor()));

    // A click into the text area brings the palette back.
    emit f.text1().clicked();
    QVERIFY(PaletteVisible(f.editor()));
}

// After New the page on screen has no file: the previous file is not shown
// in its place, and nothing is written.
void PrintPreviewTest::previewAfterNewShowsNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, "<P>previous\r\n");
    EditorFixture f;
    f.Start(path);
    f.ClickToolbar(QStringLiteral("new"));
    f.text1().SetSelText(QStringLiteral("<P>unsaved"));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.ClickToolbar(QStringLiteral("www"));
    // A single message means that New asked nothing about the unchanged page; the one message
    // comes from the preview.
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages.last().text, QStringLiteral("保存してください"));
    QVERIFY(f.platform.openedFiles.isEmpty());
    QCOMPARE(ReadBytes(path), QByteArray("<P>previous\r\n"));
    QCOMPARE(f.state().Modified, 1);
}

// A preview needs the saved page: when the save is declined or fails, the
// browser is not started on the old file.
void PrintPreviewTest::previewStopsWhenTheSaveFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    WriteBytes(path, "<P>ascii\r\n");
    EditorFixture f;
    f.Start(path);
    // This character makes the save ask whether to use UTF-8 instead, and the No prepared below
    // declines that.
    f.text1().SetSelText(QStringLiteral("♨"));
    f.platform.AnswerMessage(MessageAnswer::No);
    f.Trigger(QStringLiteral("ブラウザでプレビュー"));
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages.last().text.endsWith(QStringLiteral("UTF-8 で保存しますか？")));
    QVERIFY(f.platform.openedFiles.isEmpty());
    QCOMPARE(ReadBytes(path), QByteArray("<P>ascii\r\n"));
    // The edit is still pending after the declined save, so the text is not taken for saved.
    QCOMPARE(f.state().Modified, 1);
}

// The desktop is handed a file URL, not a command line, and the call returns
// at once.
void PrintPreviewTest::desktopOpensAFileUrl()
{
    UrlCatcher catcher;
    // The handler takes over the file scheme for the whole process, so no real program starts and
    // the file need not exist.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QtPlatform platform;
    // The space, the ampersand and the Japanese letters would be split or altered if the path were
    // not encoded properly on the way to a URL.
    const QString path = QStringLiteral("/tmp/a folder/ぽむろ & page.htm");
    QVERIFY(platform.OpenWithDefaultProgram(path));
    // The handler refers to the catcher on the stack, so it is removed before that object goes
    // away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY(catcher.urls.first().isLocalFile());
    QCOMPARE(catcher.urls.first().toLocalFile(), path);
}

// The Q_OBJECT classes are defined in this .cpp file, so the moc output has to be included after
// them.
QTEST_MAIN(PrintPreviewTest)
#include "tst_print_preview.moc"
