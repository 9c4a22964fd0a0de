#pragma once

#include "dialogs/tag_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The font dialog `Form4` "フォントの色とサイズ": wraps the selection in a font
// tag with a size and a colour. The colour can be mixed in the colour picker,
// whose OK fills the colour box (slot 6). The selection is replaced without
// moving the keyboard focus.
class FontDialog : public TagDialog {
    Q_OBJECT
public:
    explicit FontDialog(Editor& editor);

    // The colour picker's OK for slot 6 fills the colour box.
    void SetColorField(int slot, const QString& code);


    QComboBox* Combo1;      // size
    QLineEdit* Text2;       // colour code
    QPushButton* Command1;  // colour picker
    QPushButton* Command2;  // OK
    QPushButton* Command3;  // cancel

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The colour picker's OK: fills the colour box when slot is its own.
    void TakeColor(int slot, const QString& code);
    void Command1_Click();
    void Command2_Click();

    bool placed_ = false;
};

// The font sizes offered, in the order of the list.
inline constexpr const char* kFontSizes[] = {"",   "7",  "6",  "5",  "4",  "3",  "2",  "1",
                                             "+1", "+2", "+3", "+4", "+5", "+6", "+7", "-7",
                                             "-6", "-5", "-4", "-3", "-2", "-1"};

// Hides the palette and shows the font dialog (brought forward when open).
void ShowFontDialog(Editor& editor);
