#pragma once

#include "editor/palette_guard.h"
#include "platform/twips.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class Editor;
class QKeyEvent;
class QLabel;
class QPushButton;

// The frame shared by the editor's small tag dialogs: a modeless window with a
// fixed single border and no minimise or maximise box, in the Japanese dialog
// face, that holds its editor slot while it is open. Every close (its own
// buttons or the title bar) passes through Unload, which by default brings the
// palette back when it is switched on.
class TagDialog : public QWidget {
    Q_OBJECT
public:
    // slot is the editor's pointer for this window; it is cleared on close so
    // that the next opening builds the dialog anew from its initial state.
    template <class Dialog>
    TagDialog(Editor& editor, QPointer<Dialog>& slot, const QString& objectName, const QString& caption,
              QSize twips)
        : TagDialog(editor, objectName, caption, twips)
    {
        releaseSlot_ = [this, &slot] {
            if (slot.data() == this)
                slot = nullptr;
        };
    }

protected:
    // Fixes the window at the designed size in twips, grown where the
    // laid-out contents need more room in this platform's fonts.
    void FixSize();
    virtual void Unload();
    void closeEvent(QCloseEvent* e) override;
    // Escape cancels; Enter presses the focused button, or else the default
    // one (OK).
    void keyPressEvent(QKeyEvent* e) override;

    Editor& editor_;

private:
    TagDialog(Editor& editor, const QString& objectName, const QString& caption, QSize twips);

    std::function<void()> releaseSlot_;
    QSize designed_;
};

// Shows the dialog of the slot, built first when it is not open; an open
// dialog is brought forward with its contents.
template <class Dialog>
Dialog& OpenTagDialog(Editor& editor, QPointer<Dialog>& slot)
{
    if (!slot)
        slot = new Dialog(editor);
    Dialog* dialog = slot.data();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return *dialog;
}

// Hides the palette and shows the dialog of the slot; the palette stays
// hidden until the dialog closes (its Unload brings it back).
template <class Dialog>
Dialog& OpenTagDialogHidingPalette(Editor& editor, QPointer<Dialog>& slot)
{
    PaletteGuard palette(editor);
    Dialog& dialog = OpenTagDialog(editor, slot);
    palette.KeepHidden();
    return dialog;
}

// A label that names a text or combo box for the keyboard and for assistive
// technology.
QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent);

// For the dialogs placed control by control (find, replace): places a control
// at its designed place in twips, grown to its size hint where its caption
// needs more room in this platform's fonts.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);
// Fixes a dialog's size: the designed client area in twips, grown so that
// every control fits.
void FixDialogSize(QWidget* dialog, int widthTwips, int heightTwips);
// A button that is never the default one, so Enter does not press it.
QPushButton* ButtonWithoutDefault(const QString& objectName, const QString& caption, QWidget* parent);
// In a dialog without a default or cancel button, Enter and Esc press
// nothing: true when the key was one of them and has been taken.
bool SwallowEnterAndEscape(QKeyEvent* e);
