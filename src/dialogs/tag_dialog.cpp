#include "dialogs/tag_dialog.h"

#include "palette/palette_visibility.h"
#include "shell/editor.h"
#include "shell/editor_font.h"
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

// The dialog face of the desktop the dialogs were designed for; the installed
// Japanese gothic faces stand behind it.
constexpr double kDialogPoints = 9;

}  // namespace

QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(caption);
    return label;
}

TagDialog::TagDialog(Editor& editor, QPointer<QWidget>& slot, const QString& objectName,
                     const QString& caption, QSize twips)
    : QWidget(editor.form1, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor),
      slot_(slot),
      designed_(TwipsToPixels(twips.width()), TwipsToPixels(twips.height()))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(EditorFont(QStringLiteral("ＭＳ Ｐゴシック"), kDialogPoints));
}

void TagDialog::FixSize()
{
    QSize size = designed_;
    if (layout())
        size = size.expandedTo(layout()->totalMinimumSize()).expandedTo(layout()->totalSizeHint());
    setFixedSize(size);
}

void TagDialog::Unload() { RestoreToolbox(editor_); }

void TagDialog::closeEvent(QCloseEvent* e)
{
    // The window is going: the next opening starts from the initial state.
    if (slot_ == this)
        slot_ = nullptr;
    QWidget::closeEvent(e);
    Unload();
}

void TagDialog::keyPressEvent(QKeyEvent* e)
{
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
