#pragma once

#include <QString>

// A dialog with colour fields that the colour picker can fill. The picker's OK
// fills the field of the slot in `ColorTarget`: slots 1 to 5 belong to the body
// colours dialog, slot 6 to the font dialog.
class ColorFieldOwner {
public:
    virtual ~ColorFieldOwner() = default;
    virtual void SetColorField(int slot, const QString& code) = 0;
};
