#pragma once

#include "dialogs/tag_dialog.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The colour picker `Form5` "色参照": three sliders for red, green and blue, a
// preview and the colour code. Its OK reports the code and the colour for the
// colour field of `ColorTarget` (slots 1 to 5: body colours dialog, 6: font
// dialog; each takes its own slots) and closes;
// every close brings the palette back when it is switched on (TagDialog's
// Unload runs `RestoreToolbox`, as for every tag dialog). Modeless; the
// platform places it as any new window. A "#RRGGBB" code typed into the code
// box moves the sliders and the preview to that colour.
class ColorPickerDialog : public TagDialog {
    Q_OBJECT
public:
    explicit ColorPickerDialog(Editor& editor);

    // Shows the mixed colour in the preview and its code "#RRGGBB".
    void ColorChange(int r, int g, int b);
    // Shows a field's code as it stands; a "#RRGGBB" code also sets the
    // sliders and the preview.
    void ShowCode(const QString& code);

    QColor PreviewColor() const;
    QString Code() const;

signals:
    // OK was pressed: code as it stands in the code box (computed or typed),
    // color as the sliders mix it, for the field of slot.
    void colorChosen(int slot, const QString& code, const QColor& color);

private:
    void SliderChanged();
    // A "#RRGGBB" code sets the sliders and the preview; other text does nothing.
    void FollowCode(const QString& code);
    // Moves the sliders without reporting the move.
    void MoveSliders(const QColor& color);
    void ShowPreview(const QColor& color);
    void Confirm();

    QLabel* picture1_;
    QLineEdit* text1_;
    QScrollBar* hScroll1_;
    QScrollBar* hScroll2_;
    QScrollBar* hScroll3_;
    QPushButton* command1_;
    QPushButton* command2_;
    QColor preview_;
};

// Opens the colour picker for the colour field of slot (1 to 6), which becomes
// `ColorTarget`; a new picker shows fieldCode, the code the field holds (or
// black for an empty field). An
// open picker is brought forward with its sliders as they stand, and its next
// OK fills the field of the slot given last. The dialog whose browse button
// opened it connects to colorChosen.
ColorPickerDialog& ShowColorPicker(Editor& editor, int slot, const QString& fieldCode);
