#include "editor/text_area.h"

#include "document/document_io.h"
#include "platform/freed_memory.h"
#include "platform/twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QInputMethodEvent>
#include <QUrl>

#include <algorithm>

namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The edit keys whose menu items run the program's own commands; the widget
// must not act on them as well.
bool IsMenuEditKey(QKeyEvent* e)
{
    return e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Cut)
        || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste)
        || e->matches(QKeySequence::SelectAll);
}

QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            // From the URL's bytes: a name that is not UTF-8 keeps its bytes.
            paths << PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return paths;
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    // The selection stays visible while another window has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::TrackChange);
}

namespace {

// The character format property that holds a mark: on a break its BreakKind,
// on another character its CP932 code.
constexpr int kMarkProperty = QTextFormat::UserProperty + 0x2911;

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
void TextArea::ScanRange(int from, int to, std::vector<int>& marked, std::vector<int>& uneven) const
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
                if (BreakLength(quint16(format.intProperty(kMarkProperty)), lineEnd_) != styleLength)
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
    for (std::vector<int>* list : {&marked_, &uneven_}) {
        auto first = std::lower_bound(list->begin(), list->end(), position);
        auto last = std::lower_bound(first, list->end(), end);
        for (auto it = last; it != list->end(); ++it)
            *it += shift;
        list->erase(first, last);
    }
    std::vector<int> marked, uneven;
    ScanRange(position, qMin(position + added, document()->characterCount()), marked, uneven);
    auto insertAt = [position](std::vector<int>& list, const std::vector<int>& found) {
        if (!found.empty())
            list.insert(std::lower_bound(list.begin(), list.end(), position), found.begin(), found.end());
    };
    insertAt(marked_, marked);
    insertAt(uneven_, uneven);
}

int TextArea::UnevenBefore(int widgetPosition) const
{
    return int(std::lower_bound(uneven_.begin(), uneven_.end(), widgetPosition) - uneven_.begin());
}

// Breaks written as two characters before the block.
qsizetype TextArea::LongBreaksBefore(int blockNumber, int blockPosition) const
{
    const int uneven = UnevenBefore(blockPosition);
    return lineEnd_ == LineEnd::CrLf ? blockNumber - uneven : uneven;
}

void TextArea::SetText(const QString& text) { SetDocument(LinedDocument(text)); }

void TextArea::SetDocument(DocumentText document)
{
    tracking_ = false;
    lineEnd_ = document.lineEnd;
    finalBreak_ = document.finalBreak;
    QTextDocument* doc = this->document();
    emit documentComing(int(QStringView(document.text).count(QChar(kLineBreak))) + 1);
    // The document's own setPlainText: the widget's would set the character
    // format of the whole text once more, a second pass over every line.
    doc->setPlainText(document.text);
    document.text = QString();
    setTextCursor(QTextCursor(doc));
    horizontalScrollBar()->setValue(0);
    marked_.clear();
    uneven_.clear();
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
            marked_.push_back(int(mark.index));
            if (doc->characterAt(int(mark.index)) == QChar(kLineBreak)
                && BreakLength(mark.value, lineEnd_) != BreakLength(0, lineEnd_))
                uneven_.push_back(int(mark.index));
        }
        cursor.endEditBlock();
        doc->setModified(false);
        tracking_ = true;
    }
    doc->clearUndoRedoStacks();
    ReleaseFreedMemory();
}

DocumentText TextArea::Document() const
{
    DocumentText out;
    out.text = document()->toRawText();
    out.lineEnd = lineEnd_;
    out.finalBreak = finalBreak_;
    out.marks.reserve(marked_.size());
    for (int p : marked_)
        if (const quint16 value = MarkAt(p))
            out.marks.push_back({p, value});
    return out;
}

QString TextArea::Text() const { return ToDocumentText(Document()); }

void TextArea::ReplaceAllText(const QString& text) { ReplaceAllLinedText(ToLinedText(text)); }

void TextArea::ReplaceAllLinedText(const QString& lined)
{
    viewBeforeReplaceAll_ = ViewBefore{document()->availableUndoSteps(), SelStart(), verticalScrollBar()->value()};
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(lined, QTextCharFormat());
    cursor.setPosition(0);
    setTextCursor(cursor);
}

qsizetype TextArea::TextLength() const
{
    const QTextDocument* doc = document();
    const int breaks = doc->blockCount() - 1;
    return doc->characterCount() - 1 + LongBreaksBefore(breaks, doc->characterCount());
}

qsizetype TextArea::ToDocumentPosition(int widgetPosition) const
{
    const QTextBlock block = document()->findBlock(widgetPosition);
    if (!block.isValid()) {
        const QTextBlock last = document()->lastBlock();
        return qsizetype(widgetPosition) + LongBreaksBefore(last.blockNumber(), last.position());
    }
    return qsizetype(widgetPosition) + LongBreaksBefore(block.blockNumber(), block.position());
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
        if (qsizetype(block.position()) + LongBreaksBefore(mid, block.position()) <= documentPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(low);
    const qsizetype blockEnd = block.position() + block.length() - 1;
    return int(qMin(documentPosition - LongBreaksBefore(low, block.position()), blockEnd));
}

qsizetype TextArea::SelStart() const { return ToDocumentPosition(textCursor().selectionStart()); }

qsizetype TextArea::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return ToDocumentPosition(cursor.selectionEnd()) - ToDocumentPosition(cursor.selectionStart());
}

void TextArea::SetSelStart(qsizetype position) { SetSelection(position, 0); }

void TextArea::SetSelection(qsizetype start, qsizetype length)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToWidgetPosition(start));
    if (length > 0)
        cursor.setPosition(ToWidgetPosition(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TextArea::SelText() const
{
    const QTextCursor cursor = textCursor();
    DocumentText part;
    part.text = cursor.selectedText();
    part.lineEnd = lineEnd_;
    const int start = cursor.selectionStart();
    const auto first = std::lower_bound(marked_.begin(), marked_.end(), start);
    const auto last = std::lower_bound(first, marked_.end(), cursor.selectionEnd());
    for (auto it = first; it != last; ++it)
        if (const quint16 value = MarkAt(*it))
            part.marks.push_back({*it - start, value});
    return ToDocumentText(part);
}

void TextArea::SetSelText(const QString& text)
{
    // One undo step of its own, not merged with the typing before it.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(ToLinedText(text), QTextCharFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool TextArea::TypesWithMark() const { return textCursor().charFormat().hasProperty(kMarkProperty); }

void TextArea::SetFocus() { setFocus(Qt::OtherFocusReason); }

QColor TextArea::BackColor() const { return palette().color(QPalette::Base); }

void TextArea::SetBackColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

QColor TextArea::ForeColor() const { return palette().color(QPalette::Text); }

void TextArea::SetForeColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}

bool TextArea::CanUndo() const { return document()->isUndoAvailable(); }

void TextArea::Undo()
{
    undo();
    if (viewBeforeReplaceAll_ && document()->availableUndoSteps() == viewBeforeReplaceAll_->undoSteps) {
        SetSelStart(viewBeforeReplaceAll_->caret);
        verticalScrollBar()->setValue(viewBeforeReplaceAll_->scroll);
    }
}

bool TextArea::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && IsMenuEditKey(static_cast<QKeyEvent*>(e))) {
        // Leave the key to the menu shortcut.
        e->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void TextArea::keyPressEvent(QKeyEvent* e)
{
    emit keyDown(e->key(), e->modifiers());
    if (IsEnter(e->key())) {
        // Enter with or without Shift or Ctrl ends the line with CR LF (never a
        // line break inside the block); Alt+Enter alone adds nothing.
        const Qt::KeyboardModifiers mods = e->modifiers();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) {
            QTextCursor cursor = textCursor();
            cursor.insertBlock(cursor.blockFormat(), QTextCharFormat());
            setTextCursor(cursor);
            ensureCursorVisible();
        }
        e->accept();
        return;
    }
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && TypesWithMark()) {
        // The character would take the mark of the one beside it.
        QTextCursor cursor = textCursor();
        if (!cursor.hasSelection()) {
            cursor.setCharFormat(QTextCharFormat());
            setTextCursor(cursor);
        } else {
            cursor.insertText(e->text(), QTextCharFormat());
            setTextCursor(cursor);
            ensureCursorVisible();
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        SetSelText(source->text());
        ensureCursorVisible();
    }
}

void TextArea::inputMethodEvent(QInputMethodEvent* e)
{
    if (TypesWithMark()) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        cursor.setCharFormat(QTextCharFormat());
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TextArea::mouseMoveEvent(QMouseEvent* e)
{
    const int x = int(e->position().x()) + viewport()->x();
    emit mouseMoved(x * kTwipsPerPixel);
    QPlainTextEdit::mouseMoveEvent(e);
}

void TextArea::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    emit clicked();
}

void TextArea::dragEnterEvent(QDragEnterEvent* e)
{
    if (LocalFiles(e->mimeData()).isEmpty())
        e->ignore();
    else
        e->acceptProposedAction();
}

void TextArea::dragMoveEvent(QDragMoveEvent* e)
{
    if (LocalFiles(e->mimeData()).isEmpty())
        e->ignore();
    else
        e->acceptProposedAction();
}

void TextArea::dropEvent(QDropEvent* e)
{
    // Only a list of files is taken; dropped text is not inserted.
    const QStringList paths = LocalFiles(e->mimeData());
    if (paths.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    emit filesDropped(paths);
}
