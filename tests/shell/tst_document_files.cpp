// Documents on disk as the user meets them through the File menu, the
// toolbar, drops and the closing of the main window: what is read and
// written, which file the document belongs to, and the questions asked
// before a modified document would be replaced.
#include "dialogs/font_dialog.h"
#include "editor_fixture.h"
#include "file_bytes.h"
#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "search/replace_dialog.h"
#include "shell/about_dialog.h"
#include "shell/document_files.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

// Runs the whole editor against real files in a temporary folder, with every file dialog and
// message box answered from a script. A test writes its files, starts an EditorFixture, queues
// answers on f.platform and only then triggers the menu, toolbar or palette, because the action
// uses the answers while it runs. It then compares the bytes on disk, the text and the shared
// state. CurrentFile follows the path chosen last, while SavedPath is the target of overwrite
// save, and several tests check where the two part. The declaration here lets LineEnd be a column
// of a data table.
Q_DECLARE_METATYPE(LineEnd)

namespace {

// New, Exit and the close box ask with this text and offer Cancel; Open and drops ask with the
// shorter one below. The tests compare the exact text, so the two must not be merged.
const QString kSaveQuestion = QStringLiteral("このファイルは変更されています\r\n保存しますか");
const QString kOpenQuestion = QStringLiteral("保存しますか？");

// The root comes from the environment. With the variable unset the path starts at /shell/fixtures,
// so the tests that read fixtures need it set by whoever runs them.
QString Fixture(const QString& name)
{
    return qEnvironmentVariable("POMURO_TEST_FIXTURES") + QStringLiteral("/shell/fixtures/") + name;
}

// Types into the document the way the user does: the text changes and the
// document becomes modified.
void Type(EditorFixture& f, const QString& text)
{
    // The empty selection at position 0 makes the next call insert at the start instead of
    // replacing text: typing "edited " into "old" gives "edited old". Expected texts in the tests
    // rely on this.
    f.text1().SetSelection(0, 0);
    f.text1().SetSelText(text);
    QCOMPARE(f.state().Modified, 1);
}

// Sends the drag and the drop straight to the viewport, then lets the event loop run so that the
// postponed opening takes place before this returns. Answers to its questions must therefore be
// queued before the call. A failed check in here leaves only this helper, not the calling test.
void Drop(EditorFixture& f, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    // The events keep only a pointer to this object, so it has to outlive both sendEvent calls.
    QMimeData data;
    data.setUrls(urls);
    // As a drag arrives: entering makes the text area the drop target.
    const qsizetype asked = f.platform.messages.size();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.text1().viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.text1().viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // Nothing is asked inside the drop; the file is taken once it has ended.
    QCOMPARE(f.platform.messages.size(), asked);
    // Runs the work that was put off until the drop had ended; without it the caller would look at
    // the document before the file was taken.
    QCoreApplication::processEvents();
}

}  // namespace

class DocumentFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row, not just once per function. Each row thus starts
    // in an empty folder, and replacing the pointer deletes the previous folder with all its
    // files.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void readingAndWritingRules_data();
    void readingAndWritingRules();
    void encodingsRoundTrip_data();
    void encodingsRoundTrip();
    void characterTheEncodingCannotHoldAsksForUtf8();
    void openOfferedTheFileChosenLast();
    void openFailuresLeaveTheDocument();
    void saveAsMovesTheDocumentAndShowsThePalette();
    void saveAsProposesTheDocumentsOwnFile_data();
    void saveAsProposesTheDocumentsOwnFile();
    void overwriteSave();
    void newDocumentKeepsCurrentFile();
    void prompts_data();
    void prompts();
    void exitClosesThePaletteAndDialogs();
    void drops_data();
    void drops();

private:
    // Only builds the path and creates nothing, which is why tests also use it for files and
    // folders that must not exist.
    QString Path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

// Each row gives the bytes on disk, the text shown, the line-end style detected and the bytes
// after an overwrite save. The text lacks the final break, which the save puts back. The style is
// the more frequent of CR LF and LF, and CR LF when the file has neither.
void DocumentFilesTest::readingAndWritingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QByteArray>("saved");

    const LineEnd crLf = LineEnd::CrLf, lf = LineEnd::Lf;
    // For files that must come back byte for byte: the input also serves as the expected output.
    // Rows where saving changes the bytes are written out in full instead.
    auto same = [](const char* name, const QByteArray& file, const QString& text, LineEnd lineEnd) {
        QTest::newRow(name) << file << text << lineEnd << file;
    };
    QTest::newRow("empty file") << QByteArray() << QString() << crLf << QByteArray("\r\n");
    same("CR LF only", "<P>a\r\n<P>b\r\n", u"<P>a\r\n<P>b"_qs, crLf);
    same("LF only", "<P>a\n<P>b\n", u"<P>a\n<P>b"_qs, lf);
    same("mixed, mostly CR LF", "a\r\nb\nc\r\n", u"a\r\nb\nc"_qs, crLf);
    same("mixed, mostly LF", "a\nb\r\nc\n\n", u"a\nb\r\nc\n"_qs, lf);
    // Two LF against one CR LF make this an LF document, yet the file still ends in CR LF after
    // saving. The final break is thus remembered apart from the style; writing it in the style
    // would change the file.
    same("final break of the other style", "a\nb\nc\r\n", u"a\nb\nc"_qs, lf);
    // chopped(2) takes off the final CR LF, leaving two LF as the text.
    same("only breaks", "\n\n\r\n", u"\n\n\r\n"_qs.chopped(2), lf);
    QTest::newRow("no final break gains one in the style")
        << QByteArray("a\r\nb") << u"a\r\nb"_qs << crLf << QByteArray("a\r\nb\r\n");
    QTest::newRow("no final break in an LF file")
        << QByteArray("a\nb\nc") << u"a\nb\nc"_qs << lf << QByteArray("a\nb\nc\n");
    same("two final breaks keep one", "a\r\n\r\n", u"a\r\n"_qs, crLf);
    // A lone CR does not count towards the style. With no other break the style falls back to CR
    // LF, so both CRs are written as CR LF; in the next row two LF decide, and the CR becomes LF.
    QTest::newRow("lone CRs take the style") << QByteArray("a\rb\r") << u"a\r\nb"_qs << crLf
                                             << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CRs in an LF file") << QByteArray("a\rb\nc\n") << u"a\nb\nc"_qs << lf
                                            << QByteArray("a\nb\nc\n");
    // Two different byte pairs decode to the same character, so the text alone cannot tell them
    // apart. The save must still restore the spelling each one had in the file.
    same("Shift_JIS twins spelled both ways", "\x87\x90\x81\xE0\r\n\xFA\x4A\x87\x54\r\n", u"≒≒\r\nⅠⅠ"_qs, crLf);
    // The byte 0x84 cannot be decoded here and is held in the text as the lone surrogate 0xDC00 +
    // 0x84 = 0xDC84. The pair after it must still decode as a character of its own, and saving
    // turns the surrogate back into the single byte.
    same("Shift_JIS held byte before a twin", "\x84\xFA\x4E\n", QString(QChar(0xDC84)) + u"Ⅴ"_qs, lf);
    // The literal is split before "b" and "c" because a hex escape takes in every hex digit that
    // follows. The two separators stay in the text and do not count as line breaks, so the single
    // LF decides the style.
    same("UTF-8 with U+2028 and U+2029 inside lines", "\xE3\x81\x82\xE2\x80\xA8" "b\xE2\x80\xA9" "c\n",
         u"あ\u2028b\u2029c"_qs, lf);
    // The length is given because the data holds zero bytes; without it the array would end after
    // the third byte. Six units of two bytes make 12, the byte-order mark included, which is
    // missing from the text but present again after saving.
    same("UTF-16 with U+2028 and U+2029", QByteArray("\xFF\xFE" "a\0\x28\x20" "b\0\x29\x20\n\0", 12),
         u"a\u2028b\u2029"_qs, lf);
}

// Open reads the file as DecodeDocument reads its bytes; overwrite save writes
// it back as EncodeDocument spells it, without a dialog, to the file that was
// opened.
void DocumentFilesTest::readingAndWritingRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QByteArray, saved);
    const QString path = Path(QStringLiteral("page.txt"));
    WriteBytes(path, file);

    EditorFixture f;
    f.Start();
    f.platform.AnswerOpenFile(path);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(f.text1().Text(), text);
    QCOMPARE(f.state().DocumentLineEnd, lineEnd);
    QCOMPARE(f.state().CurrentFile, path);
    QCOMPARE(f.state().SavedPath, path);
    QCOMPARE(f.state().Modified, 0);
    // Loading must not be an undo step, or one undo would empty the document just opened.
    QVERIFY(!f.text1().CanUndo());
    QVERIFY(PaletteVisible(f.editor()));

    // The document is unmodified at this point, so this also shows that overwrite save writes
    // regardless of Modified. The rows that gain a final break depend on that.
    f.ClickToolbar(QStringLiteral("uwagaki"));
    QCOMPARE(ReadBytes(path), saved);
    QVERIFY(f.platform.messages.isEmpty());
    // The one dialog is that of Open, so the save asked for no path.
    QCOMPARE(f.platform.fileDialogs.size(), 1);
}

// The expected text needs to appear only somewhere in the page. A fixture added here must end in a
// line break, because saving adds one where it is missing and the comparison of bytes would then
// fail.
void DocumentFilesTest::encodingsRoundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");  // a line the page must show

    QTest::newRow("Shift_JIS with NEC, IBM and half-width katakana")
        << "sjis_page.htm" << QStringLiteral("<P>丸数字①②③とローマ数字Ⅰ Ⅱ、㈱ ㍻ ∵ ≒ ￢</P>\r\n"
                                             "<P>半角カナ：ｱｲｳｴｵ ｶﾞｷﾞｸﾞ ｰ｡｢｣</P>\r\n<P>髙橋さんの﨑と德</P>");
    QTest::newRow("EUC-JP") << "eucjp_page.htm" << QStringLiteral("<P>高橋さんの崎と徳</P>");
    QTest::newRow("UTF-8") << "utf8_page.htm" << QStringLiteral("<!-- 絵文字 😀 と 〜 -->");
    QTest::newRow("UTF-8 with byte-order mark")
        << "utf8_bom_page.htm" << QStringLiteral("<HTML>\r\n<HEAD>");
    QTest::newRow("bytes that do not decode") << "invalid_bytes.htm" << QStringLiteral("文字</P>");
}

// A page opens with its text and goes back to disk byte for byte, by
// overwrite save and by Save As to another file alike.
void DocumentFilesTest::encodingsRoundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    const QByteArray original = ReadBytes(Fixture(fixture));
    const QString path = Path(fixture);
    WriteBytes(path, original);

    EditorFixture f;
    f.Start(path);
    QVERIFY2(f.text1().Text().contains(expected), qPrintable(f.text1().Text()));
    // The mark is kept out of the text, where it would be an invisible first character, but must
    // still be written back for the bytes to match.
    QVERIFY(!f.text1().Text().startsWith(QChar(0xFEFF)));

    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(ReadBytes(path), original);

    // The copy must equal the original too, so Save As keeps the document's encoding and does not
    // fall back to that of a new document.
    const QString copy = Path(QStringLiteral("copy.htm"));
    f.platform.AnswerSaveFile(copy);
    f.Trigger(QStringLiteral("保存"));
    QCOMPARE(ReadBytes(copy), original);
    QVERIFY(f.platform.messages.isEmpty());
}

// New documents are Shift_JIS; a character it cannot hold is never written
// as a substitute: the user chooses UTF-8 or nothing is written.
void DocumentFilesTest::characterTheEncodingCannotHoldAsksForUtf8()
{
    const QString path = Path(QStringLiteral("wave.htm"));
    EditorFixture f;
    f.Start();
    f.Trigger(QStringLiteral("新作"));
    Type(f, QStringLiteral("<P>半角ｶﾅ</P>\r\n<P>温泉♨の日</P>"));

    // The path is chosen first and the encoding question comes after it. Answering No must
    // therefore also drop the chosen path: no file appears and SavedPath stays empty.
    f.platform.AnswerSaveFile(path);
    f.platform.AnswerMessage(MessageAnswer::No);
    f.Trigger(QStringLiteral("保存"));
    QCOMPARE(f.platform.messages.size(), 1);
    const auto question = f.platform.messages.last();
    QCOMPARE(question.text, QStringLiteral("2 行目の「♨」は Shift_JIS では保存できません。\r\nUTF-8 で保存しますか？"));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Question);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.state().SavedPath().isEmpty());

    f.platform.AnswerSaveFile(path);
    f.platform.AnswerMessage(MessageAnswer::Yes);
    f.Trigger(QStringLiteral("保存"));
    // toUtf8 adds no byte-order mark, so this also checks that a document switched to UTF-8 is
    // saved without one.
    QCOMPARE(ReadBytes(path), QStringLiteral("<P>半角ｶﾅ</P>\r\n<P>温泉♨の日</P>\r\n").toUtf8());
    QCOMPARE(f.state().Modified, 0);

    // The document is UTF-8 from now on: no second question.
    Type(f, QStringLiteral("!"));
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.size(), 2);
    QCOMPARE(ReadBytes(path), QStringLiteral("!<P>半角ｶﾅ</P>\r\n<P>温泉♨の日</P>\r\n").toUtf8());
}

void DocumentFilesTest::openOfferedTheFileChosenLast()
{
    const QString a = Path(QStringLiteral("a.htm"));
    WriteBytes(a, "A");
    EditorFixture f;
    f.Start();
    // Save As has to make its path the file chosen last, so that the next Open dialog proposes it.
    // The save also leaves the document unmodified, which is why no answer to a save question is
    // queued before Open.
    f.platform.AnswerSaveFile(a);
    f.Trigger(QStringLiteral("保存"));
    f.platform.CancelOpenFile();
    f.ClickPalette(QStringLiteral("mopen"));
    QCOMPARE(f.platform.fileDialogs.size(), 2);
    const auto open = f.platform.fileDialogs.last();
    QVERIFY(!open.save);
    QCOMPARE(open.request.filter, QStringLiteral("HTML形式(*.htm*)|*.htm*|すべてのファイル(*.*)|*.*|"));
    QCOMPARE(open.request.fileName, a);
    QCOMPARE(f.platform.fileDialogs.first().request.filter,
             QStringLiteral("HTML形式(*.htm)|*.htm|すべてのファイル(*.*)|*.*"));
}

// A cancelled Open is silent; a chosen file that cannot be read is reported
// and the document stays as it was, modified or not.
void DocumentFilesTest::openFailuresLeaveTheDocument()
{
    const QString old = Path(QStringLiteral("old.htm"));
    WriteBytes(old, "old");
    EditorFixture f;
    f.Start(old);
    Type(f, QStringLiteral("edited "));

    f.platform.AnswerMessage(MessageAnswer::No);
    f.platform.CancelOpenFile();
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.text1().Text(), QStringLiteral("edited old"));
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(f.state().CurrentFile, old);

    const QString missing = Path(QStringLiteral("missing.htm"));
    f.platform.AnswerMessage(MessageAnswer::No);
    f.platform.AnswerOpenFile(missing);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("開く"));
    // One question from the cancelled Open, then one question and one error from this one.
    QCOMPARE(f.platform.messages.size(), 3);
    const auto error = f.platform.messages.last();
    QCOMPARE(error.text, QStringLiteral("ファイルを開けませんでした。\r\n%1\r\nファイルが見つかりません。").arg(missing));
    QCOMPARE(error.title, QStringLiteral("開く"));
    QCOMPARE(error.icon, MessageIcon::Critical);
    QCOMPARE(f.text1().Text(), QStringLiteral("edited old"));
    QCOMPARE(f.state().Modified, 1);
    // The failed Open moves CurrentFile to the missing path but leaves SavedPath on the old file.
    // The text on screen still belongs to that file, and overwrite save must not turn to a path
    // that was never read.
    QCOMPARE(f.state().CurrentFile, missing);
    QCOMPARE(f.state().SavedPath, old);
    QVERIFY(PaletteVisible(f.editor()));
}

void DocumentFilesTest::saveAsMovesTheDocumentAndShowsThePalette()
{
    const QString path = Path(QStringLiteral("new.htm"));
    EditorFixture f;
    f.Start();
    f.Trigger(QStringLiteral("ツールボックス"));
    QVERIFY(!PaletteVisible(f.editor()));
    Type(f, QStringLiteral("<P>"));

    // Even a cancelled Save As brings the palette back, while the path and Modified stay as they
    // were.
    f.platform.CancelSaveFile();
    f.Trigger(QStringLiteral("保存"));
    QVERIFY(PaletteVisible(f.editor()));
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.state().CurrentFile().isEmpty());

    HidePalette(f.editor());
    f.platform.AnswerSaveFile(path);
    f.Trigger(QStringLiteral("保存"));
    QVERIFY(PaletteVisible(f.editor()));
    // ToolboxOn stays 0 although the palette is visible again, so the flag cannot be used to tell
    // whether it is shown.
    QCOMPARE(f.state().ToolboxOn, 0);
    QCOMPARE(f.state().CurrentFile, path);
    QCOMPARE(f.state().SavedPath, path);
    QCOMPARE(f.state().Modified, 0);
    QCOMPARE(ReadBytes(path), f.text1().Text().toLatin1() + "\r\n");
    // A new file is readable by others, like any file the user creates.
    QVERIFY(QFile::permissions(path) & QFileDevice::ReadOther);
}

void DocumentFilesTest::saveAsProposesTheDocumentsOwnFile_data()
{
    QTest::addColumn<bool>("untitled");  // New after opening the page
    QTest::addColumn<bool>("atExit");    // Save As through Yes at Exit, else the menu
    QTest::newRow("menu, titled") << false << false;
    QTest::newRow("exit, titled") << false << true;
    QTest::newRow("menu, untitled") << true << false;
    QTest::newRow("exit, untitled") << true << true;
}

// The dialog object cd is shared, so a picture chosen earlier leaves its name and filter in it.
// Save As must set its own values each time, or it would propose logo.png for the page.
void DocumentFilesTest::saveAsProposesTheDocumentsOwnFile()
{
    QFETCH(bool, untitled);
    QFETCH(bool, atExit);
    const QString page = Path(QStringLiteral("page.htm"));
    WriteBytes(page, "<P>");
    EditorFixture f;
    f.Start(page);
    if (untitled)
        f.Trigger(QStringLiteral("新作"));
    // A picture picked for the image dialog becomes the dialog's last file.
    f.editor().cd.Filter = QStringLiteral("*.png|*.png");
    f.platform.AnswerOpenFile(Path(QStringLiteral("logo.png")));
    QVERIFY(f.editor().cd.ShowOpen());
    Type(f, QStringLiteral("x"));

    // Only Exit asks about saving; an answer queued for the menu case would be left over.
    if (atExit)
        f.platform.AnswerMessage(MessageAnswer::Yes);
    f.platform.CancelSaveFile();
    f.Trigger(atExit ? QStringLiteral("終了") : QStringLiteral("保存"));
    const auto save = f.platform.fileDialogs.last();
    QVERIFY(save.save);
    // An untitled document gets no proposed name, so the page opened before is not overwritten by
    // accident. The folder is still that page's, in line with New keeping CurrentFile.
    QCOMPARE(save.request.fileName, untitled ? QString() : page);
    QCOMPARE(save.request.directory, QFileInfo(page).absolutePath());
    QCOMPARE(f.editor().cd.Filter, QStringLiteral("HTML形式(*.htm)|*.htm|すべてのファイル(*.*)|*.*"));
}

void DocumentFilesTest::overwriteSave()
{
    EditorFixture f;
    f.Start();
    Type(f, QStringLiteral("x"));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.size(), 1);
    const auto refused = f.platform.messages.last();
    QCOMPARE(refused.text, QStringLiteral("上書きできません"));
    QVERIFY(refused.title.isEmpty());
    QCOMPARE(refused.buttons, MessageButtons::Ok);
    QCOMPARE(refused.icon, MessageIcon::None);
    QVERIFY(f.platform.fileDialogs.isEmpty());
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(PaletteVisible(f.editor()));

    // An unmodified document is written all the same, over a file another
    // program changed once the user agrees.
    const QString path = Path(QStringLiteral("p.htm"));
    WriteBytes(path, "<P>");
    f.platform.AnswerMessage(MessageAnswer::No);
    f.platform.AnswerOpenFile(path);
    f.Trigger(QStringLiteral("開く"));
    // Changes the file between opening and saving, which is what brings up the question below.
    // After Yes the document's text replaces these bytes completely.
    WriteBytes(path, "changed on disk");
    f.platform.AnswerMessage(MessageAnswer::Yes);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.last().text,
             QStringLiteral("「p.htm」は開いた後に他のプログラムによって変更されています。上書きしますか？"));
    QCOMPARE(ReadBytes(path), QByteArray("<P>\r\n"));
}

void DocumentFilesTest::newDocumentKeepsCurrentFile()
{
    const QString path = Path(QStringLiteral("kept.htm"));
    WriteBytes(path, "<P>kept");
    EditorFixture f;
    f.Start(path);
    f.ClickToolbar(QStringLiteral("new"));
    QVERIFY(f.platform.messages.isEmpty());
    QCOMPARE(f.text1().Text(), QString());
    QCOMPARE(f.state().CurrentFile, path);
    // Clearing SavedPath detaches the empty document from the old file, so overwrite save cannot
    // wipe it. CurrentFile remains.
    QVERIFY(f.state().SavedPath().isEmpty());
    QCOMPARE(f.state().Modified, 0);
    QVERIFY(PaletteVisible(f.editor()));
}

namespace {

// How the user answers the save question and what happens to the save.
enum class Answer { SaveWritten, SaveCancelled, SaveFailed, SaveDeclinedUtf8, No, Cancel, Dismissed };

}  // namespace

// Crosses four operations with seven answers. The question of Open has no Cancel button, so that
// pair is skipped and 27 rows remain. The answer travels as an int because the enum is not
// registered as a metatype.
void DocumentFilesTest::prompts_data()
{
    QTest::addColumn<QString>("menuItem");  // empty: the main window's close box
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");

    struct Op { const char* name; QString item, title; bool hasCancel; };
    const Op ops[] = {
        {"New", QStringLiteral("新作"), QStringLiteral("新規作成"), true},
        {"Open", QStringLiteral("開く"), QString(), false},
        {"Exit", QStringLiteral("終了"), QStringLiteral("終了"), true},
        {"Close box", QString(), QStringLiteral("終了"), true},
    };
    const struct { const char* name; Answer answer; bool goesOn; } answers[] = {
        {"Yes, saved", Answer::SaveWritten, true},
        {"Yes, save cancelled", Answer::SaveCancelled, false},
        {"Yes, save failed", Answer::SaveFailed, false},
        {"Yes, UTF-8 declined", Answer::SaveDeclinedUtf8, false},
        {"No", Answer::No, true},
        {"Cancel", Answer::Cancel, false},
        // Escape or the close box of the question: no answer, so nothing happens.
        {"Escape or close box", Answer::Dismissed, false},
    };
    for (const Op& op : ops)
        for (const auto& a : answers) {
            if (a.answer == Answer::Cancel && !op.hasCancel)
                continue;
            QTest::addRow("%s: %s", op.name, a.name)
                << op.item << op.title << int(a.answer) << a.goesOn;
        }
}

// Yes saves first, and a save that does not happen stops the operation, so
// the user's text is never thrown away; No goes on without saving; Cancel
// stops.
void DocumentFilesTest::prompts()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, title);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    const QString other = Path(QStringLiteral("other.htm"));
    WriteBytes(other, "<P>other");
    const QString target = Path(QStringLiteral("saved.htm"));

    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("<P>unsaved"));
    if (Answer(answer) == Answer::SaveDeclinedUtf8)
        Type(f, QStringLiteral("♨"));
    // Taken after the character was added, so the later comparisons use the text as it stood when
    // the question came up.
    const QString typed = f.text1().Text();
    const bool open = menuItem == QStringLiteral("開く");
    QSignalSpy ended(&f.form1(), &MainWindow::programEnded);

    switch (Answer(answer)) {
    case Answer::SaveWritten:
        f.platform.AnswerMessage(MessageAnswer::Yes);
        f.platform.AnswerSaveFile(target);
        break;
    case Answer::SaveCancelled:
        f.platform.AnswerMessage(MessageAnswer::Yes);
        f.platform.CancelSaveFile();
        break;
    // The folder does not exist, so the save fails after the path was chosen, and the error box
    // needs an answer of its own.
    case Answer::SaveFailed:
        f.platform.AnswerMessage(MessageAnswer::Yes);
        f.platform.AnswerSaveFile(Path(QStringLiteral("no such folder/saved.htm")));
        f.platform.AnswerMessage(MessageAnswer::Ok);
        break;
    case Answer::SaveDeclinedUtf8:
        f.platform.AnswerMessage(MessageAnswer::Yes);
        f.platform.AnswerSaveFile(target);
        f.platform.AnswerMessage(MessageAnswer::No);
        break;
    case Answer::No:
        f.platform.AnswerMessage(MessageAnswer::No);
        break;
    case Answer::Cancel:
        f.platform.AnswerMessage(MessageAnswer::Cancel);
        break;
    case Answer::Dismissed:
        f.platform.AnswerMessage(MessageAnswer::Dismissed);
        break;
    }
    // The file dialog of Open appears only when the operation goes on. Queuing a path in the other
    // cases would leave an answer unused and fail the AllAnswered check.
    if (open && goesOn)
        f.platform.AnswerOpenFile(other);

    if (menuItem.isEmpty())
        f.form1().close();
    else
        f.Trigger(menuItem);

    QVERIFY2(f.platform.AllAnswered(), "a scripted question was not asked");
    // The save question comes first; an error or the UTF-8 question may follow it, so the last
    // message would be the wrong one to check.
    const auto question = f.platform.messages.first();
    QCOMPARE(question.text, open ? kOpenQuestion : kSaveQuestion);
    QCOMPARE(question.title, title);
    QCOMPARE(question.buttons, open ? MessageButtons::YesNo : MessageButtons::YesNoCancel);
    QCOMPARE(question.icon, MessageIcon::Question);

    // toLatin1 is enough because this case types only ASCII, which Shift_JIS writes with the same
    // bytes.
    if (Answer(answer) == Answer::SaveWritten)
        QCOMPARE(ReadBytes(target), typed.toLatin1() + "\r\n");
    else
        QVERIFY(!QFile::exists(target));

    const bool ends = menuItem.isEmpty() || menuItem == QStringLiteral("終了");
    QCOMPARE(ended.size(), ends && goesOn ? 1 : 0);
    if (ends && !goesOn)
        QVERIFY(f.form1().isVisible());
    if (goesOn) {
        if (menuItem == QStringLiteral("新作"))
            QCOMPARE(f.text1().Text(), QString());
        if (open)
            QCOMPARE(f.text1().Text(), QStringLiteral("<P>other"));
        if (!ends)
            QCOMPARE(f.state().Modified, 0);
    } else {
        QCOMPARE(f.text1().Text(), typed);
        QCOMPARE(f.state().Modified, 1);
    }
}

// Before the program ends the palette, the About box and the font dialog
// close; the palette is then switched off even if the user stays.
void DocumentFilesTest::exitClosesThePaletteAndDialogs()
{
    EditorFixture f;
    f.Start();
    ShowAbout(f.editor());
    ShowFontDialog(f.editor());
    ShowReplaceDialog(f.editor());
    QVERIFY(f.editor().form3 && f.editor().form4);
    // A QPointer becomes null when the dialog is deleted, so the checks do not read a dangling
    // pointer.
    QPointer<ReplaceDialog> replace = f.editor().form9;
    QVERIFY(replace && replace->isVisible());
    Type(f, QStringLiteral("x"));

    // Cancel keeps the program running, so what Exit had already closed before asking can be
    // examined. The replace dialog is not among it and must stay open.
    f.platform.AnswerMessage(MessageAnswer::Cancel);
    f.Trigger(QStringLiteral("終了"));
    // Polls while events are processed, since the pointers may become null only after Trigger has
    // returned.
    QTRY_VERIFY(!f.editor().form3 && !f.editor().form4 && !f.editor().form2);
    QVERIFY(replace->isVisible());
    QCOMPARE(f.state().ToolboxOn, 0);
    QVERIFY(!f.form1().IsMenuTicked(QStringLiteral("ツールボックス")));
    QVERIFY(f.form1().isVisible());

    // The close box asks the same; No ends the program.
    QSignalSpy ended(&f.form1(), &MainWindow::programEnded);
    f.platform.AnswerMessage(MessageAnswer::No);
    f.form1().close();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(f.platform.messages.size(), 2);
}

// Besides MessageAnswer values the column uses two markers: -1 means that no question is expected,
// and -2 means Yes followed by a cancelled Save As.
void DocumentFilesTest::drops_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");  // to the "保存しますか？" question, when modified
    QTest::addColumn<bool>("replaced");

    QTest::newRow("unmodified: no question") << false << -1 << true;
    QTest::newRow("modified, No") << true << int(MessageAnswer::No) << true;
    QTest::newRow("modified, Yes and saved") << true << int(MessageAnswer::Yes) << true;
    QTest::newRow("modified, Yes but save cancelled") << true << -2 << false;
    QTest::newRow("modified, Escape or close box") << true << int(MessageAnswer::Dismissed) << false;
}

// Of two dropped files the last is opened; a modified document is offered
// for saving first.
void DocumentFilesTest::drops()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString first = Path(QStringLiteral("first.htm"));
    const QString second = Path(QStringLiteral("second.txt"));
    WriteBytes(first, "first");
    WriteBytes(second, "second\r\n");
    const QString saved = Path(QStringLiteral("saved.htm"));

    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("mine"));
    if (!modified)
        f.state().Modified = 0;
    if (answer == -2) {
        f.platform.AnswerMessage(MessageAnswer::Yes);
        f.platform.CancelSaveFile();
    } else if (answer >= 0) {
        f.platform.AnswerMessage(MessageAnswer(answer));
        if (MessageAnswer(answer) == MessageAnswer::Yes)
            f.platform.AnswerSaveFile(saved);
    }
    Drop(f, {first, second});
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.platform.messages.size(), modified ? 1 : 0);
    if (modified)
        QCOMPARE(f.platform.messages.first().text, kOpenQuestion);
    // The marker -2 differs from Yes, so this also requires that the cancelled save left no file.
    QCOMPARE(QFile::exists(saved), answer == int(MessageAnswer::Yes));
    if (replaced) {
        QCOMPARE(f.text1().Text(), QStringLiteral("second"));
        QCOMPARE(f.state().CurrentFile, second);
        QCOMPARE(f.state().SavedPath, second);
        QCOMPARE(f.state().Modified, 0);
    } else {
        QCOMPARE(f.text1().Text(), QStringLiteral("mine"));
        QCOMPARE(f.state().Modified, 1);
    }

    // A folder dropped: the not-found text, and no overwrite target left.
    f.state().Modified = 0;
    Drop(f, {dir_->path()});
    QCOMPARE(f.text1().Text(), kNotFoundText);
    QCOMPARE(f.state().CurrentFile, dir_->path());
    QCOMPARE(f.state().Modified, 0);
    // Unlike a failed Open, this drop replaces the text, so SavedPath has to be cleared as well.
    // Otherwise overwrite save would write the not-found text over second.txt, whose bytes are
    // checked at the end.
    QVERIFY(f.state().SavedPath().isEmpty());
    f.platform.AnswerMessage(MessageAnswer::Ok);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.last().text, QStringLiteral("上書きできません"));
    if (replaced)
        QCOMPARE(ReadBytes(second), QByteArray("second\r\n"));
}

QTEST_MAIN(DocumentFilesTest)
#include "tst_document_files.moc"
