#pragma once

#include "document/text_model.h"

#include <QString>
#include <QStringView>
#include <span>
#include <vector>

// A text that takes many small edits near one another quickly: the characters
// before and after a gap that moves to where the edit is. Replaying a journal
// moves the gap only as far as the user moved between edits.
//
// The text carries its marks (the places written otherwise than the
// defaults) the same way: those before the gap by their index, those after
// it by their distance from the end, so an edit moves only the marks between
// the old place of the gap and the new one, and the marks of the characters
// it removes go with them.
class GapText {
public:
    explicit GapText(QStringView text = {});

    qsizetype size() const { return qsizetype(buffer_.size()) - (gapEnd_ - gapStart_); }
    // Replaces removed characters at position by inserted, whose marks are
    // given with indexes counted from its start; false (and nothing changed)
    // when the range lies outside the text or a mark outside the inserted
    // text, out of order, or not a mark its character can have.
    bool Replace(qsizetype position, qsizetype removed, QStringView inserted,
                 std::span<const TextMark> marks = {});
    // Appends at the end.
    bool Append(QStringView text, std::span<const TextMark> marks = {})
    {
        return Replace(size(), 0, text, marks);
    }
    QString ToString() const;
    // Every mark, in order, indexes counted from the start of the text.
    std::vector<TextMark> Marks() const;
    qsizetype MarkCount() const { return qsizetype(marksBefore_.size() + marksAfter_.size()); }
    // The text in its two pieces, before and after the gap.
    QStringView Before() const { return QStringView(buffer_.data(), gapStart_); }
    QStringView After() const
    {
        return QStringView(buffer_.data() + gapEnd_, qsizetype(buffer_.size()) - gapEnd_);
    }
    void Clear();
    // Room for a text of this length without moving it again.
    void Reserve(qsizetype length) { Grow(length - size()); }

private:
    void MoveGap(qsizetype position);
    void Grow(qsizetype needed);

    std::vector<char16_t> buffer_;
    qsizetype gapStart_ = 0;
    qsizetype gapEnd_ = 0;
    std::vector<TextMark> marksBefore_;  // by index, ascending
    std::vector<TextMark> marksAfter_;   // by distance from the end, the nearest to the gap last
};

// Whether a mark of this value may stand on the character: a break carries
// how it is written (never the style), any other character a code.
inline bool FitsMark(QChar c, quint16 value)
{
    if (c.unicode() == kLineBreak)
        return value >= quint16(BreakKind::CrLf) && value <= quint16(BreakKind::Paragraph);
    return value != 0;
}
