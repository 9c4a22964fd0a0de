#include "editor/text_area.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

// The pieces of very long lines: where the document's lines begin and end
// among the blocks, positions without the splits, keys that pass over a
// split, and keeping the pieces near the threshold as the text changes.

namespace {

int SplitMark() { return int(BreakKind::Split); }

}  // namespace

bool TextArea::ContinuesLine(const QTextBlock& block) const
{
    return !splits_.empty() && block.position() > 0 && IsSplit(block.position() - 1);
}

int TextArea::LineNumber(const QTextBlock& block) const { return block.blockNumber() - SplitsBefore(block.position()); }

QTextBlock TextArea::LineFirstBlock(const QTextBlock& block) const
{
    if (!ContinuesLine(block))
        return block;
    // The splits [i, j) end the blocks just before this one when their
    // blocks' numbers run on without a gap; the first such i is found by
    // halving, each step one look-up of a block.
    const int j = SplitsBefore(block.position());
    const int last = block.blockNumber() - 1;  // the block split j - 1 ends
    int low = 0;
    int high = j - 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (document()->findBlock(splits_[size_t(mid)]).blockNumber() == last - (j - 1 - mid))
            high = mid;
        else
            low = mid + 1;
    }
    return document()->findBlock(splits_[size_t(low)]);
}

QTextBlock TextArea::LineLastBlock(const QTextBlock& block) const
{
    const int breakAt = block.position() + block.length() - 1;
    if (splits_.empty() || !IsSplit(breakAt))
        return block;
    const int j = SplitsBefore(breakAt);  // the split that ends this block
    const int first = block.blockNumber();
    int low = j;
    int high = int(splits_.size()) - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (document()->findBlock(splits_[size_t(mid)]).blockNumber() == first + (mid - j))
            low = mid;
        else
            high = mid - 1;
    }
    return document()->findBlock(splits_[size_t(low)] + 1);
}

std::pair<int, int> TextArea::LineAndColumn(int widgetPosition) const
{
    const QTextBlock block = document()->findBlock(widgetPosition);
    if (!block.isValid())
        return {0, 0};
    const QTextBlock first = LineFirstBlock(block);
    const int splits = SplitsBefore(widgetPosition) - SplitsBefore(first.position());
    return {LineNumber(block), widgetPosition - first.position() - splits};
}

int TextArea::WidgetPositionOf(int line, int column) const
{
    // The first block of the line: the lowest block number whose line is at
    // least line (line numbers never fall as block numbers rise).
    int low = 0;
    int high = document()->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (LineNumber(document()->findBlockByNumber(mid)) >= line)
            high = mid;
        else
            low = mid + 1;
    }
    const QTextBlock first = LineFirstBlock(document()->findBlockByNumber(low));
    const QTextBlock last = LineLastBlock(first);
    // Columns count the line's characters without its splits.
    const qsizetype start = ToUnsplitPosition(first.position());
    const qsizetype end = ToUnsplitPosition(last.position() + last.length() - 1);
    return FromUnsplitPosition(qBound(start, start + qMax(column, 0), end));
}

QString TextArea::UnsplitText() const
{
    QString text = document()->toRawText();
    if (splits_.empty())
        return text;
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    qsizetype to = 0;
    qsizetype from = 0;
    for (int split : splits_) {
        std::copy(d + from, d + split, d + to);
        to += split - from;
        from = split + 1;
    }
    std::copy(d + from, d + text.size(), d + to);
    to += text.size() - from;
    text.truncate(to);
    return text;
}

qsizetype TextArea::ToUnsplitPosition(int widgetPosition) const
{
    return widgetPosition - SplitsBefore(widgetPosition);
}

int TextArea::FromUnsplitPosition(qsizetype unsplitPosition) const
{
    // Split k stands before unsplit position splits_[k] - k; the splits
    // before a character are those standing at or before it.
    int low = 0;
    int high = int(splits_.size());
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (splits_[size_t(mid)] - mid <= unsplitPosition)
            low = mid + 1;
        else
            high = mid;
    }
    return int(unsplitPosition) + low;
}

QString TextArea::UnsplitSlice(int from, int to) const
{
    if (from >= to)
        return QString();
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    auto split = std::lower_bound(splits_.begin(), splits_.end(), from);
    const auto last = std::lower_bound(split, splits_.end(), to);
    if (split == last)
        return text;
    // From the last split to the first, so that the places before stay put.
    for (auto it = last; it != split;) {
        --it;
        text.remove(*it - from, 1);
    }
    return text;
}

std::vector<TextMark> TextArea::UnsplitMarksIn(int from, int to) const
{
    std::vector<TextMark> marks = MarksIn(from, to);
    if (splits_.empty())
        return marks;
    std::vector<TextMark> out;
    out.reserve(marks.size());
    qsizetype removed = 0;
    for (const TextMark& mark : marks) {
        if (mark.value == quint16(BreakKind::Split) && IsSplit(from + int(mark.index))) {
            ++removed;
            continue;
        }
        out.push_back({mark.index - removed, mark.value});
    }
    return out;
}

QMimeData* TextArea::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(SelText());
    return data;
}

bool TextArea::KeyOverSplit(QKeyEvent* e)
{
    if (splits_.empty())
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods & ~Qt::ShiftModifier)
        return false;
    const QTextCursor::MoveMode mode = mods & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    switch (e->key()) {
    case Qt::Key_Home: {
        const QTextBlock first = LineFirstBlock(cursor.block());
        if (first == cursor.block())
            return false;
        cursor.setPosition(first.position(), mode);
        break;
    }
    case Qt::Key_End: {
        const QTextBlock last = LineLastBlock(cursor.block());
        if (last == cursor.block())
            return false;
        cursor.setPosition(last.position() + last.length() - 1, mode);
        break;
    }
    case Qt::Key_Left:
        if (cursor.hasSelection() && mode == QTextCursor::MoveAnchor)
            return false;
        // The end of a piece and the start of the next are one place of the
        // document: a step left from either passes a character.
        if (at > 0 && IsSplit(at - 1))
            cursor.setPosition(at - 1, mode);
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        break;
    case Qt::Key_Right:
        if (cursor.hasSelection() && mode == QTextCursor::MoveAnchor)
            return false;
        if (IsSplit(at))
            cursor.setPosition(at + 1, mode);
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        if (IsSplit(cursor.position()))
            cursor.setPosition(cursor.position() + 1, mode);
        break;
    default: return false;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
    e->accept();
    return true;
}

void TextArea::NoteResplit(int position, int removed, int added)
{
    if (settingDocument_ || resplitting_)
        return;
    const int end = position + added;
    if (resplitFrom_ < 0) {
        resplitFrom_ = position;
        resplitTo_ = end;
        return;
    }
    if (resplitTo_ >= position + removed)
        resplitTo_ += added - removed;
    resplitFrom_ = std::min(resplitFrom_, position);
    resplitTo_ = std::max({resplitTo_, end, resplitFrom_});
}

// Read from the formats, which are up to date inside an edit step too (the
// lists of marks follow when it ends).
bool TextArea::AfterSplit(const QTextBlock& block)
{
    return block.isValid() && block.charFormat().intProperty(kMarkProperty) == SplitMark();
}

// Whether the piece is to join the one after it: it is short, or both
// together are not much longer than one.
bool TextArea::JoinsNext(const QTextBlock& block, int threshold)
{
    const QTextBlock next = block.next();
    if (!AfterSplit(next))
        return false;
    const int length = block.length() - 1;
    return length < threshold / 4 || length + next.length() - 1 <= threshold + threshold / 2;
}

void TextArea::ResplitBlock(QTextCursor& cursor, int blockPosition)
{
    QTextDocument* doc = document();
    const int threshold = splitThreshold_;
    QTextBlock block = doc->findBlock(blockPosition);
    int length = block.length() - 1;
    if (JoinsNext(block, threshold) || (length < threshold / 4 && AfterSplit(block))) {
        // A short piece joins its neighbour: the one after it, else the one before.
        const int breakAt = block.position() + length;
        const int join = JoinsNext(block, threshold) ? breakAt : block.position() - 1;
        cursor.setPosition(join);
        cursor.setPosition(join + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        block = doc->findBlock(std::min(join, blockPosition));
        length = block.length() - 1;
    }
    if (length <= 2 * threshold)
        return;
    const QString text = block.text();
    const std::vector<qsizetype> starts = PieceStarts(text, threshold);
    QTextCharFormat split;
    split.setProperty(kMarkProperty, SplitMark());
    const QTextBlockFormat format = block.blockFormat();
    const int at = block.position();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        cursor.setPosition(at + int(*it));
        cursor.insertBlock(format, split);
    }
}

void TextArea::Resplit()
{
    if (resplitFrom_ < 0 || resplitting_)
        return;
    const int from = resplitFrom_;
    const int to = resplitTo_;
    resplitFrom_ = resplitTo_ = -1;
    QTextDocument* doc = document();
    // After an Undo (or a Redo with more to come) the text is as an edit
    // left it, pieces included; an edit now would also end the redo. (The
    // count of redo steps is one short: it says none with one left.)
    if (doc->isRedoAvailable())
        return;
    const int threshold = splitThreshold_;
    QTextBlock first = doc->findBlock(from);
    if (!first.isValid())
        first = doc->lastBlock();
    QTextBlock last = doc->findBlock(std::min(to, doc->characterCount() - 1));
    if (!last.isValid())
        last = doc->lastBlock();
    if (first.previous().isValid())
        first = first.previous();
    if (last.next().isValid())
        last = last.next();
    std::vector<int> work;  // blocks to mend, last first
    for (QTextBlock block = last;; block = block.previous()) {
        const int length = block.length() - 1;
        if (length > 2 * threshold || JoinsNext(block, threshold) || (length < threshold / 4 && AfterSplit(block)))
            work.push_back(block.position());
        if (block == first || !block.previous().isValid())
            break;
    }
    if (work.empty())
        return;
    resplitting_ = true;
    tracking_ = true;
    QTextCursor cursor(doc);
    if (doc->availableUndoSteps() > 0)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    for (int at : work)
        ResplitBlock(cursor, at);
    cursor.endEditBlock();
    resplitting_ = false;
}
