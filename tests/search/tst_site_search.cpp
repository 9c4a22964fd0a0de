// Searching the files of a folder: which files are searched (patterns,
// sub-folders, a link back up the tree), each read in the encoding Open
// reads it in (Shift_JIS, EUC-JP, UTF-8, UTF-16 pages in one folder), the
// rows found (path, line, text), binary and unreadable files counted, the
// quick look at the raw bytes never missing a hit, and the user's side: the
// dialog opened by the menu, the rows in the dock, Enter on a row opening
// its file and selecting the hit, and 中止.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "document/document_codec.h"
#include "editor/text_area.h"
#include "search/find.h"
#include "search/site_search.h"
#include "search/site_search_dialog.h"
#include "search/site_search_panel.h"
#include "shell/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// 検索語 ("search word") as each encoding spells it.
const QByteArray kWordSjis = QByteArray::fromHex("8c9f8df58cea");
const QByteArray kWordEuc = QByteArray::fromHex("b8a1baf7b8ec");
const QString kWord = QStringLiteral("検索語");

QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    WriteBytes(path, bytes);
}

// A small site: a page in each encoding, in sub-folders, and the files a
// search must pass over or count.
struct Site {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QString Path(const QString& relative) const { return dir.path() + u'/' + relative; }

    Site()
    {
        Write(
            Path("index.html"),
            QStringLiteral("<html>\r\n<p>ここに検索語があります</p>\r\n<p>検索語と検索語</p>\r\n</html>\r\n").toUtf8());
        Write(Path("sjis/page.htm"), "<meta charset=\"Shift_JIS\">\r\n<p>" + kWordSjis + "</p>\r\n");
        Write(Path("euc/deep/page.html"), "<meta charset=\"EUC-JP\">\n\n<b>" + kWordEuc + "</b>\n");
        Write(Path("utf16.html"), Utf16Le(QStringLiteral("<p>\r\nUTF-16 の検索語\r\n")));
        Write(Path("style.css"), "p { color: red; }\n");
        Write(Path("notes.txt"), QStringLiteral("検索語\n").toUtf8());  // not a name searched
        Write(Path("picture.html"), QByteArray("GIF89a\0\0", 8) + QStringLiteral("検索語").toUtf8());
        Write(Path("locked.html"), QStringLiteral("検索語\n").toUtf8());
        // A link back up the tree is not walked round and round; a link to
        // a folder elsewhere is walked.
        QVERIFY(::symlink("..", Path("sjis/up").toLocal8Bit().constData()) == 0);
        Write(elsewhere.path() + "/more.html", QStringLiteral("検索語").toUtf8());
        QVERIFY(::symlink(elsewhere.path().toLocal8Bit().constData(), Path("linked").toLocal8Bit().constData()) == 0);
    }
};

// Refuses locked.html as the system refuses a file without read permission
// (as root, chmod does not stop a read).
SiteReadStatus RefuseLocked(const QString& path, QByteArray& bytes)
{
    if (path.endsWith(QStringLiteral("/locked.html")))
        return SiteReadStatus::Unreadable;
    return ReadSiteFile(path, bytes);
}

struct FoundRow {
    QString path;
    int line;
    QString text;
    friend bool operator==(const FoundRow&, const FoundRow&) = default;
};

// Runs a search to its end and gives every row, in order.
QList<FoundRow> RunSearch(SiteSearch& search, const QString& folder, const QString& text, bool regex = false,
                          const QStringList& patterns = SplitNamePatterns("*.htm;*.html;*.css;*.js"),
                          bool subfolders = true)
{
    QList<FoundRow> rows;
    const auto take = [&] {
        for (const SiteFileHits& file : search.TakeHits())
            for (const SiteHit& hit : file.hits)
                rows.append({file.relativePath, hit.line, hit.lineText});
    };
    QObject::connect(&search, &SiteSearch::progressed, &search, take);
    QSignalSpy finished(&search, &SiteSearch::finished);
    QString error;
    const std::optional<SiteMatcher> matcher = SiteMatcher::Make({text, regex, false}, &error);
    if (!matcher)
        qFatal("%s", qPrintable(error));
    search.Start(*matcher, folder, patterns, subfolders);
    if (!finished.wait(20000))
        qFatal("the search did not end");
    QObject::disconnect(&search, &SiteSearch::progressed, &search, nullptr);
    return rows;
}

}  // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
template <>
char* toString(const FoundRow& row)
{
    return qstrdup(qPrintable(QStringLiteral("%1:%2: %3").arg(row.path).arg(row.line).arg(row.text)));
}
}  // namespace QTest
QT_END_NAMESPACE

class TestSiteSearch : public QObject {
    Q_OBJECT
private slots:
    void siteRows();
    void namesAndSubfolders_data();
    void namesAndSubfolders();
    void unreadableByPermission();
    void lineAndPosition_data();
    void lineAndPosition();
    void rawBytesNeverHideAHit_data();
    void rawBytesNeverHideAHit();
    void invalidPattern();

    void dialogFromTheMenu();
    void enterOpensTheFileAndSelectsTheHit();
    void stopEndsAHeldSearch();
};

void TestSiteSearch::siteRows()
{
    Site site;
    SiteSearch search;
    search.SetReader(RefuseLocked);
    const QList<FoundRow> rows = RunSearch(search, site.dir.path(), kWord);
    const QList<FoundRow> expected = {
        {"euc/deep/page.html", 3, QStringLiteral("<b>検索語</b>")},
        {"index.html", 2, QStringLiteral("<p>ここに検索語があります</p>")},
        {"index.html", 3, QStringLiteral("<p>検索語と検索語</p>")},
        {"index.html", 3, QStringLiteral("<p>検索語と検索語</p>")},
        {"linked/more.html", 1, kWord},
        {"sjis/page.htm", 2, QStringLiteral("<p>検索語</p>")},
        {"utf16.html", 2, QStringLiteral("UTF-16 の検索語")},
    };
    QCOMPARE(rows, expected);
    const SiteSearchCounts counts = search.Counts();
    QCOMPARE(counts.files, 8);  // the pages, style.css, picture.html and locked.html; not notes.txt
    QCOMPARE(counts.done, 8);
    QCOMPARE(counts.hits, qsizetype(7));
    QCOMPARE(counts.filesWithHits, 5);
    QCOMPARE(counts.unreadable, 1);
    QCOMPARE(counts.binary, 1);
}

void TestSiteSearch::namesAndSubfolders_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("files");
    const QStringList all = {"euc/deep/page.html", "index.html",    "linked/more.html", "locked.html",
                             "picture.html",       "sjis/page.htm", "style.css",        "utf16.html"};
    QTest::newRow("default names, sub-folders") << "*.htm;*.html;*.css;*.js" << true << all;
    QTest::newRow("this folder only") << "*.htm;*.html;*.css;*.js" << false
                                      << QStringList{"index.html", "locked.html", "picture.html", "style.css",
                                                     "utf16.html"};
    QTest::newRow("blanks, another case, ?")
        << " *.HTM ; page.htm? " << true << QStringList{"euc/deep/page.html", "sjis/page.htm"};
    QTest::newRow("no pattern: every file")
        << " ; " << false
        << QStringList{"index.html", "locked.html", "notes.txt", "picture.html", "style.css", "utf16.html"};
}

void TestSiteSearch::namesAndSubfolders()
{
    QFETCH(QString, patterns);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, files);
    Site site;
    QCOMPARE(ListSiteFiles(site.dir.path(), SplitNamePatterns(patterns), subfolders), files);
}

void TestSiteSearch::unreadableByPermission()
{
    if (::geteuid() == 0)
        QSKIP("as root a file without read permission is read all the same (siteRows refuses one through the reader)");
    Site site;
    QVERIFY(::chmod(QFile::encodeName(site.Path("locked.html")).constData(), 0) == 0);
    SiteSearch search;
    RunSearch(search, site.dir.path(), kWord);
    QCOMPARE(search.Counts().unreadable, 1);
    QCOMPARE(search.Counts().hits, qsizetype(7));
}

void TestSiteSearch::lineAndPosition_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("found");  // the document's text at each hit
    QTest::newRow("CR LF") << QByteArray("a\r\nb x\r\nx\r\n") << "x" << QList<int>{2, 3} << QList<int>{2, 0} << "x";
    QTest::newRow("LF") << QByteArray("a\nb x\nx\n") << "x" << QList<int>{2, 3} << QList<int>{2, 0} << "x";
    QTest::newRow("lone CR") << QByteArray("a\rb x\rx") << "x" << QList<int>{2, 3} << QList<int>{2, 0} << "x";
    QTest::newRow("mixed, the other style marked")
        << QByteArray("a\r\nb\nc\r\nd\rx\r\nyx") << "x" << QList<int>{5, 6} << QList<int>{0, 1} << "x";
    QTest::newRow("UTF-16, CR LF") << Utf16Le(QStringLiteral("一\r\n二 x\r\n")) << "x" << QList<int>{2} << QList<int>{2}
                                   << "x";
    // 表 is 95 5C in Shift_JIS: a backslash byte that is no backslash.
    QTest::newRow("Shift_JIS trail byte 0x5C")
        << QByteArray::fromHex("955c0d0a5c") << "\\" << QList<int>{2} << QList<int>{0} << "\\";
    QTest::newRow("regex anchors at each line") << QStringLiteral("<p>a</p>\r\nx <p>\r\n<p>b\r\n").toUtf8() << "re:^<p>"
                                                << QList<int>{1, 3} << QList<int>{0, 0} << "<p>";
    QTest::newRow("regex over a CR LF break")
        << QByteArray("1\r\nxa\r\nby\r\nza\r\nb") << "re:a\\nb" << QList<int>{2, 4} << QList<int>{1, 1} << "a\r\nb";
    QTest::newRow("regex over the LF of a CR LF page")
        << QByteArray("1\r\nx\r\nza\nb\r\n") << "re:a\\nb" << QList<int>{3} << QList<int>{1} << "a\nb";
}

void TestSiteSearch::lineAndPosition()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, what);
    QFETCH(QList<int>, lines);
    QFETCH(QList<int>, columns);
    QFETCH(QString, found);
    const bool regex = what.startsWith(QStringLiteral("re:"));
    const std::optional<SiteMatcher> matcher = SiteMatcher::Make({regex ? what.mid(3) : what, regex, true}, nullptr);
    QVERIFY(matcher);
    std::vector<SiteHit> hits;
    QCOMPARE(SearchSiteBytes(bytes, *matcher, hits, 100), qsizetype(lines.size()));
    // The position is the hit's place in the document as Open gives it to the editor.
    const QString document = ToDocumentText(DecodeDocument(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const SiteHit& hit = hits[size_t(i)];
        QCOMPARE(hit.line, lines[i]);
        QCOMPARE(hit.column, qsizetype(columns[i]));
        QCOMPARE(document.mid(hit.position, hit.length), found);
        QVERIFY(found.startsWith(hit.lineText.mid(hit.markStart, hit.markLength)));
    }
}

void TestSiteSearch::rawBytesNeverHideAHit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("count");
    QTest::newRow("ASCII, another case") << QByteArray("<P>Keyword KEYWORD keyword</P>") << "keyword" << false << 3;
    QTest::newRow("ASCII, case kept") << QByteArray("<P>Keyword KEYWORD keyword</P>") << "keyword" << true << 1;
    // U+017F LATIN SMALL LETTER LONG S has S as its upper case, and is no ASCII byte.
    QTest::newRow("long s in UTF-8") << QStringLiteral("日本 \u017Fection").toUtf8() << "section" << false << 1;
    // ∵ has three codes in Shift_JIS (81E6, and the NEC and IBM rows' 879A, FA5B).
    QTest::newRow("NEC row's twin code") << QByteArray::fromHex("93fa967b879a") << "∵" << true << 1;
    QTest::newRow("IBM row's twin code") << QByteArray::fromHex("93fa967bfa5b") << "∵" << true << 1;
    QTest::newRow("full-width letters, another case")
        << QByteArray::fromHex("93fa967b826082618262") << "ａｂｃ" << false << 1;
    QTest::newRow("EUC-JP") << QByteArray("<meta charset=\"EUC-JP\">") + kWordEuc << kWord << true << 1;
    QTest::newRow("EUC-JP, the word not there")
        << QByteArray("<meta charset=\"EUC-JP\">") + QByteArray::fromHex("c6fccbdc") << kWord << true << 0;
    QTest::newRow("UTF-16 LE") << Utf16Le(QStringLiteral("abc 検索語")) << kWord << false << 1;
    QTest::newRow("UTF-16 LE, ASCII another case") << Utf16Le(QStringLiteral("日本 ABC")) << "abc" << false << 1;
    QTest::newRow("UTF-16 BE") << QByteArray::fromHex("feff00410042") << "ab" << false << 1;
    QTest::newRow("ISO-2022-JP") << QByteArray("\x1b$BF|K\\\x1b(B") << "日本" << true << 1;
}

void TestSiteSearch::rawBytesNeverHideAHit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(int, count);
    const std::optional<SiteMatcher> matcher = SiteMatcher::Make({what, false, matchCase}, nullptr);
    QVERIFY(matcher);
    std::vector<SiteHit> hits;
    QCOMPARE(SearchSiteBytes(bytes, *matcher, hits, 100), qsizetype(count));
    // The same as the find dialog finds in the document Open gives.
    const QString text = DecodeDocument(bytes).text;
    int found = 0;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = 0; (at = FindDownward(text, what, at, cs)) >= 0; at += what.size())
        ++found;
    QCOMPARE(found, count);
}

void TestSiteSearch::invalidPattern()
{
    QString error;
    QVERIFY(!SiteMatcher::Make({QStringLiteral("(検索"), true, false}, &error));
    QVERIFY2(error.startsWith(QStringLiteral("正規表現が正しくありません")), qPrintable(error));
    QVERIFY(!SiteMatcher::Make({QString(), false, false}, &error));
}

void TestSiteSearch::dialogFromTheMenu()
{
    Site site;
    EditorFixture f;
    f.platform.settings[QStringLiteral("sitesearch/Folder")] = site.Path("euc");
    f.Start();
    f.editor().siteSearchPanel->Search().SetReader(RefuseLocked);
    f.SetDocument(QStringLiteral("<p>検索語</p>"), 3, 3);

    auto& dialog = f.OpenByMenu("ファイルから検索", &Editor::formSiteSearch);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ファイルから検索"));
    // The selection to look for; an untitled document searches the folder searched last.
    QCOMPARE(dialog.TextBox().text(), kWord);
    QCOMPARE(dialog.FolderBox().text(), site.Path("euc"));
    QCOMPARE(dialog.NamesBox().text(), QStringLiteral("*.htm;*.html;*.css;*.js"));
    QVERIFY(dialog.SubfoldersBox().isChecked());
    f.platform.AnswerFolder(site.dir.path());
    dialog.BrowseButton().click();
    QCOMPARE(f.platform.folderDialogs, QStringList{site.Path("euc")});
    QCOMPARE(dialog.FolderBox().text(), site.dir.path());

    // A pattern that does not compile says why and searches nothing.
    dialog.RegexBox().setChecked(true);
    dialog.TextBox().setText(QStringLiteral("検索[語"));
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog.SearchButton().click();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages[0].text.startsWith(QStringLiteral("正規表現が正しくありません")));
    QVERIFY(dialog.isVisible());
    SiteSearchPanel& panel = *f.editor().siteSearchPanel;
    QVERIFY(panel.isHidden());

    dialog.TextBox().setText(QStringLiteral("検索語$"));
    QSignalSpy finished(&panel, &SiteSearchPanel::searchFinished);
    dialog.SearchButton().click();
    QTRY_VERIFY(!f.editor().formSiteSearch);
    QVERIFY(panel.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(panel.RowCount(), 2);
    const QAbstractItemModel& model = *panel.View().model();
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("linked/more.html"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("utf16.html"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("行 2"));
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("UTF-16 の検索語"));
    QCOMPARE(panel.StatusText(),
             QStringLiteral("「検索語$」: 8 ファイル中 2 ファイルで 2 件見つかりました。"
                            "　読み込めなかったファイル: 1　テキストでないため飛ばしたファイル: 1"));
    QVERIFY(panel.StopButton().isHidden());

    // The next opening proposes what was searched, in the folder of the document.
    f.editor().state.SavedPath = site.Path("sjis/page.htm");
    f.SetDocument(QString());
    auto& again = f.OpenByMenu("ファイルから検索", &Editor::formSiteSearch);
    QCOMPARE(again.TextBox().text(), QStringLiteral("検索語$"));
    QVERIFY(again.RegexBox().isChecked());
    QCOMPARE(again.FolderBox().text(), site.Path("sjis"));
    again.CancelButton().click();
}

void TestSiteSearch::enterOpensTheFileAndSelectsTheHit()
{
    Site site;
    EditorFixture f;
    f.Start();
    SiteSearchPanel& panel = *f.editor().siteSearchPanel;
    panel.Search().SetReader(RefuseLocked);
    QSignalSpy finished(&panel, &SiteSearchPanel::searchFinished);
    panel.Start(*SiteMatcher::Make({kWord, false, false}, nullptr), site.dir.path(), SplitNamePatterns("*.htm;*.html"),
                true, kWord);
    QVERIFY(finished.wait(20000));
    QCOMPARE(panel.RowCount(), 7);
    f.SetDocument(QStringLiteral("変更した文書"));
    f.state().Modified = true;

    // The third hit: the second one on line 3 of index.html. The save question comes first.
    const auto press = [&](int row) {
        panel.View().setCurrentIndex(panel.View().model()->index(row, 0));
        QTest::keyClick(&panel.View(), Qt::Key_Return);
    };
    f.platform.AnswerMessage(MessageAnswer::No);
    press(3);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("保存しますか？"));
    QCOMPARE(f.state().SavedPath(), site.Path("index.html"));
    QCOMPARE(f.text1().SelText(), kWord);
    QCOMPARE(f.text1().SelStart(), qsizetype(8 + 20 + 3 + 4));  // "<html>\r\n", line 2 and "<p>検索語と"

    // Another hit in the same file, edited meanwhile: no question, no reading again.
    f.text1().SetSelection(0, 0);
    f.state().Modified = true;
    press(1);
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.state().Modified);
    QCOMPARE(f.text1().SelStart(), qsizetype(8 + 6));

    // A hit in a Shift_JIS page; the save question answered Cancel keeps the document.
    f.platform.AnswerMessage(MessageAnswer::Cancel);
    press(5);
    QCOMPARE(f.state().SavedPath(), site.Path("index.html"));
    f.state().Modified = false;
    press(5);
    QCOMPARE(f.state().SavedPath(), site.Path("sjis/page.htm"));
    QCOMPARE(f.text1().SelText(), kWord);
    QCOMPARE(EncodingName(f.state().DocumentEncoding()), QStringLiteral("Shift_JIS"));
}

void TestSiteSearch::stopEndsAHeldSearch()
{
    Site site;
    // Every read waits until the test lets it go, however fast the machine is.
    QSemaphore gate;
    EditorFixture f;
    // Let go of every read before the editor goes, also when a check fails.
    const auto letGo = qScopeGuard([&gate] { gate.release(1000); });
    f.Start();
    SiteSearchPanel& panel = *f.editor().siteSearchPanel;
    panel.Search().SetReader([&gate](const QString& path, QByteArray& bytes) {
        gate.acquire();
        return ReadSiteFile(path, bytes);
    });
    panel.Search().SetProgressInterval(10);
    panel.Start(*SiteMatcher::Make({kWord, false, false}, nullptr), site.dir.path(),
                SplitNamePatterns("*.htm;*.html;*.css;*.js"), true, kWord);
    QTRY_COMPARE(panel.StatusText(), QStringLiteral("0 / 8 ファイル、0 件"));
    QVERIFY(panel.StopButton().isVisible());
    gate.release(1);
    QTRY_VERIFY(panel.StatusText().startsWith(QStringLiteral("1 / 8 ファイル、")));

    QSignalSpy finished(&panel, &SiteSearchPanel::searchFinished);
    panel.StopButton().click();
    QCOMPARE(finished.size(), 1);  // at once, with files still held
    QVERIFY(!panel.Searching());
    QVERIFY2(panel.StatusText().startsWith(QStringLiteral("中止しました（1 / 8 ファイル、")),
             qPrintable(panel.StatusText()));
    QVERIFY(panel.StopButton().isHidden());
    const int rows = panel.RowCount();
    QVERIFY(rows <= 1);
    // What the workers still find is dropped.
    gate.release(100);
    QVERIFY(panel.Search().TakeHits().empty());
    QCOMPARE(panel.RowCount(), rows);
}

QTEST_MAIN(TestSiteSearch)
#include "tst_site_search.moc"
