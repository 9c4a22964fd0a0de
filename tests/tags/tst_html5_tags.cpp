// Today's HTML elements through their menu items and palette keys: each wraps
// the selection (or puts its pair at the caret) in tags of the page's case, the time element asks for its
// date with the palette hidden, and one Undo takes each back.
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "editor/text_area.h"
#include "shell/main_window.h"

#include <QMenuBar>
#include <QTest>

class TestHtml5Tags : public QObject {
    Q_OBJECT
private slots:
    void wrap_data();
    void wrap();
    void time_data();
    void time();
    void timePromptHidesThePalette_data();
    void timePromptHidesThePalette();
};

namespace {

// A command and the tags it puts around the selection.
struct TagRow {
    const char* item;  // menu item
    const char* key;   // palette key
    QString open;
    QString close;
};

const QList<TagRow>& TagRows()
{
    static const QList<TagRow> rows{
        {"HTML5ヘッダー", "header", "<HEADER>", "</HEADER>"},
        {"HTML5ナビゲーション", "nav", "<NAV>", "</NAV>"},
        {"HTML5メイン", "main", "<MAIN>", "</MAIN>"},
        {"HTML5セクション", "section", "<SECTION>", "</SECTION>"},
        {"HTML5記事", "article", "<ARTICLE>", "</ARTICLE>"},
        {"HTML5補足", "aside", "<ASIDE>", "</ASIDE>"},
        {"HTML5フッター", "footer", "<FOOTER>", "</FOOTER>"},
        {"HTML5図と説明", "figure", "<FIGURE>", "<FIGCAPTION></FIGCAPTION></FIGURE>"},
        {"HTML5折りたたみ", "details", "<DETAILS><SUMMARY></SUMMARY>", "</DETAILS>"},
        {"HTML5強い重要性", "strong", "<STRONG>", "</STRONG>"},
        {"HTML5強調", "em", "<EM>", "</EM>"},
        {"HTML5マーク", "mark", "<MARK>", "</MARK>"},
        {"HTML5注記", "small", "<SMALL>", "</SMALL>"},
    };
    return rows;
}

enum class Case { Selection, CaretAfter, CaretInside, SelectionOverLines, Palette, LowerCasePage };

}  // namespace

Q_DECLARE_METATYPE(Case)

void TestHtml5Tags::wrap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Case>("how");
    const std::pair<Case, const char*> cases[] = {
        {Case::Selection, "selection"},
        {Case::CaretAfter, "no selection"},
        {Case::CaretInside, "no selection, caret inside"},
        {Case::SelectionOverLines, "selection over lines"},
        {Case::Palette, "palette key"},
        {Case::LowerCasePage, "lower-case page"},
    };
    for (int i = 0; i < TagRows().size(); ++i)
        for (const auto& [how, name] : cases)
            QTest::addRow("%s, %s", TagRows()[i].key, name) << i << how;
}

void TestHtml5Tags::wrap()
{
    QFETCH(int, row);
    QFETCH(Case, how);
    const TagRow& r = TagRows()[row];

    EditorFixture f;
    f.platform.settings.insert("edit/CaretInside", how == Case::CaretInside ? "1" : "0");
    f.Start();
    // "x" before, "y" after the place the command works on; on a lower-case
    // page they are tags.
    const bool lower = how == Case::LowerCasePage;
    QString inner;
    if (how == Case::Selection || how == Case::Palette || lower)
        inner = QStringLiteral("本文 <B>");
    else if (how == Case::SelectionOverLines)
        inner = QStringLiteral("a\r\nb");
    const QString x = lower ? QStringLiteral("<p>") : QStringLiteral("x");
    const QString y = lower ? QStringLiteral("</p>") : QStringLiteral("y");
    const QString before = x + inner + y;
    f.SetDocument(before, x.size(), inner.size());
    f.state().Modified = 0;
    f.form1().menuBar()->setFocus();
    const bool paletteShown = PaletteVisible(f.editor());

    if (how == Case::Palette)
        QVERIFY(f.ClickPalette(r.key));
    else
        QVERIFY(f.Trigger(r.item));

    // The selected text is never touched, whatever the page's case.
    const QString expected =
        x + (lower ? r.open.toLower() : r.open) + inner + (lower ? r.close.toLower() : r.close) + y;
    QCOMPARE(f.text1().Text(), expected);
    const qsizetype caret = how == Case::CaretInside ? x.size() + r.open.size() : expected.size() - y.size();
    QCOMPARE(f.text1().SelStart(), caret);
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(f.text1().hasFocus());
    // Nothing asked, the palette left alone.
    QVERIFY(f.platform.prompts.isEmpty() && f.platform.messages.isEmpty());
    QCOMPARE(PaletteVisible(f.editor()), paletteShown);

    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), before);
}

namespace {

struct TimeRow {
    QString text{};
    int selStart = 0;
    int selLength = 0;
    bool cancel = false;
    QString answer{};
    QString expected{};
    int caret = 0;
};

}  // namespace

void TestHtml5Tags::time_data()
{
    QTest::addColumn<TimeRow>("row");
    QTest::newRow("the selection is the text shown")
        << TimeRow{.text = "開店は4月1日です",
                   .selStart = 3,
                   .selLength = 4,
                   .answer = "2024-04-01",
                   .expected = "開店は<TIME DATETIME=\"2024-04-01\">4月1日</TIME>です",
                   .caret = 42};
    QTest::newRow("nothing selected")
        << TimeRow{.text = "ab",
                   .selStart = 1,
                   .answer = "09:30",
                   .expected = "a<TIME DATETIME=\"09:30\"></TIME>b",
                   .caret = 31};
    QTest::newRow("the answer goes in as typed")
        << TimeRow{.answer = "2024-04-01T09:00+09:00",
                   .expected = "<TIME DATETIME=\"2024-04-01T09:00+09:00\"></TIME>",
                   .caret = 47};
    QTest::newRow("lower-case page: the tags follow, the answer stays")
        << TimeRow{.text = "<p>x</p>",
                   .selStart = 3,
                   .selLength = 1,
                   .answer = "2024-04-01T09:00Z",
                   .expected = "<p><time datetime=\"2024-04-01T09:00Z\">x</time></p>",
                   .caret = 46};
    QTest::newRow("cancel inserts nothing")
        << TimeRow{.text = "abc", .selStart = 1, .selLength = 1, .cancel = true, .expected = "abc", .caret = 1};
}

void TestHtml5Tags::time()
{
    QFETCH(TimeRow, row);
    EditorFixture f;
    f.Start();
    f.SetDocument(row.text, row.selStart, row.selLength);
    f.state().Modified = 0;
    if (row.cancel)
        f.platform.CancelInput();
    else
        f.platform.AnswerInput(row.answer);

    QVERIFY(f.Trigger("HTML5日時"));
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.platform.prompts.size(), qsizetype(1));
    QCOMPARE(f.platform.prompts[0].title, QStringLiteral("日時"));
    QCOMPARE(f.platform.prompts[0].defaultText, QString());
    QCOMPARE(f.text1().Text(), row.expected);
    QCOMPARE(f.text1().SelStart(), qsizetype(row.caret));
    QCOMPARE(f.state().InputText, row.cancel ? QString() : row.answer);
    QCOMPARE(f.state().Modified, row.cancel ? 0 : 1);
    if (row.cancel) {
        // The selection is left as it was.
        QCOMPARE(f.text1().SelLength(), qsizetype(row.selLength));
        return;
    }
    QCOMPARE(f.text1().SelLength(), qsizetype(0));
    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), row.text);
}

void TestHtml5Tags::timePromptHidesThePalette_data()
{
    QTest::addColumn<bool>("toolboxOn");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("fromPalette");
    QTest::newRow("off, answered") << false << false << false;
    QTest::newRow("off, cancelled") << false << true << false;
    QTest::newRow("on, answered") << true << false << false;
    QTest::newRow("on, cancelled, palette key") << true << true << true;
}

void TestHtml5Tags::timePromptHidesThePalette()
{
    QFETCH(bool, toolboxOn);
    QFETCH(bool, cancel);
    QFETCH(bool, fromPalette);
    EditorFixture f;
    f.Start();
    f.SetDocument("");
    f.state().ToolboxOn = toolboxOn;
    // Visible even when switched off: only hiding and restoring can explain
    // the palette gone afterwards.
    ShowPalette(f.editor());
    if (cancel)
        f.platform.CancelInput();
    else
        f.platform.AnswerInput("2024");
    QVERIFY(fromPalette ? f.ClickPalette("time") : f.Trigger("HTML5日時"));
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);
}

QTEST_MAIN(TestHtml5Tags)
#include "tst_html5_tags.moc"
