#pragma once

#include "dialogs/tag_dialog.h"

class QLineEdit;
class QPushButton;

// The ruby dialog `FormRuby` "ルビ": puts a reading over a base text (the
// selection, when it is one line), with parentheses around the reading for
// browsers that show no ruby.
class RubyDialog : public TagDialog {
    Q_OBJECT
public:
    explicit RubyDialog(Editor& editor);

    QLineEdit* Text1;       // base text
    QLineEdit* Text2;       // reading
    QPushButton* Command1;  // OK
    QPushButton* Command2;  // cancel

private:
    void Command1_Click();
};

// Hides the palette and shows the ruby dialog (brought forward when open).
void ShowRubyDialog(Editor& editor);
