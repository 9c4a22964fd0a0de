#pragma once

#include "dialogs/tag_dialog.h"

class QLineEdit;
class QPushButton;

// The replace dialog `Form9`: replaces every occurrence of a text in the whole
// document and stays open for the next replacement. Modeless.
class ReplaceDialog : public TagDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(Editor& editor);

    QLineEdit& Text1() const { return *text1_; }
    QLineEdit& Text2() const { return *text2_; }
    QPushButton& Command1() const { return *command1_; }
    QPushButton& Command2() const { return *command2_; }

protected:
    // No button is the default or the cancel button: Enter and Esc press
    // nothing here.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

// Edit menu "置換": opens the replace dialog (or brings it forward) with the
// selected text, or else the last text searched for, in its search box, and
// hides the palette while it is open.
void ShowReplaceDialog(Editor& editor);
