#pragma once

#include <QPlainTextDocumentLayout>

// The text area's layout, which gives the width of the widest line in steps:
// the horizontal scroll bar's range then stays put while a key widens that
// line by a character, instead of changing (and repainting the bar) with
// every key typed on it.
class SteppedWidthLayout final : public QPlainTextDocumentLayout {
public:
    static constexpr qreal kStep = 400;  // pixels

    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    QSizeF documentSize() const override;
};
