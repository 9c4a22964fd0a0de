#pragma once

#include "dialogs/tag_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The replace dialog `Form9`: replaces every occurrence of a text in the whole
// document, or one occurrence after another, and stays open for the next
// replacement. Its regular-expression and wrap options are the find
// dialog's. Modeless.
class ReplaceDialog : public TagDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(Editor& editor);

    QLineEdit& Text1() const { return *text1_; }
    QLineEdit& Text2() const { return *text2_; }
    QPushButton& Command1() const { return *command1_; }
    QPushButton& Command2() const { return *command2_; }
    QPushButton& Command3() const { return *command3_; }  // 置換して次へ
    QCheckBox& Check1() const { return *check1_; }        // 正規表現
    QCheckBox& Check2() const { return *check2_; }        // 折り返して検索

protected:
    // No button is the default or the cancel button: Enter and Esc press
    // nothing here.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
};

// Edit menu "置換": opens the replace dialog (or brings it forward) with the
// selected text, or else the last text searched for, in its search box, and
// hides the palette while it is open.
void ShowReplaceDialog(Editor& editor);
