#pragma once

#include <QRect>
#include <QTextBlock>

#include <iterator>

class TextArea;

// The lines a text area shows within some rows of its viewport, top to
// bottom: each line's block, number and place in viewport coordinates.
// Places are added up from the first line shown by the lines' heights
// (finding the line at a place by its characters would shape it); lines
// hidden from view are passed over.
//
//     for (const ShownLines::Line& line : ShownLines(text, area)) ...
class ShownLines {
public:
    struct Line {
        QTextBlock block;
        int number = 0;  // the block's number
        qreal top = 0;
        qreal height = 0;
        qreal bottom() const { return top + height; }
    };

    // The lines that reach the rows of `rows` (its top to its bottom, both
    // included).
    ShownLines(const TextArea& text, const QRect& rows);
    // Those that reach the viewport.
    explicit ShownLines(const TextArea& text);

    class Iterator {
    public:
        const Line& operator*() const { return line_; }
        const Line* operator->() const { return &line_; }
        Iterator& operator++();
        bool operator==(std::default_sentinel_t) const { return !line_.block.isValid(); }

    private:
        friend class ShownLines;
        Iterator(const TextArea& text, const QRect& rows);
        // From the current block on, the first one shown that reaches the
        // rows; none past them.
        void Settle();

        const TextArea* text_;
        qreal from_;
        qreal to_;
        Line line_;
    };

    Iterator begin() const { return Iterator(text_, rows_); }
    std::default_sentinel_t end() const { return {}; }

private:
    const TextArea& text_;
    QRect rows_;
};
