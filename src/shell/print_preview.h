#pragma once

#include <QFont>
#include <QString>

class Editor;
class QPrinter;

// Prints the source text of the document in the text area's face, size, bold
// and italic (not its colour), after the print dialog.
void PrintDocument(Editor& editor);
// Saves the document over its file and opens `CurrentFile` with the desktop's
// default program (usually the web browser).
void PreviewInBrowser(Editor& editor);

// Lays text out on printer pages: CR LF and lone LF end lines, long lines wrap
// within the margins, and a page ends when the next line would not fit.
// Returns false when the printer fails; error then says why.
bool PrintText(QPrinter& printer, const QString& text, const QFont& font, QString* error);
