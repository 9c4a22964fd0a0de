#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// A text that takes many small edits near one another quickly: the characters
// before and after a gap that moves to where the edit is. Replaying a journal
// moves the gap only as far as the user moved between edits.
class GapText {
public:
    explicit GapText(QStringView text = {});

    qsizetype size() const { return qsizetype(buffer_.size()) - (gapEnd_ - gapStart_); }
    // Replaces removed characters at position by inserted; false (and nothing
    // changed) when the range lies outside the text.
    bool Replace(qsizetype position, qsizetype removed, QStringView inserted);
    // Appends at the end.
    void Append(QStringView text) { Replace(size(), 0, text); }
    QString ToString() const;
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
};
