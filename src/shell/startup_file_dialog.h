#pragma once

#include <QWidget>

class Editor;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The start-up file dialog `Form13`: "標準" opens nothing at start-up,
// "指定したファイル" the file in the path field. OK stores the choice for the
// next start; Cancel and the close box store nothing. Modeless.
class StartupFileDialog : public QWidget {
    Q_OBJECT
public:
    explicit StartupFileDialog(Editor& editor);

    QRadioButton& Option1(int index) const { return *option1_[index]; }
    QLineEdit& Text1() const { return *text1_; }
    QPushButton& Command1() const { return *command1_; }
    QPushButton& Command2() const { return *command2_; }
    QPushButton& Command3() const { return *command3_; }

private:
    void EnableLocation(bool enabled);
    void Browse();
    void Accept();
    void Cancel();

    Editor& editor_;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QRadioButton* option1_[2] = {};
    QLineEdit* text1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
};
