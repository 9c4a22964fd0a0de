// Browsing for a file reference through the shared open-file dialog.
#include "dialogs/browse_reference.h"
#include "editor_fixture.h"

#include <QLineEdit>
#include <QTest>

class TestBrowseReference : public QObject {
    Q_OBJECT
private slots:
    void chosenPathReplacesTheBox_data();
    void chosenPathReplacesTheBox();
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
    QTest::newRow("pages, one entry") << kPageFilterOneEntry << R"(\\server\share\a.htm)" << "//server/share/a.htm";
}

void TestBrowseReference::chosenPathReplacesTheBox()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, reference);

    EditorFixture f;
    f.Start(QString(), false);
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

void TestBrowseReference::cancelLeavesTheBox()
{
    EditorFixture f;
    f.Start(QString(), false);
    QLineEdit box(QStringLiteral("keep.gif"));
    f.platform.CancelOpenFile();
    BrowseReference(f.editor(), kPictureFilter, box);
    QCOMPARE(box.text(), QStringLiteral("keep.gif"));
    QVERIFY(f.platform.messages.isEmpty());
}

QTEST_MAIN(TestBrowseReference)
#include "tst_browse_reference.moc"
