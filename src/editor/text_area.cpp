#include "editor/text_area.h"

#include "document/document_io.h"
#include "platform/twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QUrl>

namespace {

constexpr char16_t kBlockBreak = u'\u2029';
constexpr char16_t kLineInBlock = u'\u2028';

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
}

QString TextArea::ToDocumentText(QStringView widgetText)
{
    qsizetype breaks = 0;
    for (QChar c : widgetText)
        breaks += c.unicode() == kBlockBreak;
    QString out;
    out.resize(widgetText.size() + breaks);
    QChar* dst = out.data();
    for (QChar c : widgetText) {
        switch (c.unicode()) {
        case kBlockBreak:
            *dst++ = u'\r';
            *dst++ = u'\n';
            break;
        case kLineInBlock:
            *dst++ = u'\n';
            break;
        default:
            *dst++ = c;
        }
    }
    return out;
}

QString TextArea::ToWidgetText(QStringView documentText)
{
    QString out;
    out.resize(documentText.size());
    QChar* dst = out.data();
    const qsizetype n = documentText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = documentText[i];
        if (c == u'\r') {
            // CR LF and a lone CR both end a line.
            *dst++ = kBlockBreak;
            if (i + 1 < n && documentText[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            *dst++ = kLineInBlock;
        } else {
            *dst++ = c;
        }
    }
    out.truncate(dst - out.constData());
    return out;
}

QString TextArea::Text() const { return ToDocumentText(document()->toRawText()); }

void TextArea::SetText(const QString& text) { setPlainText(ToWidgetText(text)); }

void TextArea::ReplaceAllText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(ToWidgetText(text));
    cursor.setPosition(0);
    setTextCursor(cursor);
}

qsizetype TextArea::TextLength() const
{
    // Every block but the last ends in a break that is one widget character
    // and two document characters.
    return document()->characterCount() - 1 + document()->blockCount() - 1;
}

qsizetype TextArea::ToDocumentPosition(int widgetPosition) const
{
    const QTextBlock block = document()->findBlock(widgetPosition);
    return qsizetype(widgetPosition) + (block.isValid() ? block.blockNumber() : document()->blockCount() - 1);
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
        if (qsizetype(block.position()) + mid <= documentPosition)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = document()->findBlockByNumber(low);
    const qsizetype blockEnd = block.position() + block.length() - 1;
    return int(qMin(documentPosition - low, blockEnd));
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

QString TextArea::SelText() const { return ToDocumentText(textCursor().selectedText()); }

void TextArea::SetSelText(const QString& text)
{
    // One undo step of its own, not merged with the typing before it.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(ToWidgetText(text));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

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

void TextArea::Undo() { undo(); }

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
            cursor.insertBlock();
            setTextCursor(cursor);
            ensureCursorVisible();
        }
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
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
