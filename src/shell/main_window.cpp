#include "shell/main_window.h"

#include "shell/menu_items.h"

#include "platform/twips.h"

#include "check/check_panel.h"
#include "search/site_search_panel.h"
#ifdef POMURO_PREVIEW
#include "preview/preview_panel.h"
#endif

#include "editor/palette_visibility.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "editor/settings_keys.h"
#include "shell/status_bar.h"
#include "editor/text_area.h"
#include "highlight/source_view.h"
#include "tags/enter_keys.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kToolbarTwips = 420;
constexpr int kTextLeftTwips = 10;
// The toolbar is 420 twips high, which leaves a gap of 10 above the text.
constexpr int kTextTopTwips = 430;
constexpr int kRestoredClientWidthTwips = 6375;
constexpr int kRestoredClientHeightTwips = 4395;

}  // namespace

MainWindow::MainWindow(Editor& editor, const std::function<void(MainWindow&)>& furnish) : editor_(editor)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("HTMLエディターぽむろ"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    editor_.form1 = this;
    editor_.mainWidget = this;
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFont(EditorFont());
    client_->installEventFilter(this);
    setCentralWidget(client_);

    BuildToolbar();

    text1_ = new TextArea(client_);
    editor_.text1 = text1_;
    text1_->SetText(QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n"));
    // Every change of the text, typed, inserted by a command or undone,
    // marks the document modified.
    connect(text1_, &QPlainTextEdit::textChanged, this, [this] { editor_.state.Modified = true; });
    connect(text1_, &TextArea::keyDown, this, [this](int key, Qt::KeyboardModifiers mods) {
        HandleTextKeyDown(editor_, key, mods);
    });
    // Undo of a line-end change takes the style back with the text.
    connect(text1_, &TextArea::documentLineEndRestored, this,
            [this](LineEnd lineEnd) { editor_.state.DocumentLineEnd = lineEnd; });
    connect(text1_, &TextArea::mouseMoved, this, [this](int x) { HandleTextMouseMove(editor_, x); });
    connect(text1_, &TextArea::clicked, this, [this] { HandleTextClick(editor_); });

    // The status bar takes its height from the client area, so the layout
    // rule fits the text area between the toolbar and the status bar.
    status_ = new StatusBar(this);
    setStatusBar(status_);
    // The caret's line and column of the document (the pieces of a long
    // line are one line): no scan of the text.
    connect(text1_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const auto [line, column] = text1_->LineAndColumn(text1_->textCursor().position());
        status_->ShowCaret(line + 1, column + 1);
    });
    // Colours, line numbers and end-tag completion.
    source_ = new SourceView(*text1_);
    source_->setParent(this);

    BuildCheckPanel();
    BuildSiteSearchPanel();
    BuildPreviewPanel();
    // The menus and the toolbar's buttons, before the window takes its size.
    if (furnish)
        furnish(*this);

    // Restored size: the client area of the given twips, centred on the screen.
    const QSize client(TwipsToPixels(kRestoredClientWidthTwips), TwipsToPixels(kRestoredClientHeightTwips));
    const QSize frame(client.width(),
                      client.height() + menuBar()->sizeHint().height() + status_->sizeHint().height());
    const QRect screen = editor_.platform.ScreenGeometry();
    resize(frame);
    move(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void MainWindow::BuildCheckPanel()
{
    auto* panel = new CheckPanel(editor_, *text1_, this);
    editor_.checkPanel = panel;
    docks_.push_back({panel, menu_items::CheckPanel});
    addDockWidget(Qt::BottomDockWidgetArea, panel);
    panel->hide();
}

void MainWindow::BuildPreviewPanel()
{
#ifdef POMURO_PREVIEW
    auto* panel = new PreviewPanel(editor_, *text1_, this);
    editor_.previewPanel = panel;
    docks_.push_back({panel, menu_items::LivePreview});
    // Hidden before it joins the window, which then keeps the text area's focus.
    panel->hide();
    addDockWidget(Qt::RightDockWidgetArea, panel);
#endif
}

// The search-in-files results share the bottom with the check results, as a tab.
void MainWindow::BuildSiteSearchPanel()
{
    auto* panel = new SiteSearchPanel(editor_, this);
    editor_.siteSearchPanel = panel;
    addDockWidget(Qt::BottomDockWidgetArea, panel);
    if (editor_.checkPanel)
        tabifyDockWidget(editor_.checkPanel, panel);
    panel->hide();
}

void MainWindow::BuildToolbar()
{
    toolbar1_ = new QToolBar(client_);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setMovable(false);
    toolbar1_->setFloatable(false);
    toolbar1_->setIconSize(QSize(20, 20));
    toolbar1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// Never returns null, as qFatal ends the program, so callers use the result directly. The search
// takes in the toolbar's actions too: a menu row named like a toolbar key could yield the button's
// action instead.
QAction* MainWindow::MenuAction(const QString& name) const
{
    QAction* action = findChild<QAction*>(name);
    if (!action)
        qFatal("The menu table has no item named %s", qUtf8Printable(name));
    return action;
}

bool MainWindow::IsMenuTicked(const QString& name) const
{
    const QAction* action = MenuAction(name);
    return action && action->isChecked();
}

QToolButton* MainWindow::ToolbarButton(const QString& key) const
{
    for (QToolButton* button : toolbar1_->findChildren<QToolButton*>())
        if (!key.isEmpty() && button->property("key").toString() == key)
            return button;
    return nullptr;
}

// Works in twips and converts back to pixels for the geometry. The width gives up a margin on both
// sides, 2 x 10 twips, while the height gives up only the top, so the text reaches the bottom of
// the client area.
void MainWindow::PlaceTextArea()
{
    const int clientWidth = client_->width() * kTwipsPerPixel;
    const int clientHeight = client_->height() * kTwipsPerPixel;
    toolbar1_->setGeometry(0, 0, client_->width(), TwipsToPixels(kToolbarTwips));
    const int width = clientWidth - 2 * kTextLeftTwips;
    const int height = clientHeight - kTextTopTwips;
    // A window smaller than the margins keeps the text area where it was.
    if (width < 0 || height < 0)
        return;
    text1_->setGeometry(TwipsToPixels(kTextLeftTwips), TwipsToPixels(kTextTopTwips),
                        TwipsToPixels(width), TwipsToPixels(height));
}

void MainWindow::ApplyLayoutRule()
{
    if (isMinimized())
        HidePalette(editor_);
    else if (windowHandle() && windowHandle()->isExposed())
        RestoreToolbox(editor_);
    PlaceTextArea();
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The palette, a window the desktop keeps above this one, is shown only
    // once this window is on the screen: a window manager that meets the
    // palette before it manages this window never learns whose it is, and
    // lets this window cover it.
    windowHandle()->installEventFilter(this);
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    ApplyLayoutRule();
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Minimising or restoring need not bring a resize event, so the rule runs on the state change
    // as well.
    if (e->type() == QEvent::WindowStateChange)
        ApplyLayoutRule();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == client_ && e->type() == QEvent::Resize)
        PlaceTextArea();
    if (watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        ApplyLayoutRule();
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::EndProgram()
{
    // Set before close(), which runs closeEvent: the flag makes it skip QueryCloseMainWindow, so
    // the close cannot be refused there.
    ending_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!ending_ && queryClose_ && !queryClose_()) {
        e->ignore();
        return;
    }
    e->accept();
    StoreGeometry();
    emit programEnded();
}

void MainWindow::StoreGeometry()
{
    // A window that was never shown has no place of the user's to keep.
    if (!isVisible())
        return;
    const SettingKey& key = settings::WindowGeometry;
    editor_.platform.WriteSetting(key.Section(), key.Key(), QString::fromLatin1(saveGeometry().toBase64()));
}

bool MainWindow::RestoreLastGeometry()
{
    const SettingKey& key = settings::WindowGeometry;
    const QString text = editor_.platform.ReadSetting(key.Section(), key.Key(), QString());
    if (text.isEmpty())
        return false;
    const auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return false;
    const QRect before = geometry();
    // restoreGeometry moves a place that lies off its screen back onto it;
    // whatever still lies off every screen is given up.
    if (!restoreGeometry(*bytes))
        return false;
    const QRect place = isMaximized() ? normalGeometry() : geometry();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (std::any_of(screens.begin(), screens.end(),
                    [&place](const QScreen* screen) { return screen->availableGeometry().intersects(place); }))
        return true;
    setWindowState(Qt::WindowNoState);
    setGeometry(before);
    return false;
}
