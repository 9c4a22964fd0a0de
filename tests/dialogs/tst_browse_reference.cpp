// Browsing for a file reference through the shared open-file dialog.
#include "dialogs/bgm_dialog.h"
#include "dialogs/browse_reference.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/media_dialog.h"
#include "editor/editor.h"
#include "editor_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The open window of an editor slot, whatever its class.
template <auto Slot>
QWidget* OpenWindow(Editor& editor)
{
    // The slot is a template argument, so each instantiation is an ordinary function of one
    // signature and its address fits `BrowsingDialog::window`. Turning the dialog pointer into a
    // QWidget pointer needs the complete dialog class, hence the dialog headers above.
    return (editor.*Slot).data();
}

// The dialogs whose 参照... button browses for a reference, by menu item.
struct BrowsingDialog {
    // Serves both as the text given to `Trigger` and as part of the row name.
    const char* menuItem;
    // Called only after the menu item was triggered, since the slot is read at the moment of the
    // call.
    QWidget* (*window)(Editor&);
};

// Rows refer to these entries by index, so a dialog added here gets its saved and untitled rows
// without further change.
const BrowsingDialog kBrowsingDialogs[] = {
    {"画像", OpenWindow<&Editor::form6>},          {"BGM", OpenWindow<&Editor::form7>},
    {"リンク", OpenWindow<&Editor::form8>},        {"HTML5動画", OpenWindow<&Editor::formVideo>},
    {"HTML5音声", OpenWindow<&Editor::formAudio>},
};

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus `_data`. Each run
// builds its own EditorFixture, so no shared dialog state passes from row to row.
class TestBrowseReference : public QObject {
    Q_OBJECT
private slots:
    void chosenPathReplacesTheBox_data();
    void chosenPathReplacesTheBox();
    void referenceFromTheDocument_data();
    void referenceFromTheDocument();
    void cancelLeavesTheBox();
    void opensInThePageFolderWithNoName_data();
    void opensInThePageFolderWithNoName();
};

void TestBrowseReference::chosenPathReplacesTheBox_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reference");

    QTest::newRow("picture, absolute path unchanged")
        << kPictureFilter << "/home/user/サイト/img/top.gif" << "/home/user/サイト/img/top.gif";
    // With no saved page, the drive becomes `../..`, backslashes become slashes and the blank
    // stays a blank. It is escaped only in the rows with a saved document below.
    QTest::newRow("sound, drive path converted")
        << kSoundFilter << R"(C:\My Documents\bgm.mid)" << "../../My Documents/bgm.mid";
    QTest::newRow("pages, two entries") << kPageFilterTwoEntries << "/srv/www/next.html" << "/srv/www/next.html";
    QTest::newRow("pages, one entry") << kPageFilterOneEntry << R"(\\server\share\a.htm)" << "//server/share/a.htm";
}

void TestBrowseReference::chosenPathReplacesTheBox()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, reference);

    EditorFixture f;
    f.Start(QString(), false);
    // Set beforehand so that a browse overwriting the flags fails the comparison below.
    f.editor().cd.Flags = 4;
    QLineEdit box(QStringLiteral("old text"));
    // The answer has to be queued first, because the dialog is asked for within the call that
    // follows.
    f.platform.AnswerOpenFile(chosen);
    BrowseReference(f.editor(), filter, box);

    QCOMPARE(box.text(), reference);
    QCOMPARE(f.platform.fileDialogs.size(), 1);
    QVERIFY(!f.platform.fileDialogs[0].save);
    QCOMPARE(f.platform.fileDialogs[0].request.filter, filter);
    // The filter is set; the shared dialog keeps its flags.
    QCOMPARE(f.editor().cd.Flags, 4);
    QCOMPARE(f.editor().cd.Filter, filter);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestBrowseReference::referenceFromTheDocument_data()
{
    QTest::addColumn<QString>("document");  // `SavedPath`
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reference");
    QTest::newRow("same folder") << "/site/index.htm" << "/site/logo.png" << "logo.png";
    QTest::newRow("folder below") << "/site/index.htm" << "/site/img/logo.png" << "img/logo.png";
    // The page's folder is /site/sub: one step up reaches /site, then img/logo.png follows.
    QTest::newRow("one level down") << "/site/sub/page.htm" << "/site/img/logo.png" << "../img/logo.png";
    QTest::newRow("two levels down") << "/site/sub/deep/p.htm" << "/site/common/bg.gif" << "../../common/bg.gif";
    QTest::newRow("blank escaped") << "/site/index.htm" << "/site/my logo.png" << "my%20logo.png";
    QTest::newRow("Japanese names stay readable")
        << "/home/you/サイト/index.htm" << "/home/you/サイト/写真/夏 休み.jpg" << "写真/夏%20休み.jpg";
    // Each character is escaped once: % gives %25, # gives %23 and ? gives %3F, and the percent
    // signs so added are not escaped again.
    QTest::newRow("URL delimiters escaped") << "/site/a.htm" << "/site/50%#1?.gif" << "50%25%231%3F.gif";
    // Without a saved path there is no folder to count from.
    QTest::newRow("untitled document: the path as before") << "" << "/site/img/logo.png" << "/site/img/logo.png";
}

void TestBrowseReference::referenceFromTheDocument()
{
    QFETCH(QString, document);
    QFETCH(QString, chosen);
    QFETCH(QString, reference);
    EditorFixture f;
    f.Start(QString(), false);
    // Set directly, without opening a file; the test creates none of these paths on disk.
    f.state().SavedPath = document;
    QLineEdit box;
    f.platform.AnswerOpenFile(chosen);
    QVERIFY(BrowseReference(f.editor(), kPictureFilter, box));
    QCOMPARE(box.text(), reference);
}

void TestBrowseReference::cancelLeavesTheBox()
{
    EditorFixture f;
    f.Start(QString(), false);
    QLineEdit box(QStringLiteral("keep.gif"));
    f.platform.CancelOpenFile();
    // The result tells the two outcomes apart: false on cancel, true once a path was chosen.
    QVERIFY(!BrowseReference(f.editor(), kPictureFilter, box));
    QCOMPARE(box.text(), QStringLiteral("keep.gif"));
    QVERIFY(f.platform.messages.isEmpty());
}

void TestBrowseReference::opensInThePageFolderWithNoName_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<bool>("saved");  // the page is a saved file, else untitled
    for (int i = 0; i < int(std::size(kBrowsingDialogs)); ++i) {
        const char* item = kBrowsingDialogs[i].menuItem;
        QTest::addRow("%s, saved page", item) << i << true;
        QTest::addRow("%s, untitled page", item) << i << false;
    }
}

void TestBrowseReference::opensInThePageFolderWithNoName()
{
    QFETCH(int, dialog);
    QFETCH(bool, saved);
    const BrowsingDialog& d = kBrowsingDialogs[dialog];
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("site/pages"));
    QVERIFY(QDir(dir.path()).mkpath("elsewhere"));
    const QString page = dir.filePath("site/pages/index.html");
    const QString other = dir.filePath("elsewhere/old.htm");
    for (const QString& path : {page, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>\r\n");
    }

    EditorFixture f;
    f.Start();
    // The shared dialog holds the name of the last page opened; an untitled
    // document keeps that name after 新規作成.
    f.platform.AnswerOpenFile(saved ? page : other);
    QVERIFY(f.Trigger("開く"));
    // Waits with the event loop running, so the page may finish loading after `Trigger` has
    // returned.
    QTRY_COMPARE(f.state().SavedPath(), saved ? page : other);
    if (!saved) {
        QVERIFY(f.Trigger("新作"));
        QVERIFY(f.state().SavedPath().isEmpty());
    }
    const QString held = f.editor().cd.FileName;
    QCOMPARE(held, saved ? page : other);

    QVERIFY(f.Trigger(d.menuItem));
    QWidget* window = d.window(f.editor());
    QVERIFY(window);
    auto* browse = window->findChild<QPushButton*>("Command1");
    QVERIFY(browse);
    // Opening the page has already recorded a file dialog, so the count is compared with this one
    // and not with zero.
    const qsizetype before = f.platform.fileDialogs.size();

    // Cancelled: the shared dialog keeps the name it held.
    f.platform.CancelOpenFile();
    browse->click();
    QCOMPARE(f.platform.fileDialogs.size(), before + 1);
    const FileDialogRequest request = f.platform.fileDialogs.last().request;
    QVERIFY(!f.platform.fileDialogs.last().save);
    // Empty although `cd.FileName` still holds the page's name: the request proposes none, while
    // its folder below is still filled in.
    QCOMPARE(request.fileName, QString());
    QCOMPARE(request.directory, QFileInfo(saved ? page : other).absolutePath());
    QCOMPARE(f.editor().cd.FileName, held);

    // Chosen: the next browse still proposes no name and opens in the same folder.
    const QString chosen = dir.filePath("site/pictures/a.gif");
    f.platform.AnswerOpenFile(chosen);
    browse->click();
    // From site/pages one step up and into pictures for the saved page; the untitled one gets the
    // full path.
    QCOMPARE(window->findChild<QLineEdit*>("Text1")->text(), saved ? "../pictures/a.gif" : chosen);
    QCOMPARE(f.editor().cd.FileName, chosen);
    f.platform.CancelOpenFile();
    browse->click();
    const FileDialogRequest again = f.platform.fileDialogs.last().request;
    QCOMPARE(again.fileName, QString());
    // The saved page's folder wins over the name just chosen. The untitled page follows that name,
    // so its folder moves from elsewhere to site/pictures.
    QCOMPARE(again.directory, QFileInfo(saved ? page : chosen).absolutePath());
    QVERIFY(f.platform.AllAnswered());
}

// Widgets need a QApplication, which QTEST_MAIN creates. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBrowseReference)
#include "tst_browse_reference.moc"
