/*
 * Rounds the document width up to a multiple of kStep: 401 gives 800.
 */
#include "editor/stepped_width_layout.h"

#include <cmath>

QSizeF SteppedWidthLayout::documentSize() const
{
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    size.setWidth(std::ceil(size.width() / kStep) * kStep);
    return size;
}
