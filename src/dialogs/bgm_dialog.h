#pragma once

#include "dialogs/tag_dialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The background music dialog `Form7` "BGM": inserts a background-sound tag
// for a sound file that plays a number of times or endlessly.
class BgmDialog : public TagDialog {
    Q_OBJECT
public:
    explicit BgmDialog(Editor& editor);

    QLineEdit* Text1;       // sound file
    QPushButton* Command1;  // browse
    QGroupBox* Frame1;      // 再生回数
    QLineEdit* Text2;       // number of plays
    QCheckBox* Check1;      // play endlessly
    QPushButton* Command3;  // OK
    QPushButton* Command2;  // cancel

private:
    void Command1_Click();
    void Command3_Click();
};

// Hides the palette and shows the background music dialog (brought forward
// when open).
void ShowBgmDialog(Editor& editor);
