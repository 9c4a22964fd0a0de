/*
 * Gives the tag dialogs their common window behaviour and offers helpers for building dialogs. A
 * derived constructor creates its controls and layout and then calls FixSize. Closing, by button,
 * title bar or Escape, runs through closeEvent, which frees the editor's slot before Unload
 * restores the toolbox.
 */
#include "dialogs/tag_dialog.h"

#include "editor/palette_visibility.h"
#include "editor/editor.h"
#include "editor/editor_font.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

constexpr int kMarginPixels = 8;

}  // namespace

QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(caption);
    return label;
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height)
{
    // Only width and height can grow, to the right and downwards; the top left corner stays as
    // designed.
    const QSize hint = widget->sizeHint();
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), qMax(TwipsToPixels(width), hint.width()),
                        qMax(TwipsToPixels(height), hint.height()));
}

void FixDialogSize(QWidget* dialog, int widthTwips, int heightTwips)
{
    int right = TwipsToPixels(widthTwips);
    int bottom = TwipsToPixels(heightTwips);
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // QRect::right() is the last pixel inside, hence the + 1: a child at x 100 with width 50
        // ends at 149 and asks for a width of 149 + 1 + 8 = 158. The children must already have
        // their geometry.
        right = qMax(right, child->geometry().right() + 1 + kMarginPixels);
        bottom = qMax(bottom, child->geometry().bottom() + 1 + kMarginPixels / 2);
    }
    dialog->setFixedSize(right, bottom);
}

QPushButton* ButtonWithoutDefault(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Inside a QDialog a push button is auto-default unless told otherwise, and would become the
    // default on gaining focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

bool SwallowEnterAndEscape(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return true;
    default:
        return false;
    }
}

// The public template constructor delegates here and then sets releaseSlot_, which closeEvent
// calls without testing it.
TagDialog::TagDialog(Editor& editor, const QString& objectName, const QString& caption, QSize twips)
    : QWidget(editor.mainWidget, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor),
      designed_(TwipsToPixels(twips.width()), TwipsToPixels(twips.height()))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DialogFont());
}

void TagDialog::FixSize()
{
    // Width and height grow independently: a designed 280 x 120 with a hint of 300 x 110 becomes
    // 300 x 120.
    QSize size = designed_;
    if (layout())
        size = size.expandedTo(layout()->totalMinimumSize()).expandedTo(layout()->totalSizeHint());
    setFixedSize(size);
}

void TagDialog::Unload() { RestoreToolbox(editor_); }

void TagDialog::closeEvent(QCloseEvent* e)
{
    // The window is going: the next opening starts from the initial state.
    releaseSlot_();
    // WA_DeleteOnClose deletes the object later, so the QPointer would not yet be null by itself,
    // and Unload can still use the members.
    QWidget::closeEvent(e);
    Unload();
}

void TagDialog::keyPressEvent(QKeyEvent* e)
{
    // Enter on the numeric keypad carries KeypadModifier, which must not count as a modifier here.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button) {
            for (QPushButton* candidate : findChildren<QPushButton*>())
                if (candidate->isDefault())
                    button = candidate;
        }
        if (button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}
