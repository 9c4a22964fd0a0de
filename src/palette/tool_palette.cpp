/*
 * Builds the palette window from the rows of PaletteTabs and keeps its size in step with the
 * window frame. The constructor makes a tab button and a page under the same number for each row,
 * connects the visible buttons to actions found through actionOf, then sizes, docks and, if asked,
 * shows the window. After that it is driven by events: a tab click turns the page, a move that
 * first reveals the frame sizes and docks again, and closing clears the editor's pointer to it.
 */
#include "palette/tool_palette.h"

#include "platform/twips.h"

#include "palette/palette_buttons.h"
#include "editor/palette_visibility.h"
#include "editor/editor.h"
#include "editor/editor_font.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kExtraWidthTwips = 100;
constexpr int kExtraHeightTwips = 360;
constexpr int kButtonsPerRow = 6;
constexpr int kButtonSize = 28;
constexpr int kIconSize = 22;
// A position in PaletteTabs(), not a toolbar number: 2 is テキスト.
constexpr int kFrontTab = 2;

// The paletteTab property is what the palette's style sheet selects on; without it the checked tab
// would not be drawn bright and bold.
QToolButton* MakeTabButton(const QString& caption, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAccessibleName(caption);
    button->setProperty("paletteTab", true);
    return button;
}

}  // namespace

// actionOf is called only during construction and is not kept, while editor is held by reference
// and must outlive the palette.
ToolPalette::ToolPalette(Editor& editor, QWidget* owner, bool show, const ActionOf& actionOf)
    // A tool window of its owner: the desktop keeps it above the editor's own
    // windows and makes it transient for the main window, never above
    // another program's windows.
    : PaletteWindow(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::WindowDoesNotAcceptFocus),
      editor_(editor)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("ツール"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window deletes itself on close, so it must be created with new, and a pointer to it must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    grey.setColor(QPalette::Button, QColor(0xD4, 0xD4, 0xD4));
    setPalette(grey);

    // The tab in front looks raised and bright, like the front tab of a tab control.
    setStyleSheet(QStringLiteral(
        "QToolButton[paletteTab=\"true\"]:checked { background: #f4f4f4; font-weight: bold; }"));

    tabControl_ = new QWidget(this);
    tabControl_->setObjectName(QStringLiteral("SSTab1"));
    auto* column = new QVBoxLayout(tabControl_);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);

    auto* header = new QGridLayout;
    header->setSpacing(0);
    column->addLayout(header);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    pages_ = new QStackedWidget(tabControl_);
    pages_->setFrameShape(QFrame::Panel);
    pages_->setFrameShadow(QFrame::Raised);
    column->addWidget(pages_);

    QFont tabFont = EditorFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25);
    const auto tabSpecs = PaletteTabs();
    for (int tab = 0; tab < int(tabSpecs.size()); ++tab) {
        const PaletteTabRow& spec = tabSpecs[tab];
        QToolButton* tabButton = MakeTabButton(QString::fromUtf16(spec.caption), tabControl_);
        tabButton->setObjectName(QStringLiteral("SSTab1_tab%1").arg(tab));
        tabButton->setFont(tabFont);
        // Three tabs to a row: tab 5 goes to row 1, column 2, and tab 9 stands alone in row 3.
        header->addWidget(tabButton, tab / 3, tab % 3);
        tabs_->addButton(tabButton, tab);

        auto* page = new QWidget(pages_);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setSpacing(0);
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* toolbar = new QWidget(page);
        toolbar->setObjectName(QStringLiteral("Toolbar1_%1").arg(spec.toolbarIndex));
        auto* buttons = new QGridLayout(toolbar);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(0);
        int shown = 0;
        for (const PaletteButtonRow& b : spec.buttons) {
            const QString key = QString::fromLatin1(b.key);
            const QString tooltip = QString::fromUtf16(b.tooltip);
            auto* button = new QToolButton(toolbar);
            button->setProperty("key", key);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRaise(true);
            button->setFixedSize(kButtonSize, kButtonSize);
            button->setIconSize(QSize(kIconSize, kIconSize));
            button->setToolTip(tooltip);
            button->setAccessibleName(tooltip.isEmpty() ? key : tooltip);
            if (key.isEmpty()) {
                // A placeholder without key, tooltip, picture or command.
                button->setVisible(false);
                continue;
            }
            button->setObjectName(key);
            button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(key)));
            // The place comes from the count of visible buttons, so a hidden row leaves no gap. On
            // the ページ tab "all" is the ninth row but the eighth button shown: 7 / 6 and 7 % 6 put
            // it in row 1, column 1.
            buttons->addWidget(button, shown / kButtonsPerRow, shown % kButtonsPerRow);
            ++shown;
            // The button keeps its own picture and tooltip; a click runs the
            // command's one action, as its menu item does.
            const QString command = QString::fromUtf16(b.command);
            QAction* action = actionOf(command);
            if (!action)
                qFatal("The palette key %s names no command %s", qUtf8Printable(key), qUtf8Printable(command));
            connect(button, &QToolButton::clicked, action, &QAction::trigger);
        }
        grid->addWidget(toolbar, 0, 0);
        pages_->addWidget(page);
    }
    // idClicked comes from clicks only, not from setChecked, which is why SetCurrentTab turns the
    // page itself.
    connect(tabs_, &QButtonGroup::idClicked, pages_, &QStackedWidget::setCurrentIndex);
    SetCurrentTab(kFrontTab);

    // The load: size, dock, raise without taking the focus, size again.
    ApplySize();
    DockPalette(editor_, *this);
    if (show)
        this->show();
    ApplySize();
}

void ToolPalette::ApplySize()
{
    // Six buttons of 28 plus the page's and the column's side margins and 4 more: 168 + 12 + 4 + 4
    // = 188 pixels.
    const int tabWidth = kButtonsPerRow * kButtonSize + 2 * 6 + 2 * 2 + 4;
    tabControl_->setFixedWidth(tabWidth);
    // The width is fixed first, so that this settles the height for that width.
    tabControl_->adjustSize();
    const QSize tab = tabControl_->size();
    tabControl_->move(0, 0);
    // The window is the tab control plus 100 by 360 twips, frame included.
    const QSize outer(tab.width() + TwipsToPixels(kExtraWidthTwips),
                      tab.height() + TwipsToPixels(kExtraHeightTwips));
    const QSize frame = frameGeometry().size() - geometry().size();
    appliedFrame_ = frame;
    // setFixedSize counts the area inside the frame, so the frame is taken off the outer size.
    setFixedSize(outer.width() - frame.width(), outer.height() - frame.height());
}

void ToolPalette::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // Once the window manager has put its frame around the new window, size
    // and dock it again with the frame counted in.
    const QSize frame = frameGeometry().size() - geometry().size();
    // ApplySize stores the frame it used, which makes this condition false from then on. It must
    // come before DockPalette, whose move of the window could otherwise enter this branch again.
    if (appliedFrame_.isEmpty() && !frame.isEmpty()) {
        ApplySize();
        DockPalette(editor_, *this);
    }
}

QSize ToolPalette::OuterSize() const
{
    return size() + (frameGeometry().size() - geometry().size());
}

int ToolPalette::CurrentTab() const { return pages_->currentIndex(); }

// The group is exclusive, so checking one button releases the one before. A number without a tab
// changes nothing: there is no button for it, and the stacked widget ignores the index.
void ToolPalette::SetCurrentTab(int tab)
{
    if (QAbstractButton* button = tabs_->button(tab))
        button->setChecked(true);
    pages_->setCurrentIndex(tab);
}

QToolButton* ToolPalette::Button(const QString& key) const
{
    // Hidden buttons have no object name, and findChild given a null name would return just any
    // tool button.
    if (key.isEmpty())
        return nullptr;
    return findChild<QToolButton*>(key);
}

QToolButton* ToolPalette::TabButton(int tab) const
{
    return qobject_cast<QToolButton*>(tabs_->button(tab));
}

void ToolPalette::closeEvent(QCloseEvent* e)
{
    // Closing switches the palette off; the window is destroyed.
    editor_.state.ToolboxOn = false;
    // Cleared only while it still points here, so that a palette registered in its place is not
    // forgotten.
    if (editor_.form2 == this)
        editor_.form2 = nullptr;
    e->accept();
}
