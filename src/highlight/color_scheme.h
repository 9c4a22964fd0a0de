#pragma once

#include "highlight/html_scanner.h"

#include <QColor>

#include <array>

// The colours of the classes of HTML source, one scheme for light and one for
// dark backgrounds; plain text keeps the text area's own text colour.
struct ColorScheme {
    bool dark = false;
    std::array<QColor, size_t(HtmlClass::Count)> colors;

    QColor Of(HtmlClass cls) const { return colors[size_t(cls)]; }
    // The scheme that reads well on `background`.
    static ColorScheme For(const QColor& background);
};
