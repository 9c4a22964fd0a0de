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

void GapText::MoveGap(qsizetype position)
{
    char16_t* data = buffer_.data();
    if (position < gapStart_) {
        const qsizetype n = gapStart_ - position;
        std::memmove(data + gapEnd_ - n, data + position, size_t(n) * sizeof(char16_t));
        gapStart_ -= n;
        gapEnd_ -= n;
    } else if (position > gapStart_) {
        const qsizetype n = position - gapStart_;
        std::memmove(data + gapStart_, data + gapEnd_, size_t(n) * sizeof(char16_t));
        gapStart_ += n;
        gapEnd_ += n;
    }
}

void GapText::Grow(qsizetype needed)
{
    if (gapEnd_ - gapStart_ >= needed)
        return;
    const qsizetype tail = qsizetype(buffer_.size()) - gapEnd_;
    const qsizetype grown = std::max<qsizetype>(qsizetype(buffer_.size()) + needed,
                                                qsizetype(buffer_.size()) * 3 / 2 + 4096);
    buffer_.resize(size_t(grown));
    char16_t* data = buffer_.data();
    std::memmove(data + grown - tail, data + gapEnd_, size_t(tail) * sizeof(char16_t));
    gapEnd_ = grown - tail;
}

bool GapText::Replace(qsizetype position, qsizetype removed, QStringView inserted)
{
    if (position < 0 || removed < 0 || position > size() || removed > size() - position)
        return false;
    MoveGap(position);
    gapEnd_ += removed;
    Grow(inserted.size());
    if (!inserted.isEmpty())
        std::memcpy(buffer_.data() + gapStart_, inserted.utf16(),
                    size_t(inserted.size()) * sizeof(char16_t));
    gapStart_ += inserted.size();
    return true;
}

QString GapText::ToString() const
{
    QString out(size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    std::memcpy(dst, buffer_.data(), size_t(gapStart_) * sizeof(char16_t));
    std::memcpy(dst + gapStart_, buffer_.data() + gapEnd_,
                (buffer_.size() - size_t(gapEnd_)) * sizeof(char16_t));
    return out;
}

void GapText::Clear()
{
    buffer_.clear();
    buffer_.shrink_to_fit();
    gapStart_ = gapEnd_ = 0;
}
