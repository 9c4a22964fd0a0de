#pragma once

#include <QString>

// A dialog with colour fields that the colour picker can fill. The picker's OK
// fills the field of the slot in `ColorTarget`: slots 1 to 5 belong to the body
// colours dialog, slot 6 to the font dialog. A dialog that shows samples of its
// colours takes them from its fields, so a typed code shows as a picked one.
class ColorFieldOwner {
public:
    virtual ~ColorFieldOwner() = default;
    virtual void SetColorField(int slot, const QString& code) = 0;
    // The code the field of slot holds now; the picker opens showing it.
    virtual QString ColorField(int slot) const = 0;
};
