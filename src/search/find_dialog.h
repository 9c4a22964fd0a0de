#pragma once

#include <QDialog>

class Editor;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog `Form12`: the text to find, the case, regular-expression
// and wrap options and the direction, each change written to the find state
// at once. Modal over the main window; Enter and Esc press no button.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(Editor& editor);

    QLineEdit& Text1() const { return *text1_; }
    QCheckBox& Check1() const { return *check1_; }
    QCheckBox& Check2() const { return *check2_; }  // 正規表現
    QCheckBox& Check3() const { return *check3_; }  // 折り返して検索
    QRadioButton& Option1(int index) const { return *option1_[index]; }
    QPushButton& Command1() const { return *command1_; }
    QPushButton& Command2() const { return *command2_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Editor& editor_;
    QLineEdit* text1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QCheckBox* check3_ = nullptr;
    QRadioButton* option1_[2] = {};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

// Edit menu "検索": opens the find dialog with the selected text, or else the
// last text searched for, and returns at once; the dialog finishes by itself.
void ShowFindDialog(Editor& editor);

// Edit menu "次を検索" and "前を検索": the last text searched for, with the
// last options, downwards or upwards, without the dialog; with nothing
// searched yet, they open the dialog.
void FindNextAgain(Editor& editor);
void FindPreviousAgain(Editor& editor);

// The regular-expression and wrap check boxes of the find and replace
// dialogs: each follows the find state, and a click changes it (the wrap
// option is kept in the settings).
void BindFindOptions(Editor& editor, QCheckBox& regex, QCheckBox& wrap);
// Restores the wrap option from the settings.
void LoadFindSettings(Editor& editor);
