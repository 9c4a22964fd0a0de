// The video and audio dialogs: file, controls and size in, the element around
// the selection out, its tags in the page's case; a browsed file is written relative to the page; one
// Undo takes the element back.
#include "dialogs/media_dialog.h"
#include "editor_fixture.h"
#include "editor/text_area.h"
#include "shell/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the one dialog class behind both the video and the audio menu item and checks what
// pressing OK does to the document. The markup test runs a table of rows: it sets text and
// selection, opens the dialog, fills the boxes, presses OK, then compares text, caret, state and
// Undo. The other tests cover browsing for a file and having both windows open together. Each test
// function builds its own editor fixture, which must be started before a document or a menu item
// is used.
class TestMediaDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: this one fills the table, and markup() then runs once for each
    // row in it.
    void markup_data();
    void markup();
    void browsedFileIsRelativeToThePage_data();
    void browsedFileIsRelativeToThePage();
    void eachKindHasItsOwnWindow();
};

namespace {

// One run of markup(): what the document holds, what the user enters and what must come out. Rows
// name just the fields that differ from these defaults, and must name them in the order declared
// here.
struct MarkupRow {
    bool video = true;
    QString file{};
    bool controls = true;  // the box as the user leaves it
    QString width{};
    QString height{};
    QString text{};
    int selStart = 0;
    int selLength = 0;
    QString expected{};
    // Where the caret must stand after OK, counted from the start of the whole document and not of
    // the new element.
    int caret = 0;
};

// Both kinds are the same class, so the menu item and the editor's slot are what tell them apart.
MediaDialog& Open(EditorFixture& f, bool video)
{
    return video ? f.OpenByMenu<MediaDialog>("HTML5動画", &Editor::formVideo)
                 : f.OpenByMenu<MediaDialog>("HTML5音声", &Editor::formAudio);
}

}  // namespace

void TestMediaDialog::markup_data()
{
    QTest::addColumn<MarkupRow>("row");
    // The caret lands behind the end tag: the start tag is 63 characters and the end tag 8, which
    // gives 71.
    QTest::newRow("video with size and controls")
        << MarkupRow{.file = "movie/intro.mp4",
                     .width = "640",
                     .height = "360",
                     .expected = "<VIDEO SRC=\"movie/intro.mp4\" WIDTH=\"640\" HEIGHT=\"360\" CONTROLS></VIDEO>",
                     .caret = 71};
    QTest::newRow("video without size or controls")
        << MarkupRow{.file = "a.webm", .controls = false, .expected = "<VIDEO SRC=\"a.webm\"></VIDEO>", .caret = 28};
    QTest::newRow("video with only a width")
        << MarkupRow{.file = "a.mp4",
                     .width = "100%",
                     .expected = "<VIDEO SRC=\"a.mp4\" WIDTH=\"100%\" CONTROLS></VIDEO>",
                     .caret = 49};
    // The 7 selected characters move inside the element and the brackets stay outside. The caret
    // is 1 + 28 for the start tag + 7 + 8 for the end tag = 44, just before the closing bracket.
    QTest::newRow("video keeps the selection as its fallback text")
        << MarkupRow{.file = "a.mp4",
                     .text = "[再生できません]",
                     .selStart = 1,
                     .selLength = 7,
                     .expected = "[<VIDEO SRC=\"a.mp4\" CONTROLS>再生できません</VIDEO>]",
                     .caret = 44};
    // Nothing is selected, so the element goes in at position 3, between the two tags already
    // there. Those are lower case, and so are the new tag and attribute names, while Movie.MP4
    // keeps its capitals.
    QTest::newRow("video on a lower-case page: the tags follow, the values stay")
        << MarkupRow{.file = "Movie.MP4",
                     .width = "640",
                     .text = "<p></p>",
                     .selStart = 3,
                     .expected = "<p><video src=\"Movie.MP4\" width=\"640\" controls></video></p>",
                     .caret = 55};
    QTest::newRow("audio with controls")
        << MarkupRow{.video = false, .file = "bgm.mp3", .expected = "<AUDIO SRC=\"bgm.mp3\" CONTROLS></AUDIO>",
                     .caret = 38};
    QTest::newRow("audio without controls")
        << MarkupRow{.video = false,
                     .file = "bgm.mp3",
                     .controls = false,
                     .text = "ab",
                     .selStart = 1,
                     .expected = "a<AUDIO SRC=\"bgm.mp3\"></AUDIO>b",
                     .caret = 30};
}

void TestMediaDialog::markup()
{
    QFETCH(MarkupRow, row);
    EditorFixture f;
    f.Start();
    f.SetDocument(row.text, row.selStart, row.selLength);
    // Cleared after the document is set, so that the 1 expected below comes from the insertion.
    f.state().Modified = 0;
    MediaDialog& dialog = Open(f, row.video);
    QCOMPARE(dialog.windowTitle(), row.video ? QStringLiteral("動画") : QStringLiteral("音声"));
    QCOMPARE(dialog.Check1->text(), QStringLiteral("コントロールを表示"));
    QVERIFY(dialog.Check1->isChecked());
    // Only a video has a size.
    QCOMPARE(dialog.Text2 != nullptr, row.video);
    QCOMPARE(dialog.Text3 != nullptr, row.video);
    dialog.Text1->setText(row.file);
    // A click toggles the box, which was just found ticked, so it is clicked when the row wants it
    // off.
    if (!row.controls)
        dialog.Check1->click();
    // An audio dialog has null pointers for these two boxes, so they must not be touched there.
    if (row.video) {
        dialog.Text2->setText(row.width);
        dialog.Text3->setText(row.height);
    }
    dialog.Command3->click();

    QCOMPARE(f.text1().Text(), row.expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(row.caret));
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    // The file name is remembered as typed, without the markup around it.
    QCOMPARE(f.state().InputText, row.file);
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(f.form1().focusWidget(), &f.text1());
    // OK closes the dialog and empties its slot at once, so the dialog reference must not be used
    // from here on.
    QVERIFY(!f.editor().formVideo && !f.editor().formAudio);

    // A single Undo must bring back the whole text, including a selection that was moved into the
    // element.
    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), row.text);
}

void TestMediaDialog::browsedFileIsRelativeToThePage_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("filter");
    QTest::newRow("video") << true << MediaDialog::kVideoFilter;
    QTest::newRow("audio") << false << MediaDialog::kAudioFilter;
}

void TestMediaDialog::browsedFileIsRelativeToThePage()
{
    QFETCH(bool, video);
    QFETCH(QString, filter);
    QTemporaryDir dir;
    // The temporary directory starts out empty. Just the folders are made; neither the page nor
    // the video exists as a file.
    QVERIFY(QDir(dir.path()).mkpath("site/media"));
    EditorFixture f;
    f.Start();
    // The page's path must be known before browsing, as its folder, site, is what the chosen path
    // is made relative to.
    f.state().SavedPath = dir.filePath("site/index.html");
    MediaDialog& dialog = Open(f, video);
    // The answer is set up first, because the click on the next line is what asks for a file.
    f.platform.AnswerOpenFile(dir.filePath("site/media/春の 映像.mp4"));
    dialog.Command1->click();
    // Relative to the page's folder, the blank escaped, the Japanese name kept.
    QCOMPARE(dialog.Text1->text(), QStringLiteral("media/春の%20映像.mp4"));
    QCOMPARE(f.platform.fileDialogs.size(), qsizetype(1));
    QCOMPARE(f.platform.fileDialogs[0].request.filter, filter);
    dialog.Command3->click();
    // Just the beginning is compared: it shows that OK writes the escaped path unchanged, and the
    // attributes after it are covered by markup().
    QVERIFY(f.text1().Text().startsWith(video ? "<VIDEO SRC=\"media/春の%20映像.mp4\""
                                              : "<AUDIO SRC=\"media/春の%20映像.mp4\""));
}

void TestMediaDialog::eachKindHasItsOwnWindow()
{
    // Both can be open at once; each closes on its own, the other stays.
    EditorFixture f;
    f.Start();
    MediaDialog& videoDialog = Open(f, true);
    // Opened while the video window is still up, so a slot shared by the two kinds would show
    // here.
    MediaDialog& audioDialog = Open(f, false);
    QVERIFY(&videoDialog != &audioDialog);
    QCOMPARE(videoDialog.objectName(), QStringLiteral("FormVideo"));
    QCOMPARE(audioDialog.objectName(), QStringLiteral("FormAudio"));
    audioDialog.Command2->click();
    QVERIFY(!f.editor().formAudio);
    QVERIFY(f.editor().formVideo && videoDialog.isVisible());
}

// The test class is declared in this source file and not in a header, so the moc output has to be
// included here, after the class.
QTEST_MAIN(TestMediaDialog)
#include "tst_media_dialog.moc"
