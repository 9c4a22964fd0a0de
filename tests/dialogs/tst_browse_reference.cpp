// Browsing for a file reference through the shared open-file dialog.
#include "dialogs/browse_reference.h"
#include "editor_fixture.h"

#include <QLineEdit>
#include <QTest>

// Calls BrowseReference with the fixture's platform standing in for the open-file dialog, and
// compares the text left in a line edit. An answer or a cancel has to be queued before the call,
// since the result is checked straight after it. With SavedPath set, the reference is relative to
// that document's folder and URL-escaped; without it, only Windows paths are rewritten.
class TestBrowseReference : public QObject {
    Q_OBJECT
private slots:
    void chosenPathReplacesTheBox_data();
    void chosenPathReplacesTheBox();
    void referenceFromTheDocument_data();
    void referenceFromTheDocument();
    void cancelLeavesTheBox();
};

void TestBrowseReference::chosenPathReplacesTheBox_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reference");

    QTest::newRow("picture, absolute path unchanged")
        << kPictureFilter << "/home/user/サイト/img/top.gif" << "/home/user/サイト/img/top.gif";
    QTest::newRow("sound, drive path converted")
        << kSoundFilter << R"(C:\My Documents\bgm.mid)" << "../../My Documents/bgm.mid";
    QTest::newRow("pages, two entries") << kPageFilterTwoEntries << "/srv/www/next.html" << "/srv/www/next.html";
    // A server path has no drive to replace, so only its backslashes change.
    QTest::newRow("pages, one entry") << kPageFilterOneEntry << R"(\\server\share\a.htm)" << "//server/share/a.htm";
}

void TestBrowseReference::chosenPathReplacesTheBox()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, reference);

    EditorFixture f;
    f.Start(QString(), false);
    // A marker value: finding 4 again after the call shows that browsing did not reset the shared
    // dialog's other properties.
    f.editor().cd.Flags = 4;
    QLineEdit box(QStringLiteral("old text"));
    f.platform.AnswerOpenFile(chosen);
    BrowseReference(f.editor(), filter, box);

    QCOMPARE(box.text(), reference);
    QCOMPARE(f.platform.fileDialogs.size(), 1);
    QVERIFY(!f.platform.fileDialogs[0].save);
    QCOMPARE(f.platform.fileDialogs[0].request.filter, filter);
    // The filter is the only property set; the shared dialog keeps the rest.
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
    // The reference starts from the document's folder, /site/sub, so one ../ climbs to /site
    // before img/logo.png is added.
    QTest::newRow("one level down") << "/site/sub/page.htm" << "/site/img/logo.png" << "../img/logo.png";
    QTest::newRow("two levels down") << "/site/sub/deep/p.htm" << "/site/common/bg.gif" << "../../common/bg.gif";
    QTest::newRow("blank escaped") << "/site/index.htm" << "/site/my logo.png" << "my%20logo.png";
    QTest::newRow("Japanese names stay readable")
        << "/home/you/サイト/index.htm" << "/home/you/サイト/写真/夏 休み.jpg" << "写真/夏%20休み.jpg";
    // Unescaped, # or ? would end the path part of a URL, and % would begin an escape. They become
    // %23, %3F and %25.
    QTest::newRow("URL delimiters escaped") << "/site/a.htm" << "/site/50%#1?.gif" << "50%25%231%3F.gif";
    QTest::newRow("untitled document: the path as before") << "" << "/site/img/logo.png" << "/site/img/logo.png";
}

void TestBrowseReference::referenceFromTheDocument()
{
    QFETCH(QString, document);
    QFETCH(QString, chosen);
    QFETCH(QString, reference);
    EditorFixture f;
    f.Start(QString(), false);
    // SavedPath must be in place before browsing, because the reference is worked out from it
    // during the call.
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
    // The return value tells a cancel (false) from a chosen file (true), so a caller need not
    // compare the box's text.
    QVERIFY(!BrowseReference(f.editor(), kPictureFilter, box));
    QCOMPARE(box.text(), QStringLiteral("keep.gif"));
    QVERIFY(f.platform.messages.isEmpty());
}

QTEST_MAIN(TestBrowseReference)
#include "tst_browse_reference.moc"
