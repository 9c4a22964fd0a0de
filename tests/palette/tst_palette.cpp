// The tool palette: its window and buttons, when it shows and hides, and the
// commands its buttons run.
#include "editor_fixture.h"
#include "palette/palette_buttons.h"
#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

// The left edge of the text area's vertical scroll bar column, on the screen.
int ScrollBarLeft(EditorFixture& f)
{
    TextArea& text1 = f.text1();
    const int extent = text1.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &text1);
    return text1.mapToGlobal(QPoint(text1.width() - text1.frameWidth() - extent, 0)).x();
}

// The palette is docked when its frame touches the right edge of the screen
// (the editor's window lies away from it) and it is vertically centred.
bool Docked(EditorFixture& f)
{
    PaletteWindow* p = f.palette();
    const QRect screen = f.platform.screen;
    const QSize outer = p->OuterSize();
    return p->frameGeometry().topLeft()
        == QPoint(screen.width() - outer.width(), (screen.height() - outer.height()) / 2);
}

// A pointer move over the text area, x in pixels from the text area's left edge.
void MovePointer(EditorFixture& f, int x)
{
    QWidget* viewport = f.text1().viewport();
    const QPointF local(x - viewport->x(), 10);
    QMouseEvent move(QEvent::MouseMove, local, viewport->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void ClickTextArea(EditorFixture& f)
{
    QTest::mouseClick(f.text1().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
}

}  // namespace

class TestPalette : public QObject {
    Q_OBJECT
private slots:
    void startupShowsThePaletteDocked();
    void tabsAndButtons();
    void toolboxOffAndOn();
    void closedPaletteComesBackDocked();
    void dockedClearOfTheScrollBar();
    void autoHide();
    void untickingAutoHideShowsAtOnce();
    void clickRestores();
    void minimizeHidesAndRestoreShows();
    void restoreDropsThePalettesMinimizedState_data();
    void restoreDropsThePalettesMinimizedState();
    void buttonRunsTheMenuCommand_data();
    void buttonRunsTheMenuCommand();
    void buttonClickKeepsTheFocus();
    void unknownKeyRunsNothing();
};

void TestPalette::startupShowsThePaletteDocked()
{
    EditorFixture f;
    f.Start();
    PaletteWindow* p = f.palette();
    QVERIFY(p && p->isVisible());
    QCOMPARE(p->objectName(), QStringLiteral("Form2"));
    QCOMPARE(p->windowTitle(), QStringLiteral("ツール"));
    // A tool window of the main window, not one above every program's windows.
    QVERIFY(!(p->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(p->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(p->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(p->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(p->windowHandle() && f.form1().windowHandle());
    QCOMPARE(p->windowHandle()->transientParent(), f.form1().windowHandle());
    QVERIFY(!(p->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(p->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(p->CurrentTab(), 2);
    QVERIFY(Docked(f));
    // The window is the tab control plus 100 by 360 twips.
    const QWidget* tab = p->findChild<QWidget*>("SSTab1");
    QCOMPARE(p->OuterSize(), tab->size() + QSize(7, 24));
    QVERIFY(f.form1().IsMenuTicked("ツールボックス"));
    QVERIFY(!f.form1().IsMenuTicked("自動的に隠す"));
    QCOMPARE(f.state().AutoHideOn, 0);
}

namespace {

// Each tab's toolbar and its buttons, left to right, as key and tooltip; a
// hidden button has neither.
struct ExpectedTab {
    int toolbar;
    QList<std::pair<QString, QString>> buttons;
};
const std::pair<QString, QString> kHiddenButton{QString(), QString()};
const QList<ExpectedTab> kExpectedTabs{
    {0, {{"new", "新規作成"}, {"mopen", "開く"}, {"msave", "名前を付けて保存"}, {"mprint", "印刷"},
         {"cut", "切り取り"}, {"copy", "コピー"}, {"hari", "張り付け"}, {"undo", "元に戻す"},
         {"www", "ブラウザでプレビュー"}, {"pomuro", ""}, {"help", "ヘルプ"}}},
    {1, {{"mhtml", "HTML基本タグ"}, {"head", "ヘッダ"}, {"titol", "タイトル"}, {"mcoler", "背景とテキストの色"},
         {"bgm", "BGM"}, {"com", "コメント"}, {"ref", "ダイナミックドキュメント"}, kHiddenButton,
         {"all", "自動作成"}}},
    {2, {{"br", "改行"}, {"p", "段落"}, {"b", "太字"}, {"i", "斜体"}, {"brink", "点滅"}, {"maqee", "スクロール"},
         {"hr", "罫線"}, {"center", "センタリング"}, {"pre", "整形済みテキスト"}}},
    {3, {{"font", "フォント"}, {"h", "見出し"}, {"sup", "上付添字"}, {"sub", "下付添字"}}},
    {4, {{"link", "同一文章以外へのリンク"}, {"elink", "メールの宛先"}, {"keyw", "キーワード指定"}}},
    {5, {{"mform", "フォームの基本タグ"}, {"textarea", "複数行のテキスト入力欄"}, {"radio", "ラジオボタン"},
         {"check", "チェックボックス"}, {"text", "テキスト入力欄"}, {"pass", "パスワード入力欄"},
         {"reset", "リセットボタン"}, {"submit", "転送ボタン"}, {"select", "選択欄"}, {"action", "転送先の指定"}}},
    {8, {{"tabol", "表の基本タグ"}, {"tr", "列"}, {"td", "セル"}, {"th", "見出し"}, kHiddenButton, kHiddenButton}},
    {7, {{"cols", "縦分割"}, {"rows", "横分割"}, {"src", "表示されるページ"}, {"kihon", "基本のターゲット指定"}}},
    {6, {{"img", "画像の表示"}}},
};

// The tab whose toolbar holds the key.
int TabOfKey(const QString& key)
{
    for (int tab = 0; tab < kExpectedTabs.size(); ++tab)
        for (const auto& [k, tooltip] : kExpectedTabs[tab].buttons)
            if (k == key)
                return tab;
    return -1;
}

}  // namespace

void TestPalette::tabsAndButtons()
{
    EditorFixture f;
    f.Start();
    PaletteWindow* p = f.palette();
    const QStringList captions{"ファイル", "ページ", "テキスト", "フォント", "リンク",
                               "フォーム", "表", "フレーム", "イメージ"};
    int keyed = 0;
    for (int tab = 0; tab < 9; ++tab) {
        QToolButton* header = p->TabButton(tab);
        QCOMPARE(header->text(), captions[tab]);
        // Three rows of three.
        QCOMPARE(header->y() == p->TabButton(tab - tab % 3)->y(), true);
        header->click();
        QCOMPARE(p->CurrentTab(), tab);
        const ExpectedTab& spec = kExpectedTabs[tab];
        QWidget* toolbar = p->findChild<QWidget*>(QStringLiteral("Toolbar1_%1").arg(spec.toolbar));
        QVERIFY(toolbar);
        QVERIFY(toolbar->isVisible());
        const QList<QToolButton*> buttons = toolbar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(buttons.size(), qsizetype(spec.buttons.size()));
        int lastRight = -1;
        int lastTop = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QToolButton* b = buttons[i];
            const QString key = spec.buttons[i].first;
            QCOMPARE(b->property("key").toString(), key);
            QCOMPARE(b->toolTip(), spec.buttons[i].second);
            QVERIFY(b->isEnabled());
            if (key.isEmpty()) {
                QVERIFY(!b->isVisible());
                continue;
            }
            ++keyed;
            QVERIFY2(b->isVisible(), qPrintable(key));
            QVERIFY2(!b->icon().pixmap(22, 22).isNull(), qPrintable(key));
            QCOMPARE(b->accessibleName(), b->toolTip().isEmpty() ? key : b->toolTip());
            // Left to right, then on the next row; inside the palette.
            QVERIFY(b->y() > lastTop || b->x() > lastRight);
            lastRight = b->x();
            lastTop = b->y();
            QVERIFY(QRect(QPoint(), p->size()).contains(QRect(b->mapTo(p, QPoint()), b->size())));
        }
    }
    QCOMPARE(keyed, 54);
}

void TestPalette::toolboxOffAndOn()
{
    EditorFixture f;
    f.Start();
    PaletteWindow* p = f.palette();
    p->move(300, 200);
    const QPoint place = p->pos();
    QVERIFY(f.Trigger("ツールボックス"));
    QVERIFY(!p->isVisible());
    QVERIFY(!f.form1().IsMenuTicked("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, 0);
    // Switched off: a command's restore leaves it hidden.
    RestoreToolbox(f.editor());
    QVERIFY(!p->isVisible());

    QVERIFY(f.Trigger("ツールボックス"));
    QCOMPARE(f.palette(), p);
    QVERIFY(p->isVisible());
    QCOMPARE(p->pos(), place);
    QVERIFY(f.form1().IsMenuTicked("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, 1);
}

void TestPalette::closedPaletteComesBackDocked()
{
    EditorFixture f;
    f.Start();
    QPointer<PaletteWindow> p = f.palette();
    p->SetCurrentTab(5);
    p->move(300, 200);
    QVERIFY(p->close());
    QTRY_VERIFY(p.isNull());
    QVERIFY(!f.palette());
    QVERIFY(!f.form1().IsMenuTicked("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, 0);

    QVERIFY(f.Trigger("ツールボックス"));
    QVERIFY(f.palette() && f.palette()->isVisible());
    QCOMPARE(f.palette()->CurrentTab(), 2);
    QVERIFY(Docked(f));
    QCOMPARE(f.state().ToolboxOn, 1);
}

void TestPalette::dockedClearOfTheScrollBar()
{
    EditorFixture f;
    f.Start();
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("<P>line\r\n");
    f.SetDocument(text);
    // The editor's window reaches the right edge of the screen, as a
    // maximized one does.
    const QRect screen = f.platform.screen;
    f.form1().showNormal();
    f.form1().setGeometry(screen.right() - 700, 100, 701, 800);
    DockPalette(f.editor());
    const QScrollBar* bar = f.text1().verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    const QRect palette = f.palette()->frameGeometry();
    QVERIFY2(palette.right() < barOnScreen.left(), qPrintable(QStringLiteral("palette right %1, bar left %2")
                                                                   .arg(palette.right()).arg(barOnScreen.left())));
    QCOMPARE(palette.right(), ScrollBarLeft(f) - 1);  // still at the right, beside the bar
    QCOMPARE(palette.center().y(), screen.center().y());

    // A window away from the right edge leaves the palette at the screen's edge.
    f.form1().setGeometry(10, 10, 300, 300);
    DockPalette(f.editor());
    QVERIFY(Docked(f));
}

void TestPalette::autoHide()
{
    EditorFixture f;
    f.Start();
    PaletteWindow* p = f.palette();
    p->move(300, 200);
    QVERIFY(f.Trigger("自動的に隠す"));
    QVERIFY(f.form1().IsMenuTicked("自動的に隠す"));
    QCOMPARE(f.state().AutoHideOn, 1);
    QVERIFY(Docked(f));
    QVERIFY(p->isVisible());

    // The line lies at 7000 twips from the text area's left edge.
    HandleTextMouseMove(f.editor(), 6999);
    QVERIFY(!p->isVisible());
    HandleTextMouseMove(f.editor(), 7000);
    QVERIFY(p->isVisible());

    // Real pointer moves: 466 px is 6990 twips, 467 px is 7005 twips.
    MovePointer(f, 466);
    QVERIFY(!p->isVisible());
    p->move(300, 200);
    MovePointer(f, 467);
    QVERIFY(p->isVisible());
    QVERIFY(Docked(f));

    // Docked on every move, even a hidden palette.
    p->move(300, 200);
    MovePointer(f, 10);
    QVERIFY(!p->isVisible());
    QVERIFY(Docked(f));

    // Switched off: the right part of the text area does not bring it back.
    QVERIFY(f.Trigger("ツールボックス"));
    MovePointer(f, 600);
    QVERIFY(!p->isVisible());
    QVERIFY(Docked(f));
}

void TestPalette::untickingAutoHideShowsAtOnce()
{
    EditorFixture f;
    f.Start();
    QVERIFY(f.Trigger("自動的に隠す"));
    MovePointer(f, 10);
    QVERIFY(!f.palette()->isVisible());
    QVERIFY(f.Trigger("自動的に隠す"));
    QCOMPARE(f.state().AutoHideOn, 0);
    QVERIFY(f.palette()->isVisible());
    // Switched off: unticking hides it.
    QVERIFY(f.Trigger("自動的に隠す"));
    QVERIFY(f.Trigger("ツールボックス"));
    QVERIFY(f.Trigger("自動的に隠す"));
    QVERIFY(!f.palette()->isVisible());
    // With auto-hide off, pointer moves change nothing.
    MovePointer(f, 600);
    QVERIFY(!f.palette()->isVisible());
}

void TestPalette::clickRestores()
{
    EditorFixture f;
    f.Start();
    HidePalette(f.editor());
    ClickTextArea(f);
    QVERIFY(f.palette()->isVisible());

    // With auto-hide on, a click does nothing to the palette.
    QVERIFY(f.Trigger("自動的に隠す"));
    HidePalette(f.editor());
    ClickTextArea(f);
    QVERIFY(!f.palette()->isVisible());
}

void TestPalette::minimizeHidesAndRestoreShows()
{
    EditorFixture f;
    f.Start();
    f.form1().showMinimized();
    QTRY_VERIFY(!f.palette()->isVisible());
    f.form1().showNormal();
    QTRY_VERIFY(f.palette()->isVisible());
    f.form1().showMinimized();
    QTRY_VERIFY(!f.palette()->isVisible());
    f.form1().showMaximized();
    QTRY_VERIFY(f.palette()->isVisible());
    // Switched off, a restore leaves it hidden.
    QVERIFY(f.Trigger("ツールボックス"));
    f.form1().showNormal();
    QApplication::processEvents();
    QVERIFY(!f.palette()->isVisible());
}

void TestPalette::restoreDropsThePalettesMinimizedState_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("restored to normal") << false;
    QTest::newRow("restored to maximized") << true;
}

// The window manager minimizes the palette with the editor's window group; a
// palette shown again in that state would make it minimize the group again.
void TestPalette::restoreDropsThePalettesMinimizedState()
{
    QFETCH(bool, maximized);
    EditorFixture f;
    f.Start();
    f.form1().showMinimized();
    QTRY_VERIFY(!f.palette()->isVisible());
    f.palette()->setWindowState(f.palette()->windowState() | Qt::WindowMinimized);
    if (maximized)
        f.form1().showMaximized();
    else
        f.form1().showNormal();
    QTRY_VERIFY(f.palette()->isVisible());
    QVERIFY(!(f.palette()->windowState() & Qt::WindowMinimized));
    QVERIFY(!f.form1().isMinimized());
}

void TestPalette::buttonRunsTheMenuCommand_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("item");
    const QList<std::pair<const char*, const char*>> pairs{
        {"b", "強調"}, {"i", "斜体"}, {"center", "センタリング"}, {"p", "段落"}, {"br", "改行"},
        {"hr", "罫線"}, {"tabol", "表"}, {"pomuro", "SITECREATEDWITHPOMURO"}, {"mform", "フォーム基本タグ"},
        {"brink", "点滅"}, {"com", "コメント"}, {"mhtml", "HTML基本タグ"}, {"head", "ヘッダ"},
        {"maqee", "スクロール"}, {"td", "セル"}, {"tr", "列"}, {"th", "表の見出し"},
        {"sub", "下付添字"}, {"sup", "上付添字"}, {"cut", "切り取り"}, {"copy", "コピー"},
        {"hari", "貼り付け"}, {"undo", "元に戻す"},
    };
    for (const auto& [key, item] : pairs)
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromUtf8(item);
}

void TestPalette::buttonRunsTheMenuCommand()
{
    QFETCH(QString, key);
    QFETCH(QString, item);

    auto run = [&](bool palette) {
        EditorFixture f;
        f.Start();
        f.platform.clipboard = "clip";
        f.SetDocument("abc", 0, 0);
        f.text1().SetFocus();
        QTest::keyClicks(&f.text1(), "x");  // something to undo
        f.text1().SetSelection(1, 2);
        if (palette) {
            // Bring the button's tab to the front, as a user would.
            f.palette()->TabButton(TabOfKey(key))->click();
            [&] { QVERIFY(f.ClickPalette(key)); }();
        } else {
            [&] { QVERIFY(f.Trigger(item)); }();
        }
        return std::tuple(f.text1().Text(), f.text1().SelStart(), f.text1().SelLength(), f.platform.clipboard);
    };
    QCOMPARE(run(true), run(false));
}

void TestPalette::buttonClickKeepsTheFocus()
{
    EditorFixture f;
    f.Start();
    f.form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
    f.SetDocument("", 0, 0);
    f.text1().SetFocus();
    QTest::mouseClick(f.palette()->Button("b"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), &f.text1());
    QCOMPARE(QApplication::activeWindow(), &f.form1());
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QCOMPARE(f.text1().Text(), QStringLiteral("<B></B>x"));
}

void TestPalette::unknownKeyRunsNothing()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abc", 0, 3);
    // Keys compare whole and case-sensitively.
    for (const QString& key : {QString(), QStringLiteral("B"), QStringLiteral("bold"), QStringLiteral(" b")})
        QVERIFY(!f.palette()->Button(key));
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    // Hidden buttons carry no key and run nothing.
    for (QToolButton* b : f.palette()->findChildren<QToolButton*>())
        if (b->property("key").toString().isEmpty() && !b->property("paletteTab").toBool())
            b->click();
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
