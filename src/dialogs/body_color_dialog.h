#pragma once

#include "dialogs/color_picker.h"
#include "dialogs/tag_dialog.h"

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The body colours dialog `fcolor` "背景とテキストの色": the page's background
// colour or picture and its text and link colours, composed into a body tag
// that its OK reports (bodyTagChosen) before it closes; the opener decides
// what the tag does. The preview beside the colour rows shows the codes of
// the colour rows, picked or typed.
class BodyColorDialog : public TagDialog {
    Q_OBJECT
public:
    explicit BodyColorDialog(Editor& editor);

    // The picker's OK: slot 1 background, 2 text, 3 link, 4 active link,
    // 5 visited link.
    void SetColorField(int slot, const QString& code);

    // The body tag the controls describe at this moment, with its line break.
    QString BodyTag() const;

    QFrame* Picture1;        // preview, white background
    QLabel* Label5;          // preview of the text colour
    QLabel* Label6;          // preview of the link colour
    QLabel* Label7;          // preview of the active link colour
    QLabel* Label8;          // preview of the visited link colour
    QLineEdit* Text1;        // background colour
    QLineEdit* Text2;        // text colour
    QLineEdit* Text3;        // link colour
    QLineEdit* Text4;        // active link colour
    QLineEdit* Text5;        // visited link colour
    QPushButton* Command2;   // browse, background colour (slot 1)
    QPushButton* Command3;   // browse, text colour (slot 2)
    QPushButton* Command4;   // browse, link colour (slot 3)
    QPushButton* Command5;   // browse, active link colour (slot 4)
    QPushButton* Command6;   // browse, visited link colour (slot 5)
    QCheckBox* Check1;       // use a background picture
    QGroupBox* fr;           // background picture frame
    QLineEdit* Text6;        // background picture file
    QPushButton* Command8;   // browse for the picture
    QPushButton* Command7;   // OK
    QPushButton* Command1;   // cancel

signals:
    // OK was pressed; tag is BodyTag() as it stood.
    void bodyTagChosen(const QString& tag);

private:
    // Colours the preview of slot with a code that names a colour; any other
    // text leaves the preview as it is.
    void ShowPreviewCode(int slot, const QString& code);
    void Check1_Click();
    void Command7_Click();
    void Command1_Click();

    std::array<QLineEdit*, 5> fields_;
};
