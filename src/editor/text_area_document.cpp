#include "editor/text_area.h"

#include "platform/freed_memory.h"

#include <QAbstractUndoItem>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

// The document inside the text area: its text going in and out, the marks
// kept in the characters' formats, and positions in the document's form.

namespace {

qsizetype BreakLength(quint16 mark, LineEnd lineEnd) { return BreakCharacters(BreakKind(mark), lineEnd).size(); }

}  // namespace

quint16 TextArea::MarkAt(int widgetPosition) const
{
    QTextDocument* doc = document();
    const QTextBlock block = doc->findBlock(widgetPosition);
    if (!block.isValid())
        return 0;
    if (widgetPosition == block.position() + block.length() - 1) {
        // A break's format is the one the next block reads as its own.
        const QTextBlock next = block.next();
        return next.isValid() ? quint16(next.charFormat().intProperty(kMarkProperty)) : 0;
    }
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (widgetPosition >= fragment.position() && widgetPosition < fragment.position() + fragment.length())
            return quint16(fragment.charFormat().intProperty(kMarkProperty));
    }
    return 0;
}

std::vector<TextMark> TextArea::MarksIn(int from, int to) const
{
    std::vector<TextMark> marks;
    auto it = std::lower_bound(marked_.begin(), marked_.end(), from);
    const auto end = std::lower_bound(it, marked_.end(), to);
    QTextBlock block;
    int blockAt = 0;
    while (it != end) {
        // The marks of one line at a time: its fragments walked once, their
        // positions added up rather than looked up; a line a few lines on is
        // reached by stepping, a farther one looked up.
        for (int steps = 0; block.isValid() && *it >= blockAt + block.length() && steps < 8; ++steps) {
            blockAt += block.length();
            block = block.next();
        }
        if (!block.isValid() || *it >= blockAt + block.length()) {
            block = document()->findBlock(*it);
            blockAt = block.position();
        }
        const int breakAt = blockAt + block.length() - 1;
        int at = blockAt;
        for (QTextBlock::iterator f = block.begin(); !f.atEnd() && it != end && *it < breakAt; ++f) {
            const QTextFragment fragment = f.fragment();
            at += fragment.length();
            if (*it >= at)
                continue;
            const quint16 value = quint16(fragment.charFormat().intProperty(kMarkProperty));
            for (; it != end && *it < at; ++it)
                if (value)
                    marks.push_back({*it - from, value});
        }
        for (; it != end && *it <= breakAt; ++it)
            if (const quint16 value = *it == breakAt ? MarkAt(breakAt) : 0)
                marks.push_back({*it - from, value});
    }
    return marks;
}

// The marks between widget positions from and to, appended in order.
void TextArea::ScanRange(int from, int to, std::vector<int>& marked, std::vector<int>& uneven,
                         std::vector<int>& splits) const
{
    QTextDocument* doc = document();
    const qsizetype styleLength = BreakLength(0, lineEnd_);
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().hasProperty(kMarkProperty))
                continue;
            const int end = qMin(fragment.position() + fragment.length(), to);
            for (int p = qMax(fragment.position(), from); p < end; ++p)
                marked.push_back(p);
        }
        const int breakAt = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (breakAt >= from && breakAt < to && next.isValid()) {
            const QTextCharFormat format = next.charFormat();
            if (format.hasProperty(kMarkProperty)) {
                marked.push_back(breakAt);
                const quint16 value = quint16(format.intProperty(kMarkProperty));
                if (value == quint16(BreakKind::Split))
                    splits.push_back(breakAt);
                else if (BreakLength(value, lineEnd_) != styleLength)
                    uneven.push_back(breakAt);
            }
        }
    }
}

// Keeps the lists of marked places in step with an edit, undo or redo: the
// places in the replaced range go, those after it move, and the new text is
// read for the marks it brought back.
void TextArea::TrackChange(int position, int removed, int added)
{
    if (!tracking_)
        return;
    const int end = position + removed;
    const int shift = added - removed;
    for (std::vector<int>* list : {&marked_, &uneven_, &splits_}) {
        auto first = std::lower_bound(list->begin(), list->end(), position);
        auto last = std::lower_bound(first, list->end(), end);
        for (auto it = last; it != list->end(); ++it)
            *it += shift;
        list->erase(first, last);
    }
    std::vector<int> marked, uneven, splits;
    ScanRange(position, qMin(position + added, document()->characterCount()), marked, uneven, splits);
    auto insertAt = [position](std::vector<int>& list, const std::vector<int>& found) {
        if (!found.empty())
            list.insert(std::lower_bound(list.begin(), list.end(), position), found.begin(), found.end());
    };
    insertAt(marked_, marked);
    insertAt(uneven_, uneven);
    insertAt(splits_, splits);
}

int TextArea::UnevenBefore(int widgetPosition) const
{
    return int(std::lower_bound(uneven_.begin(), uneven_.end(), widgetPosition) - uneven_.begin());
}

int TextArea::SplitsBefore(int widgetPosition) const
{
    return int(std::lower_bound(splits_.begin(), splits_.end(), widgetPosition) - splits_.begin());
}

bool TextArea::IsSplit(int widgetPosition) const
{
    return std::binary_search(splits_.begin(), splits_.end(), widgetPosition);
}

// The breaks before the block written as two characters, less the splits,
// written as none.
qsizetype TextArea::OffsetBefore(int blockNumber, int blockPosition) const
{
    const int uneven = UnevenBefore(blockPosition);
    const int splits = SplitsBefore(blockPosition);
    return (lineEnd_ == LineEnd::CrLf ? blockNumber - uneven - splits : uneven) - splits;
}

void TextArea::SetText(const QString& text) { SetDocument(LinedDocument(text)); }

namespace {

// About a tenth of a second of the widget's own work on a page of short lines.
constexpr qsizetype kFillSlice = qsizetype(1) << 20;

}  // namespace

bool TextArea::FillInSlices(const QString& text, const FillStep& between)
{
    QTextDocument* doc = document();
    const int before = doc->characterCount();
    const bool undo = doc->isUndoRedoEnabled();
    bool complete = true;
    {
        // Observers hear nothing until the text is all in, and then that all
        // of it is new; the lines shown are painted once, at the end.
        const QSignalBlocker quiet(doc);
        viewport()->setUpdatesEnabled(false);
        doc->setUndoRedoEnabled(false);
        doc->clear();
        QTextCursor cursor(doc);
        for (qsizetype from = 0; from < text.size();) {
            // A slice ends after a break, never inside a character.
            const qsizetype next = text.indexOf(QChar(kLineBreak), qMin(text.size(), from + kFillSlice));
            const qsizetype to = next < 0 ? text.size() : next + 1;
            // The slice is read in place, not copied: the widget copies it
            // into its own text anyway.
            cursor.insertText(QString::fromRawData(text.constData() + from, to - from));
            from = to;
            if (from < text.size() && !between(double(from) / double(text.size()))) {
                complete = false;
                doc->clear();
                break;
            }
        }
        doc->setUndoRedoEnabled(undo);
        viewport()->setUpdatesEnabled(true);
    }
    emit doc->contentsChange(0, before, doc->characterCount());
    emit doc->contentsChanged();
    emit doc->blockCountChanged(doc->blockCount());
    return complete;
}

bool TextArea::SetDocument(DocumentText document, const FillStep& between)
{
    tracking_ = false;
    settingDocument_ = true;
    SplitLongLines(document, splitThreshold_);
    lineEnd_ = document.lineEnd;
    finalBreak_ = document.finalBreak;
    spellings_ = std::move(document.spellings);
    QTextDocument* doc = this->document();
    // The lists of marked places first: what hears of the new text as it
    // goes in (the journal) converts its positions with them.
    marked_.clear();
    uneven_.clear();
    splits_.clear();
    marked_.reserve(document.marks.size());
    for (const TextMark& mark : document.marks) {
        marked_.push_back(int(mark.index));
        if (mark.index >= document.text.size() || document.text.at(mark.index) != QChar(kLineBreak))
            continue;
        if (mark.value == quint16(BreakKind::Split))
            splits_.push_back(int(mark.index));
        else if (BreakLength(mark.value, lineEnd_) != BreakLength(0, lineEnd_))
            uneven_.push_back(int(mark.index));
    }
    emit documentComing(document.text, LineCount(document.text));
    bool complete = true;
    if (between && document.text.size() > kFillSlice) {
        complete = FillInSlices(document.text, between);
    } else {
        // The document's own setPlainText: the widget's would set the
        // character format of the whole text once more, a second pass over
        // every line.
        doc->setPlainText(document.text);
    }
    document.text = QString();
    if (!complete) {
        document.marks.clear();
        marked_.clear();
        uneven_.clear();
        splits_.clear();
        lineEnd_ = LineEnd::CrLf;
        finalBreak_ = BreakKind::Style;
        spellings_.clear();
    }
    setTextCursor(QTextCursor(doc));
    horizontalScrollBar()->setValue(0);
    if (!document.marks.empty()) {
        // The marks are formats, set as edits that leave nothing to undo and
        // that nothing else needs to hear of.
        const QSignalBlocker quiet(doc);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (const TextMark& mark : document.marks) {
            QTextCharFormat format;
            format.setProperty(kMarkProperty, int(mark.value));
            cursor.setPosition(int(mark.index));
            cursor.setPosition(int(mark.index) + 1, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
        cursor.endEditBlock();
        doc->setModified(false);
        tracking_ = true;
    }
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    settingDocument_ = false;
    resplitFrom_ = resplitTo_ = -1;
    ReleaseFreedMemory();
    return complete;
}

DocumentText TextArea::Document() const
{
    DocumentText out;
    out.text = document()->toRawText();
    out.lineEnd = lineEnd_;
    out.finalBreak = finalBreak_;
    out.spellings = spellings_;
    out.marks.reserve(marked_.size());
    for (int p : marked_)
        if (const quint16 value = MarkAt(p))
            out.marks.push_back({p, value});
    if (!splits_.empty())
        RemoveSplits(out);
    return out;
}

QString TextArea::Text() const { return ToDocumentText(Document()); }

namespace {

// The style's part of a line-end change in the widget's undo history: it is
// taken back and done again with the text around it.
class LineEndStep final : public QAbstractUndoItem {
public:
    LineEndStep(TextArea& area, LineEnd before, LineEnd after) : area_(area), before_(before), after_(after) {}
    void undo() override { Restore(before_); }
    void redo() override { Restore(after_); }

private:
    void Restore(LineEnd lineEnd)
    {
        area_.SetDocumentLineEnd(lineEnd);
        emit area_.documentLineEndRestored(lineEnd);
    }
    TextArea& area_;
    LineEnd before_;
    LineEnd after_;
};

}  // namespace

void TextArea::ChangeDocumentLineEnd(LineEnd lineEnd, const std::optional<QString>& rewritten)
{
    QTextCursor step(document());
    step.beginEditBlock();
    const LineEnd before = lineEnd_;
    lineEnd_ = lineEnd;
    if (rewritten)
        ReplaceAllText(*rewritten);
    document()->appendUndoItem(new LineEndStep(*this, before, lineEnd));
    step.endEditBlock();
}

void TextArea::ReplaceAllText(const QString& text) { ReplaceAllLinedText(ToLinedText(text)); }

void TextArea::ReplaceAllLinedText(const QString& lined)
{
    viewBeforeReplaceAll_ = ViewBefore{document()->availableUndoSteps(), SelStart(), verticalScrollBar()->value()};
    QTextCursor cursor(document());
    // One step, which the resplit after it can join.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(lined, QTextCharFormat());
    cursor.endEditBlock();
    cursor.setPosition(0);
    setTextCursor(cursor);
}

void TextArea::ReplaceEach(const std::vector<qsizetype>& at, int length, const QString& lined)
{
    QTextCursor cursor(document());
    if (!at.empty())
        viewBeforeReplaceAll_ = ViewBefore{document()->availableUndoSteps(), SelStart(), verticalScrollBar()->value()};
    cursor.beginEditBlock();
    // From the last place to the first, so that the places before stay put.
    for (auto it = at.rbegin(); it != at.rend(); ++it) {
        cursor.setPosition(int(*it));
        cursor.setPosition(int(*it) + length, QTextCursor::KeepAnchor);
        cursor.insertText(lined, QTextCharFormat());
    }
    cursor.endEditBlock();
    cursor.setPosition(0);
    setTextCursor(cursor);
}

qsizetype TextArea::TextLength() const
{
    const QTextDocument* doc = document();
    const int breaks = doc->blockCount() - 1;
    return doc->characterCount() - 1 + OffsetBefore(breaks, doc->characterCount());
}

qsizetype TextArea::ToDocumentPosition(int widgetPosition) const
{
    const QTextBlock block = document()->findBlock(widgetPosition);
    if (!block.isValid()) {
        const QTextBlock last = document()->lastBlock();
        return qsizetype(widgetPosition) + OffsetBefore(last.blockNumber(), last.position());
    }
    return qsizetype(widgetPosition) + OffsetBefore(block.blockNumber(), block.position());
}

int TextArea::ToWidgetPosition(qsizetype documentPosition) const
{
    if (documentPosition <= 0)
        return 0;
    // The last block whose document start is at or before the position.
    int low = 0;
    int high = document()->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        const QTextBlock block = document()->findBlockByNumber(mid);
        if (qsizetype(block.position()) + OffsetBefore(mid, block.position()) <= documentPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(low);
    const qsizetype blockEnd = block.position() + block.length() - 1;
    return int(qMin(documentPosition - OffsetBefore(low, block.position()), blockEnd));
}
