// The live preview as the user meets it: View > ライブプレビュー (F4), the
// dock at the right, the page made from the text as it stands (typed, read
// in its own encoding, untitled), its folder as the base, refreshes that keep
// the scroll position, a page that hangs, links, and the caret and Ctrl+click
// following each other on markup the browser repairs.
#include "document/document_codec.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "editor_fixture.h"
#include "preview/preview_engine.h"
#include "preview/preview_panel.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <unistd.h>

namespace {

// Generous: the engine's first start on a loaded CI machine takes seconds.
constexpr int kPageMs = 60000;

PreviewPanel& Panel(EditorFixture& f) { return *f.editor().previewPanel; }

// The value of a script in the shown page; an invalid value when the page
// does not answer in time.
QVariant Evaluate(EditorFixture& f, const QString& script)
{
    PreviewEngine* engine = Panel(f).Engine();
    if (!engine)
        return QVariant();
    auto answer = std::make_shared<std::optional<QVariant>>();
    engine->RunScript(script, [answer](const QVariant& value) { *answer = value; });
    if (!QTest::qWaitFor([&answer] { return answer->has_value(); }, 10000))
        return QVariant();
    return answer->value_or(QVariant());
}

// Waits until the script's value in the page is `expected`.
bool PageShows(EditorFixture& f, const QString& script, const QVariant& expected, int timeoutMs = kPageMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QVariant last;
    while (!deadline.hasExpired()) {
        last = Evaluate(f, script);
        if (last == expected)
            return true;
    }
    qWarning("%s gave %s, not %s", qPrintable(script), qPrintable(last.toString()), qPrintable(expected.toString()));
    return false;
}

void OpenPane(EditorFixture& f)
{
    QVERIFY(f.Trigger(QStringLiteral("ライブプレビュー")));
    QVERIFY(!Panel(f).isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(Panel(f).PagesShown() > 0, kPageMs);
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// A page long enough to scroll: numbered paragraphs around `middle`.
QString LongPage(const QString& middle, int paragraphs = 120)
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><title>長いページ</title></head><body>\n");
    for (int i = 0; i < paragraphs; ++i)
        page += QStringLiteral("<p>段落 %1</p>\n").arg(i);
    page += middle;
    for (int i = 0; i < paragraphs; ++i)
        page += QStringLiteral("<p>後の段落 %1</p>\n").arg(i);
    return page + QStringLiteral("</body></html>\n");
}

// The middle of an element of the page, in the view's pixels; brought into
// view first.
QPoint ElementCentre(EditorFixture& f, const QString& selector)
{
    const QVariantList box =
        Evaluate(f, QStringLiteral("(function () { const e = document.querySelector('%1');"
                                   " e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                                   " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                        .arg(selector))
            .toList();
    if (box.size() != 2)
        return QPoint(-1, -1);
    return QPoint(int(box[0].toDouble()), int(box[1].toDouble()));
}

QWidget& Surface(EditorFixture& f)
{
    QWidget* view = Panel(f).Engine()->Widget();
    return view->focusProxy() ? *view->focusProxy() : *view;
}

}  // namespace

class LivePreviewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { dir_.emplace(); }
    void cleanup() { dir_.reset(); }

    void menuItemOpensThePaneAndIsRemembered()
    {
        EditorFixture f;
        f.Start();
        QAction* item = f.form1().MenuAction(QStringLiteral("ライブプレビュー"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F4));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(Panel(f).isHidden());
        // Nothing of the engine runs before the pane is first shown.
        QVERIFY(!Panel(f).Engine());

        OpenPane(f);
        QVERIFY(item->isChecked());
        QCOMPARE(Panel(f).windowTitle(), QStringLiteral("ライブプレビュー"));
        QCOMPARE(f.form1().dockWidgetArea(&Panel(f)), Qt::RightDockWidgetArea);
        QCOMPARE(f.platform.settings.value(QStringLiteral("view/Preview")), QStringLiteral("1"));

        // The close box closes it like the menu item, and the tick follows.
        Panel(f).close();
        QVERIFY(Panel(f).isHidden());
        QVERIFY(!item->isChecked());
        QCOMPARE(f.platform.settings.value(QStringLiteral("view/Preview")), QStringLiteral("0"));

        // The next run opens it as it was left.
        EditorFixture next;
        next.platform.settings.insert(QStringLiteral("view/Preview"), QStringLiteral("1"));
        next.Start();
        QVERIFY(!Panel(next).isHidden());
        QVERIFY(next.form1().IsMenuTicked(QStringLiteral("ライブプレビュー")));
    }

    void typedHeadingShows()
    {
        EditorFixture f;
        f.Start();
        OpenPane(f);
        // Untitled: the template's page renders without a base.
        QVERIFY(PageShows(f, QStringLiteral("document.body !== null"), true));
        const QString text = f.text1().Text();
        f.text1().SetSelStart(text.indexOf(QStringLiteral("<BODY>")) + 8);
        f.text1().SetFocus();
        const int before = Panel(f).PagesShown();
        QTest::keyClicks(&f.text1(), QStringLiteral("<h1>Typed & shown"));
        QVERIFY(f.text1().Text().contains(QStringLiteral("<h1>Typed & shown")));
        QVERIFY(PageShows(
            f, QStringLiteral("document.querySelector('h1') ? document.querySelector('h1').textContent.trim() : ''"),
            QStringLiteral("Typed & shown")));
        // One refresh for the burst of keys, not one per key.
        QTRY_VERIFY_WITH_TIMEOUT(Panel(f).PagesShown() > before, kPageMs);
        QVERIFY(Panel(f).PagesShown() - before < 5);
    }

    void pageShowsAsTheEditorDecodedIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        const auto page = [](const char* head, TextEncoding encoding) {
            const QString text = QString::fromLatin1(head)
                                 + QStringLiteral("<body><p id=\"t\">日本語の文章、ソ表能</p></body></html>\n");
            return EncodeDocument(text, encoding).bytes;
        };
        QTest::newRow("Shift_JIS without a declaration")
            << page("<html><head><title>t</title></head>", TextEncoding::Cp932) << int(TextEncoding::Cp932);
        QTest::newRow("Shift_JIS declared as ISO-8859-1")
            << page("<html><head><meta charset=\"iso-8859-1\"></head>", TextEncoding::Cp932)
            << int(TextEncoding::Cp932);
        QTest::newRow("UTF-8 declared as Shift_JIS")
            << page("<html><head><meta charset=\"Shift_JIS\"></head>", TextEncoding::Utf8) << int(TextEncoding::Utf8);
    }

    void pageShowsAsTheEditorDecodedIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        const QString path = WriteFile(dir_->filePath(QStringLiteral("page.html")), bytes);
        EditorFixture f;
        f.Start(path);
        QCOMPARE(f.state().DocumentEncoding, TextEncoding(encoding));
        OpenPane(f);
        QVERIFY(PageShows(f, QStringLiteral("document.getElementById('t').textContent"),
                          QStringLiteral("日本語の文章、ソ表能")));
    }

    void pageTakesItsFolderAsBase()
    {
        const QString site = dir_->filePath(QStringLiteral("site"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QDir().mkpath(site + QStringLiteral("/img"));
        QVERIFY(picture.save(site + QStringLiteral("/img/pic.png")));
        QVERIFY(picture.scaled(12, 8).save(dir_->filePath(QStringLiteral("shared.png"))));
        WriteFile(site + QStringLiteral("/style.css"), "h1 { color: rgb(204, 0, 0); }");
        WriteFile(site + QStringLiteral("/secret.txt"), "secret");
        WriteFile(dir_->filePath(QStringLiteral("outside.conf")), "document.title = 'ran';");
        const QString path = WriteFile(
            site + QStringLiteral("/index.html"),
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"style.css\">"
            "<script src=\"../outside.conf\"></script></head><body><h1>\xe8\xa6\x8b\xe5\x87\xba\xe3\x81\x97</h1>"
            "<img id=\"pic\" src=\"img/pic.png\"><img id=\"shared\" src=\"../shared.png\">"
            "<script>fetch('secret.txt').then(r => r.text()).then(t => document.body.dataset.read = t,"
            " () => document.body.dataset.read = 'refused');</script></body></html>");
        EditorFixture f;
        f.Start(path);
        OpenPane(f);
        QVERIFY(PageShows(f, QStringLiteral("document.getElementById('pic').naturalWidth"), 40));
        QVERIFY(PageShows(f, QStringLiteral("document.getElementById('shared').naturalWidth"), 12));
        QVERIFY(PageShows(f, QStringLiteral("getComputedStyle(document.querySelector('h1')).color"),
                          QStringLiteral("rgb(204, 0, 0)")));
        // Scripts read no files, and outside its folder the page gets only
        // the kinds of files pages show.
        QVERIFY(PageShows(f, QStringLiteral("document.body.dataset.read"), QStringLiteral("refused")));
        QCOMPARE(Evaluate(f, QStringLiteral("document.title")), QVariant(QString()));
    }

    void scrollPositionSurvivesRefreshes()
    {
        EditorFixture f;
        f.Start();
        f.SetDocument(LongPage(QString()));
        OpenPane(f);
        QVERIFY(PageShows(f, QStringLiteral("window.scrollTo(0, 1500), window.scrollY"), 1500));
        // Typing into the paragraph in view, so that following the caret has
        // nothing to scroll to.
        const QVariant shownAt = Evaluate(
            f, QStringLiteral("+document.elementFromPoint(10, window.innerHeight / 2).getAttribute('data-pomuro-at')"));
        QVERIFY(shownAt.isValid());
        const qsizetype at = f.text1().Text().indexOf(u'>', shownAt.toLongLong()) + 1;
        for (int i = 0; i < 10; ++i) {
            const int shown = Panel(f).PagesShown();
            f.text1().SetSelStart(at);
            QTest::keyClick(&f.text1(), Qt::Key_X);
            QTRY_VERIFY_WITH_TIMEOUT(Panel(f).PagesShown() > shown, kPageMs);
            QVERIFY(PageShows(f, QStringLiteral("document.body.textContent.split('x').length - 1"), i + 1));
            QCOMPARE(Evaluate(f, QStringLiteral("window.scrollY")).toInt(), 1500);
        }
    }

    void hangingPageLeavesTheEditorTyping()
    {
        EditorFixture f;
        f.Start();
        f.SetDocument(QStringLiteral("<html><body><p>止まるページ</p><script>while (true) {}</script></body></html>"));
        QVERIFY(f.Trigger(QStringLiteral("ライブプレビュー")));
        f.text1().SetSelStart(0);
        f.text1().SetFocus();
        QTRY_COMPARE_WITH_TIMEOUT(Panel(f).NoticeText(), QStringLiteral("プレビューが応答しません"), kPageMs);
        // The window takes keys while the page is stuck.
        QTest::keyClicks(&f.text1(), QStringLiteral("abc"));
        QVERIFY(f.text1().Text().startsWith(QStringLiteral("abc<html>")));
        auto* reload = Panel(f).findChild<QPushButton*>(QStringLiteral("PreviewReload"));
        QVERIFY(reload && reload->isVisible());
        QCOMPARE(reload->text(), QStringLiteral("再読み込み"));

        // Once the loop is gone, the pane shows the page again.
        f.text1().SetSelection(0, f.text1().Text().size());
        f.text1().SetSelText(QStringLiteral("<html><body><p id=\"ok\">動くページ</p></body></html>"));
        QVERIFY(PageShows(f, QStringLiteral("document.getElementById('ok') ? 1 : 0"), 1));
        QTRY_VERIFY_WITH_TIMEOUT(Panel(f).NoticeText().isEmpty(), kPageMs);
        QVERIFY(Panel(f).Responding());
    }

    void paneAndCaretFollowEachOther_data()
    {
        QTest::addColumn<QString>("target");    // a selector in the page
        QTest::addColumn<QString>("startTag");  // the tag in the source it comes from
        // A paragraph without its end tag; cells of a table without tbody.
        QTest::newRow("paragraph left open") << QStringLiteral("#open") << QStringLiteral("<p id=\"open\">");
        QTest::newRow("cell of a table without tbody") << QStringLiteral("#cell") << QStringLiteral("<td id=\"cell\">");
        QTest::newRow("text in the cell") << QStringLiteral("#cell b") << QStringLiteral("<b>");
    }

    void paneAndCaretFollowEachOther()
    {
        QFETCH(QString, target);
        QFETCH(QString, startTag);
        const QString middle = QStringLiteral(
            "<p id=\"open\">開いたままの段落\n<table id=\"table\"><tr><td>一</td>"
            "<td id=\"cell\"><b>太字</b>のセル</td></tr>"
            "</table>\n");
        EditorFixture f;
        f.Start();
        f.SetDocument(LongPage(middle));
        OpenPane(f);
        QVERIFY(PageShows(f, QStringLiteral("document.querySelector('tbody') !== null"), true));
        QCOMPARE(Evaluate(f, QStringLiteral("window.scrollY")).toInt(), 0);

        // The caret inside the tag far down brings its element into view.
        const QString text = f.text1().Text();
        const qsizetype tagAt = text.indexOf(startTag);
        QVERIFY(tagAt > 0);
        f.text1().SetSelStart(tagAt + startTag.size());
        const QString inView = QStringLiteral(
                                   "(function () { const r = document.querySelector('%1').getBoundingClientRect();"
                                   " return r.top >= 0 && r.bottom <= window.innerHeight; })()")
                                   .arg(target);
        QVERIFY(PageShows(f, inView, true));
        QVERIFY(Evaluate(f, QStringLiteral("window.scrollY")).toInt() > 0);

        // Ctrl+click in the pane puts the caret at the start of the tag.
        f.text1().SetSelStart(0);
        const QPoint centre = ElementCentre(f, target);
        QVERIFY(centre.x() >= 0);
        QTest::mouseClick(&Surface(f), Qt::LeftButton, Qt::ControlModifier, centre);
        QTRY_COMPARE_WITH_TIMEOUT(f.text1().SelStart(), tagAt, kPageMs);
        QCOMPARE(f.text1().Text(), text);
    }

    void linksOpenInTheBrowser()
    {
        const QString path = WriteFile(
            dir_->filePath(QStringLiteral("links.html")),
            "<html><body><p><a id=\"near\" href=\"other.html#part\">near</a></p>"
            "<p><a id=\"far\" href=\"https://example.invalid/page\" target=\"_blank\">far</a></p></body></html>");
        EditorFixture f;
        f.Start(path);
        OpenPane(f);
        QVERIFY(PageShows(f, QStringLiteral("document.links.length"), 2));
        const QString shownAt = Evaluate(f, QStringLiteral("location.href")).toString();

        QTest::mouseClick(&Surface(f), Qt::LeftButton, Qt::NoModifier, ElementCentre(f, QStringLiteral("#near")));
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.openedUrls.size(), 1, kPageMs);
        QUrl near = QUrl::fromLocalFile(dir_->filePath(QStringLiteral("other.html")));
        near.setFragment(QStringLiteral("part"));
        QCOMPARE(f.platform.openedUrls[0], near);

        QTest::mouseClick(&Surface(f), Qt::LeftButton, Qt::NoModifier, ElementCentre(f, QStringLiteral("#far")));
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.openedUrls.size(), 2, kPageMs);
        QCOMPARE(f.platform.openedUrls[1], QUrl(QStringLiteral("https://example.invalid/page")));
        // The pane stays on the page.
        QCOMPARE(Evaluate(f, QStringLiteral("location.href")).toString(), shownAt);
    }

    void sandboxRefusalIsToldNotFatal_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("disable");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("refuses");
        QTest::newRow("a user") << false << false << QString() << false;
        QTest::newRow("root") << true << false << QString() << true;
        QTest::newRow("root, sandbox turned off") << true << true << QString() << false;
        QTest::newRow("root, --no-sandbox") << true << false << QStringLiteral("--foo --no-sandbox") << false;
        QTest::newRow("root, a look-alike flag") << true << false << QStringLiteral("--no-sandboxes") << true;
    }

    // As root with the sandbox on, the engine would end the whole program:
    // the pane says why instead, and the editor goes on.
    void sandboxRefusalIsToldNotFatal()
    {
        QFETCH(bool, root);
        QFETCH(bool, disable);
        QFETCH(QString, flags);
        QFETCH(bool, refuses);
        QCOMPARE(EngineSandboxRefuses(root, disable, flags), refuses);
        if (!refuses || !flags.isEmpty() || ::geteuid() != 0)
            return;
        // Root, as CI runs: the pane is opened with the sandbox left on.
        const QByteArray was = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const auto restore = qScopeGuard([&was] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", was); });
        EditorFixture f;
        f.Start();
        QVERIFY(f.Trigger(QStringLiteral("ライブプレビュー")));
        QTRY_VERIFY_WITH_TIMEOUT(
            std::ranges::any_of(Panel(f).findChildren<QLabel*>(),
                                [](QLabel* label) { return label->isVisible() && label->text().contains(u"root"); }),
            kPageMs);
        QVERIFY(!Panel(f).Engine());
        QTest::keyClicks(&f.text1(), QStringLiteral("x"));
        QVERIFY(f.text1().Text().contains(u'x'));
    }

private:
    std::optional<QTemporaryDir> dir_;
};

int main(int argc, char** argv)
{
    // The engine refuses to start its sandbox as root, which is how CI runs.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    LivePreviewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_live_preview.moc"
