#include "shell/main_window.h"

#include "platform/twips.h"

#include "palette/dispatch.h"
#include "palette/palette_visibility.h"
#include "shell/document_files.h"
#include "shell/edit_commands.h"
#include "shell/editor.h"
#include "shell/editor_font.h"
#include "shell/main_toolbar.h"
#include "shell/menu_table.h"
#include "shell/text_area.h"
#include "tags/enter_keys.h"

#include <QAction>
#include <QCloseEvent>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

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

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFont(EditorFont());
    client_->installEventFilter(this);
    setCentralWidget(client_);

    BuildToolbar();

    text1_ = new TextArea(client_);
    text1_->SetText(QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n"));
    connect(text1_, &QPlainTextEdit::textChanged, this, [this] { UpdateUndoState(editor_); });
    connect(text1_, &TextArea::keyDown, this, [this](int key, Qt::KeyboardModifiers mods) {
        HandleTextKeyDown(editor_, key, mods);
    });
    connect(text1_, &TextArea::mouseMoved, this, [this](int x) { HandleTextMouseMove(editor_, x); });
    connect(text1_, &TextArea::clicked, this, [this] { HandleTextClick(editor_); });
    connect(text1_, &TextArea::filesDropped, this,
            [this](const QStringList& paths) { DropFiles(editor_, paths); });

    BuildMenus();
    undoItem_ = MenuAction(QStringLiteral("元に戻す"));

    // Restored size: the client area of the given twips, centred on the screen.
    const QSize client(TwipsToPixels(kRestoredClientWidthTwips), TwipsToPixels(kRestoredClientHeightTwips));
    const QSize frame(client.width(), client.height() + menuBar()->sizeHint().height());
    const QRect screen = editor_.platform.ScreenGeometry();
    resize(frame);
    move(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void MainWindow::BuildMenus()
{
    QHash<QString, QMenu*> menus;
    const auto table = MenuTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const MenuItemSpec& item = table[i];
        const QString name = QString::fromUtf16(item.name);
        const QString caption = QString::fromUtf16(item.caption);
        QMenu* parent = item.level == 1 ? nullptr : menus.value(QString::fromUtf16(item.parent));
        const bool submenu = i + 1 < table.size() && table[i + 1].level > item.level;
        QAction* action = nullptr;
        if (submenu) {
            QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name + QStringLiteral("_menu"));
            menus.insert(name, menu);
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(caption);
            if (*item.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            if (item.run) {
                const Command run = item.run;
                connect(action, &QAction::triggered, this, [this, run, action] {
                    // A ticked item's command sets the tick itself.
                    if (action->isCheckable())
                        action->setChecked(!action->isChecked());
                    run(editor_);
                });
            } else {
                // Its command is not part of this build yet.
                action->setEnabled(false);
            }
        }
        action->setObjectName(name);
        if (item.initial != MenuInitial::Enabled || item.run == ToggleAutoHide)
            action->setCheckable(item.initial != MenuInitial::Disabled);
        if (item.initial == MenuInitial::Disabled)
            action->setEnabled(false);
        if (item.initial == MenuInitial::Ticked)
            action->setChecked(true);
    }
}

void MainWindow::BuildToolbar()
{
    toolbar1_ = new QToolBar(client_);
    toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1_->setMovable(false);
    toolbar1_->setFloatable(false);
    toolbar1_->setIconSize(QSize(20, 20));
    toolbar1_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButtonSpec& spec : MainToolbarButtons()) {
        const QString key = QString::fromLatin1(spec.key);
        const QString tooltip = QString::fromUtf16(spec.tooltip);
        QAction* action = toolbar1_->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(key)), QString());
        action->setObjectName(key);
        action->setToolTip(tooltip);
        action->setData(key);
        if (QWidget* button = toolbar1_->widgetForAction(action))
            button->setAccessibleName(tooltip.isEmpty() ? key : tooltip);
        connect(action, &QAction::triggered, this, [this, key] { RunMainToolbarKey(editor_, key); });
    }
    undoButton_ = toolbar1_->findChild<QAction*>(QStringLiteral("undo"));
    undoButton_->setEnabled(false);
}

QAction* MainWindow::MenuAction(const QString& name) const
{
    return findChild<QAction*>(name);
}

bool MainWindow::IsMenuTicked(const QString& name) const
{
    const QAction* action = MenuAction(name);
    return action && action->isChecked();
}

void MainWindow::SetMenuTicked(const QString& name, bool ticked)
{
    if (QAction* action = MenuAction(name)) {
        action->setCheckable(true);
        action->setChecked(ticked);
    }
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
