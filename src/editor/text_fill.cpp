#include "editor/text_fill.h"

#include "editor/text_area.h"

#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// About a million characters a step: often enough to answer a cancel
// quickly, seldom enough to cost nothing.
constexpr qsizetype kChunk = qsizetype(1) << 20;

}  // namespace

std::unique_ptr<QTextDocument> BuildWidgetDocument(
    const QString& text, const std::function<bool()>& keepGoing,
    const std::function<void(qsizetype done, qsizetype total)>& progress)
{
    const QString widgetText = TextArea::ToWidgetText(text);
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document.get());
    const qsizetype total = widgetText.size();
    for (qsizetype at = 0; at < total;) {
        if (keepGoing && !keepGoing())
            return nullptr;
        qsizetype end = qMin(total, at + kChunk);
        // A chunk ends after a block break, so no pair of surrogates or
        // other unit is split between two insertions.
        if (end < total) {
            const qsizetype brk = widgetText.lastIndexOf(QChar(QChar::ParagraphSeparator), end - 1);
            if (brk >= at)
                end = brk + 1;
            else if (widgetText[end - 1].isHighSurrogate())
                --end;
        }
        cursor.insertText(QStringView(widgetText).sliced(at, end - at).toString());
        at = end;
        if (progress)
            progress(at, total);
    }
    document->setUndoRedoEnabled(true);
    return document;
}

void AdoptWidgetDocument(TextArea& area, std::unique_ptr<QTextDocument> document)
{
    // setDocument deletes the widget's first document itself.
    const QPointer<QTextDocument> old = area.document();
    document->setDefaultFont(area.font());
    // The layout the plain text widget needs, made here: set on the building
    // thread, it would follow every insertion there.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    QTextDocument* adopted = document.release();
    adopted->setParent(&area);
    area.setDocument(adopted);
    // An adopted one is the text area's to delete.
    if (old && old->parent() == &area)
        delete old;
    area.moveCursor(QTextCursor::Start);
    emit area.documentReplaced();
    emit area.textChanged();
}
