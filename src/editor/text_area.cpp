#include "editor/text_area.h"

#include "document/document_io.h"
#include "editor/stepped_width_layout.h"
#include "platform/twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QInputMethodEvent>
#include <QUrl>

#include <algorithm>

namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Whether the key types its text (printable characters or a tab), not a
// control code of a shortcut.
bool TypesText(const QKeyEvent* e)
{
    const QString text = e->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

// The edit keys whose menu items run the program's own commands; the widget
// must not act on them as well.
bool IsMenuEditKey(QKeyEvent* e)
{
    const QKeyCombination key = e->keyCombination();
    const bool redoKey = e->matches(QKeySequence::Redo) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
                         || key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    return redoKey || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Copy)
           || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::SelectAll);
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
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new SteppedWidthLayout(doc));
    setDocument(doc);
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
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::NoteEdit);
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::NoteResplit);
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::Resplit);
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (!resplitting_)
            stepAdded_ = true;
    });
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::NoteLastEdit);
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::FinishLastEdit);
    // The text area fills what it paints itself (paintEvent), so that rows it
    // leaves out keep what they show.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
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

bool TextArea::CanRedo() const { return document()->isRedoAvailable(); }

void TextArea::Redo() { redo(); }

bool TextArea::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && IsMenuEditKey(static_cast<QKeyEvent*>(e))) {
        // Leave the key to the menu shortcut.
        e->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void TextArea::resizeEvent(QResizeEvent* e)
{
    // Lines that never wrap do not depend on the width, yet the widget lays
    // out every line afresh when it changes (and keeps a layout for each
    // line of the document from then on: about 100 MB and a third of a
    // second on 400,000 lines). It is told of the height alone.
    if (lineWrapMode() == QPlainTextEdit::NoWrap && e->oldSize().width() != e->size().width()) {
        QResizeEvent heightOnly(e->size(), QSize(e->size().width(), e->oldSize().height()));
        QPlainTextEdit::resizeEvent(&heightOnly);
        return;
    }
    QPlainTextEdit::resizeEvent(e);
}

void TextArea::keyPressEvent(QKeyEvent* e)
{
    emit keyDown(e->key(), e->modifiers());
    if (KeyOverSplit(e))
        return;
    if (const KeyEdit edit = KeyEditOf(e); edit != KeyEdit::Other) {
        EditByKey(edit, e->text());
        e->accept();
        return;
    }
    if (IsEnter(e->key())) {
        // Enter with or without Shift or Ctrl ends the line with a new block (never
        // a line break inside the block), a break in the document's line-end
        // style; Alt+Enter alone adds nothing.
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
    QPlainTextEdit::keyPressEvent(e);
}

TextArea::KeyEdit TextArea::KeyEditOf(QKeyEvent* e) const
{
    if (isReadOnly())
        return KeyEdit::Other;
    // Deleting a selection, or a word, is an undo step of the widget's own.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool deletes = !mods && !textCursor().hasSelection();
    if (e->key() == Qt::Key_Backspace)
        return deletes ? KeyEdit::Backspace : KeyEdit::Other;
    if (e->key() == Qt::Key_Delete)
        return deletes ? KeyEdit::Delete : KeyEdit::Other;
    if (e->key() == Qt::Key_Tab && tabChangesFocus())
        return KeyEdit::Other;
    return TypesText(e) ? KeyEdit::Typing : KeyEdit::Other;
}

void TextArea::EditByKey(KeyEdit edit, const QString& typed)
{
    QTextDocument* doc = document();
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    // A saved document starts a new step, as after any other change.
    const bool join = !cursor.hasSelection() && lastEdit_.edit == edit && lastEdit_.end.position() == at
                      && lastEdit_.revision == doc->revision() && doc->isModified() && doc->isUndoAvailable();
    if (join)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    switch (edit) {
    case KeyEdit::Typing:
        // Typed text takes the defaults, never the mark of a neighbour.
        cursor.insertText(typed, QTextCharFormat());
        break;
    case KeyEdit::Backspace:
        // At a piece's start the character before the split goes, not the split.
        if (at > 0 && IsSplit(at - 1))
            cursor.setPosition(at - 1);
        cursor.deletePreviousChar();
        break;
    case KeyEdit::Delete:
        if (IsSplit(at))
            cursor.setPosition(at + 1);
        cursor.deleteChar();
        break;
    case KeyEdit::Other: break;
    }
    // The resplit of the pieces this leaves uneven runs here, inside the
    // step, so that one Undo takes back the key and its splits; the view
    // follows once the layout has the change.
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    lastEdit_ = LastEdit{edit, cursor, doc->revision()};
}

void TextArea::NoteLastEdit(int position, int /*removed*/, int added)
{
    if (resplitting_)
        return;
    // Text that ends with a break is a new line, which typing does not join.
    const bool inserted =
        stepAdded_ && added > 0 && document()->characterAt(position + added - 1) != QChar::ParagraphSeparator;
    stepAdded_ = false;
    lastEdit_.edit = inserted ? KeyEdit::Typing : KeyEdit::Other;
    lastEdit_.end = QTextCursor();
    if (inserted) {
        lastEdit_.end = QTextCursor(document());
        lastEdit_.end.setPosition(position + added);
    }
}

// After the resplit, which a change's own signal runs first.
void TextArea::FinishLastEdit()
{
    if (!resplitting_)
        lastEdit_.revision = document()->revision();
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        SetSelText(source->text());
        ensureCursorVisible();
    }
}

// A commit goes in an undo step of the widget's own, which the resplit after
// it joins.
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
