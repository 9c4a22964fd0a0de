#include "shell/main_window.h"

#include "platform/twips.h"

#include "check/check_panel.h"

#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "shell/dispatch.h"
#include "shell/document_files.h"
#include "shell/document_format.h"
#include "shell/edit_commands.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "shell/main_toolbar.h"
#include "shell/menu_table.h"
#include "shell/status_bar.h"
#include "shell/view_switches.h"
#include "editor/text_area.h"
#include "highlight/source_view.h"
#include "tags/enter_keys.h"

#include <QAction>
#include <QCloseEvent>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QActionGroup>
#include <QMenuBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

constexpr int kToolbarTwips = 420;
constexpr int kTextLeftTwips = 10;
constexpr int kTextTopTwips = 430;
constexpr int kRestoredClientWidthTwips = 6375;
constexpr int kRestoredClientHeightTwips = 4395;

}  // namespace

MainWindow::MainWindow(Editor& editor) : editor_(editor)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("HTMLエディターぽむろ"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    editor_.form1 = this;
    editor_.mainWidget = this;
    editor_.createPalette = [this](bool show) {
        auto* palette = new ToolPalette(editor_, this, show);
        connect(palette, &ToolPalette::keyClicked, this, [this](const QString& key) {
            RunPaletteKey(editor_, key);
            ShowDocumentState();
        });
        return palette;
    };
    editor_.paletteSwitched = [this] { ShowViewTicks(); };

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
    connect(text1_, &QPlainTextEdit::textChanged, this, [this] {
        UpdateUndoState(editor_);
        ShowDocumentState();
    });
    connect(text1_, &TextArea::keyDown, this, [this](int key, Qt::KeyboardModifiers mods) {
        HandleTextKeyDown(editor_, key, mods);
    });
    // Undo of a line-end change takes the style back with the text.
    connect(text1_, &TextArea::documentLineEndRestored, this, [this](LineEnd lineEnd) {
        editor_.state.DocumentLineEnd = lineEnd;
        ShowDocumentFormat(editor_);
    });
    connect(text1_, &TextArea::mouseMoved, this, [this](int x) { HandleTextMouseMove(editor_, x); });
    connect(text1_, &TextArea::clicked, this, [this] { HandleTextClick(editor_); });
    connect(text1_, &TextArea::filesDropped, this,
            [this](const QStringList& paths) { DropFiles(editor_, paths); });

    // The status bar takes its height from the client area, so the layout
    // rule fits the text area between the toolbar and the status bar.
    status_ = new StatusBar(this);
    setStatusBar(status_);
    // The caret's line and column from its block: no scan of the text.
    connect(text1_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = text1_->textCursor();
        status_->ShowCaret(cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    });
    // Colours, line numbers and end-tag completion as their switches stand.
    source_ = new SourceView(*text1_);
    source_->setParent(this);
    source_->SetHighlight(editor_.state.HighlightOn == 1);
    source_->SetLineNumbers(editor_.state.LineNumbersOn == 1);
    source_->SetCloseTags(editor_.state.CloseTagsOn == 1);

    BuildMenus();
    undoItem_ = MenuAction(QString::fromUtf16(menu_items::Undo));
    BuildCheckPanel();

    // Restored size: the client area of the given twips, centred on the screen.
    const QSize client(TwipsToPixels(kRestoredClientWidthTwips), TwipsToPixels(kRestoredClientHeightTwips));
    const QSize frame(client.width(),
                      client.height() + menuBar()->sizeHint().height() + status_->sizeHint().height());
    const QRect screen = editor_.platform.ScreenGeometry();
    resize(frame);
    move(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void MainWindow::BuildMenus()
{
    // The menu open at each level while the rows are read; level 0 is the bar.
    std::vector<QMenu*> open{nullptr};
    QHash<QString, QActionGroup*> groups;
    for (const MenuRow& row : MenuTable()) {
        Q_ASSERT(row.level >= 1 && size_t(row.level) <= open.size());
        open.resize(size_t(row.level));
        QMenu* parent = open.back();
        const QString name = QString::fromUtf16(row.name);
        const QString caption = QString::fromUtf16(row.caption);
        QAction* action = nullptr;
        switch (row.kind) {
        case MenuKind::Menu: {
            QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name + QStringLiteral("_menu"));
            open.push_back(menu);
            action = menu->menuAction();
            break;
        }
        case MenuKind::Separator:
            action = parent->addSeparator();
            break;
        case MenuKind::Item: {
            Q_ASSERT(row.run);
            action = parent->addAction(caption);
            if (*row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            action->setCheckable(row.checkable);
            action->setChecked(row.initial == MenuInitial::Ticked);
            action->setEnabled(row.initial != MenuInitial::Disabled);
            if (row.group) {
                QActionGroup*& group = groups[QString::fromUtf16(row.group)];
                if (!group)
                    group = new QActionGroup(parent);
                group->addAction(action);
            }
            const Command run = row.run;
            connect(action, &QAction::triggered, this, [this, run, checkable = row.checkable] {
                run(editor_);
                ShowDocumentState();
                // The View menu's ticks follow the state the command left.
                if (checkable)
                    ShowViewTicks();
            });
            break;
        }
        }
        action->setObjectName(name);
    }
}

void MainWindow::BuildCheckPanel()
{
    auto* panel = new CheckPanel(editor_, *text1_, this);
    editor_.checkPanel = panel;
    addDockWidget(Qt::BottomDockWidgetArea, panel);
    panel->hide();
    // Its close box and Escape close it outside any menu command.
    connect(panel, &CheckPanel::openChanged, this, [this] { ShowViewTicks(); });
}

void MainWindow::BuildToolbar()
{
    toolbar1_ = new QToolBar(client_);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setMovable(false);
    toolbar1_->setFloatable(false);
    toolbar1_->setIconSize(QSize(20, 20));
    toolbar1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButtonRow& spec : MainToolbarButtons()) {
        const QString key = QString::fromLatin1(spec.key);
        const QString tooltip = QString::fromUtf16(spec.tooltip);
        QAction* action = toolbar1_->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(key)), QString());
        action->setObjectName(key);
        action->setToolTip(tooltip);
        action->setData(key);
        if (QWidget* button = toolbar1_->widgetForAction(action))
            button->setAccessibleName(tooltip.isEmpty() ? key : tooltip);
        connect(action, &QAction::triggered, this, [this, key] {
            RunMainToolbarKey(editor_, key);
            ShowDocumentState();
        });
    }
    undoButton_ = toolbar1_->findChild<QAction*>(QStringLiteral("undo"));
    undoButton_->setEnabled(false);
}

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

void MainWindow::ShowDocumentState()
{
    // The window caption stays fixed; the file and its state show here.
    if (status_)
        status_->ShowDocument(editor_.state.SavedPath, editor_.state.Modified == 1);
}

void MainWindow::ShowViewTicks()
{
    MenuAction(QString::fromUtf16(menu_items::Toolbox))->setChecked(editor_.state.ToolboxOn == 1);
    MenuAction(QString::fromUtf16(menu_items::AutoHide))->setChecked(editor_.state.AutoHideOn == 1);
    MenuAction(QString::fromUtf16(menu_items::Toolbar))->setChecked(!toolbar1_->isHidden());
    ShowSwitchTicks(editor_);
    MenuAction(QString::fromUtf16(menu_items::CheckPanel))
        ->setChecked(editor_.checkPanel && !editor_.checkPanel->isHidden());
}

QToolButton* MainWindow::ToolbarButton(const QString& key) const
{
    for (QAction* action : toolbar1_->actions())
        if (action->data().toString() == key)
            return qobject_cast<QToolButton*>(toolbar1_->widgetForAction(action));
    return nullptr;
}

void MainWindow::SetUndoEnabled(bool enabled)
{
    undoItem_->setEnabled(enabled);
    undoButton_->setEnabled(enabled);
}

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
    else
        RestoreToolbox(editor_);
    PlaceTextArea();
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    ApplyLayoutRule();
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        ApplyLayoutRule();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == client_ && e->type() == QEvent::Resize)
        PlaceTextArea();
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::EndProgram()
{
    ending_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!ending_ && !QueryCloseMainWindow(editor_)) {
        e->ignore();
        return;
    }
    e->accept();
    emit programEnded();
}
