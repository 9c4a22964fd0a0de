/*
 * Walks the blocks from the first visible one, adding up heights, and stops at the first line
 * below the rows.
 */
#include "editor/shown_lines.h"

#include "editor/text_area.h"

ShownLines::ShownLines(const TextArea& text, const QRect& rows) : text_(text), rows_(rows) {}

ShownLines::ShownLines(const TextArea& text) : ShownLines(text, text.viewport()->rect()) {}

ShownLines::Iterator::Iterator(const TextArea& text, const QRect& rows)
    : text_(&text), from_(rows.top()), to_(rows.bottom())
{
    line_.block = text.FirstVisibleBlock();
    if (!line_.block.isValid())
        return;
    line_.number = line_.block.blockNumber();
    line_.top = text.BlockRect(line_.block).top();
    Settle();
}

ShownLines::Iterator& ShownLines::Iterator::operator++()
{
    // Must precede Settle, which overwrites the height of the line being left.
    line_.top += line_.height;
    line_.block = line_.block.next();
    ++line_.number;
    Settle();
    return *this;
}

void ShownLines::Iterator::Settle()
{
    for (; line_.block.isValid(); line_.block = line_.block.next(), ++line_.number) {
        if (line_.top > to_)
            break;
        // A hidden block advances the number but adds nothing to top.
        if (!line_.block.isVisible())
            continue;
        // With from_ 40 and lines of 20 from top 0, the first is passed; the second ends at 40 and
        // counts.
        line_.height = text_->BlockHeight(line_.block);
        if (line_.bottom() >= from_)
            return;
        line_.top += line_.height;
    }
    // An invalid block is what compares equal to end().
    line_.block = QTextBlock();
}
