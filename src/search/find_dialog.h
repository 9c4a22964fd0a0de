#pragma once

#include <QDialog>

class Editor;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog `Form12`: the text to find, the case option and the
// direction, each change written to the find state at once. Modal over the
// main window; Enter and Esc press no button.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(Editor& editor);

    QLineEdit& Text1() const { return *text1_; }
    QCheckBox& Check1() const { return *check1_; }
    QRadioButton& Option1(int index) const { return *option1_[index]; }
    QPushButton& Command1() const { return *command1_; }
    QPushButton& Command2() const { return *command2_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Editor& editor_;
    QLineEdit* text1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QRadioButton* option1_[2] = {};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

// Edit menu "検索": opens the find dialog with the selected text, or else the
// last text searched for, and returns at once; the dialog finishes by itself.
void ShowFindDialog(Editor& editor);
