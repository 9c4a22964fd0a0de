#pragma once

#include <QDialog>

class Editor;
class QLabel;

// The About box `Form3`: the program's icon, name and version. It has no
// buttons and closes with its close box; while it is open the other windows
// of the program take no input.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Editor& editor);

    QLabel& Image1() const { return *image1_; }
    QLabel& Label1() const { return *label1_; }
    QLabel& Label2() const { return *label2_; }
    QLabel& Label3() const { return *label3_; }

private:
    QLabel* image1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
};

// Help menu: beeps and shows the About box; its close brings the palette back.
void ShowAbout(Editor& editor);
