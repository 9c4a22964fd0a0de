#pragma once

#include "dialogs/tag_dialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The image dialog `Form6` "画像": composes an image tag from a picture file,
// an alternative text and four optional attribute groups and inserts it at
// the caret.
class ImageDialog : public TagDialog {
    Q_OBJECT
public:
    explicit ImageDialog(Editor& editor);

    QLineEdit* Text1;      // picture file
    QPushButton* Command1; // browse
    QLineEdit* Text3;      // alternative text
    QGroupBox* Frame5;     // options
    std::array<QCheckBox*, 4> Check1;  // border, alignment, margins, size
    QGroupBox* Frame1;     // border
    QLineEdit* Text2;      // border width
    QGroupBox* Frame2;     // alignment
    QComboBox* Combo1;     // alignment value
    QGroupBox* Frame3;     // margins
    QLineEdit* Text4;      // vertical margin (上下)
    QLineEdit* Text5;      // horizontal margin (左右)
    QGroupBox* Frame4;     // size
    QLineEdit* Text6;      // height
    QLineEdit* Text7;      // width
    QPushButton* Command3; // OK
    QPushButton* Command2; // cancel

private:
    // The tag the controls describe at this moment, for the given file.
    QString BuildTag(const QString& file) const;
    // The one click handler of the check box array.
    void Check1_Click(int index);
    void Command1_Click();
    void Command3_Click();

    // The controls each option enables, by the index of its check box.
    std::array<std::vector<QWidget*>, 4> optionControls_;
};

// Hides the palette and shows the image dialog (brought forward when open).
void ShowImageDialog(Editor& editor);
