#pragma once

#include "dialogs/tag_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The link dialog `Form8` "リンク": wraps the selection in a link tag with a
// target address, an optional keyword (a named place in the target page) and
// an optional frame target. Its link text, filled with the selection when it
// opens, becomes the text the tag wraps when it is not empty.
class LinkDialog : public TagDialog {
    Q_OBJECT
public:
    explicit LinkDialog(Editor& editor);

    QLineEdit* Text1;       // target address
    QPushButton* Command1;  // browse
    QLineEdit* Text3;       // keyword
    QComboBox* Combo1;      // frame target
    QLineEdit* Text4;       // link text
    QPushButton* Command2;  // OK
    QPushButton* Command3;  // cancel

private:
    void Command1_Click();
    void Command2_Click();
};

// Hides the palette and shows the link dialog (brought forward when open).
void ShowLinkDialog(Editor& editor);
