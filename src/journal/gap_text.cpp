/*
 * Holds editable text in one buffer with a gap at the place of the last edit, so edits close
 * together move few characters. Replace checks its input, moves the gap to the edit, widens it
 * over the removed characters and fills it from the front. Marks on characters are split at the
 * gap as well: those before it count from the start of the text, those after it from the end, so
 * an edit renumbers neither. In both lists the mark nearest the gap is last.
 */
#include "journal/gap_text.h"

#include <algorithm>
#include <cstring>

GapText::GapText(QStringView text)
{
    buffer_.resize(size_t(text.size()));
    if (!text.isEmpty())
        std::memcpy(buffer_.data(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
    gapStart_ = gapEnd_ = text.size();
}

// Expects a position from 0 to size(). The text's length stays the same throughout, so one value
// converts the marks on both sides.
void GapText::MoveGap(qsizetype position)
{
    char16_t* data = buffer_.data();
    const qsizetype length = size();
    if (position < gapStart_) {
        const qsizetype n = gapStart_ - position;
        // The pieces can overlap when the gap is shorter than the move, which is why this is
        // memmove.
        std::memmove(data + gapEnd_ - n, data + position, size_t(n) * sizeof(char16_t));
        gapStart_ -= n;
        gapEnd_ -= n;
        while (!marksBefore_.empty() && marksBefore_.back().index >= position) {
            const TextMark m = marksBefore_.back();
            marksBefore_.pop_back();
            // In a text of 10, index 5 is kept as 5 from the end. After 3 characters are inserted
            // before it, 13 - 5 gives its new index 8.
            marksAfter_.push_back({length - m.index, m.value});
        }
    } else if (position > gapStart_) {
        const qsizetype n = position - gapStart_;
        std::memmove(data + gapStart_, data + gapEnd_, size_t(n) * sizeof(char16_t));
        gapStart_ += n;
        gapEnd_ += n;
        while (!marksAfter_.empty() && length - marksAfter_.back().index < position) {
            const TextMark m = marksAfter_.back();
            marksAfter_.pop_back();
            marksBefore_.push_back({length - m.index, m.value});
        }
    }
}

void GapText::Grow(qsizetype needed)
{
    if (gapEnd_ - gapStart_ >= needed)
        return;
    const qsizetype tail = qsizetype(buffer_.size()) - gapEnd_;
    // Adds half the buffer and 4096 more, so steady typing seldom reallocates: from 1000 with 10
    // needed it goes to 5596. The first operand covers an insertion larger than that.
    const qsizetype grown = std::max<qsizetype>(qsizetype(buffer_.size()) + needed,
                                                qsizetype(buffer_.size()) * 3 / 2 + 4096);
    buffer_.resize(size_t(grown));
    char16_t* data = buffer_.data();
    // The part after the gap goes to the new end of the buffer; the added room joins the gap.
    std::memmove(data + grown - tail, data + gapEnd_, size_t(tail) * sizeof(char16_t));
    gapEnd_ = grown - tail;
}

bool GapText::Replace(qsizetype position, qsizetype removed, QStringView inserted,
                      std::span<const TextMark> marks)
{
    // Subtracting from size() avoids the overflow that position + removed could have.
    if (position < 0 || removed < 0 || position > size() || removed > size() - position)
        return false;
    // Marks must rise strictly and lie within the inserted text. All are checked before anything
    // changes, so a refusal leaves the text as it was.
    qsizetype previous = -1;
    for (const TextMark& m : marks) {
        if (m.index <= previous || m.index >= inserted.size() || !FitsMark(inserted[m.index], m.value))
            return false;
        previous = m.index;
    }
    MoveGap(position);
    // The marks of the removed characters go with them.
    const qsizetype removedEnd = position + removed;
    // Runs before the gap widens, while size() is still the length these marks were counted with.
    while (!marksAfter_.empty() && size() - marksAfter_.back().index < removedEnd)
        marksAfter_.pop_back();
    gapEnd_ += removed;
    Grow(inserted.size());
    if (!inserted.isEmpty())
        std::memcpy(buffer_.data() + gapStart_, inserted.utf16(),
                    size_t(inserted.size()) * sizeof(char16_t));
    gapStart_ += inserted.size();
    // These lie after every mark already before the gap, so appending keeps the list in order.
    for (const TextMark& m : marks)
        marksBefore_.push_back({position + m.index, m.value});
    return true;
}

QString GapText::ToString() const
{
    // Each piece copied only when it has characters: an empty text has no
    // buffer at all, and memcpy from a null pointer is undefined even for
    // no bytes.
    const QStringView before = Before();
    const QStringView after = After();
    if (before.isEmpty() && after.isEmpty())
        return QString();
    QString out(size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    if (!before.isEmpty())
        std::memcpy(dst, before.utf16(), size_t(before.size()) * sizeof(char16_t));
    if (!after.isEmpty())
        std::memcpy(dst + before.size(), after.utf16(), size_t(after.size()) * sizeof(char16_t));
    return out;
}

std::vector<TextMark> GapText::Marks() const
{
    std::vector<TextMark> out(marksBefore_);
    out.reserve(marksBefore_.size() + marksAfter_.size());
    const qsizetype length = size();
    // Read backwards, the marks after the gap come nearest first, which makes the whole result
    // ascend.
    for (auto it = marksAfter_.rbegin(); it != marksAfter_.rend(); ++it)
        out.push_back({length - it->index, it->value});
    return out;
}

void GapText::Clear()
{
    buffer_.clear();
    buffer_.shrink_to_fit();
    gapStart_ = gapEnd_ = 0;
    marksBefore_.clear();
    marksBefore_.shrink_to_fit();
    marksAfter_.clear();
    marksAfter_.shrink_to_fit();
}
