#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class TextArea;

// Filling the text area with a large document without freezing the window:
// the widget's document is built away from the GUI thread, then handed to
// the text area whole. Laying out a document of tens of MB in the widget
// itself keeps the GUI thread busy for seconds.

// Builds the widget document of a document text: its blocks, no layout,
// nothing to undo. Runs on any thread; the document belongs to that thread
// until moved. keepGoing is asked between chunks (false stops and gives
// nullptr); progress gets the characters done and the total.
std::unique_ptr<QTextDocument> BuildWidgetDocument(
    const QString& text, const std::function<bool()>& keepGoing,
    const std::function<void(qsizetype done, qsizetype total)>& progress);

// Makes a document built by BuildWidgetDocument, now living on the GUI
// thread, the text area's own: a new document, nothing to undo, the caret at
// 0. The text area raises textChanged and documentReplaced.
void AdoptWidgetDocument(TextArea& area, std::unique_ptr<QTextDocument> document);
