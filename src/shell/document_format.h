#pragma once

#include "document/document_codec.h"

#include <QString>
#include <QStringView>

#include <optional>

class Editor;

// The document's format in the user's hands: the encoding and line-end style
// shown in the status bar, chosen for the next save, for new documents, and
// the encoding a file is read again in.

// 文字コードを指定して開き直す: reads `SavedPath` again in the encoding
// (std::nullopt: as the bytes call for), asking first to save a modified
// document as Open does.
void ReopenDocument(Editor& editor, std::optional<TextEncoding> encoding);
// The encoding the next save writes; choosing another marks the document modified.
void ChooseSaveEncoding(Editor& editor, TextEncoding encoding);
// The line-end style: every break is rewritten, as one step Undo takes back.
void ChooseLineEnd(Editor& editor, LineEnd lineEnd);
// The format of new documents, kept in the settings.
void ChooseNewEncoding(Editor& editor, TextEncoding encoding);
void ChooseNewLineEnd(Editor& editor, LineEnd lineEnd);
// Reads [new] Encoding and [new] LineEnd; a value that is
// missing or unusable leaves the current one. A document that belongs to no
// file takes the new documents' format.
void LoadDocumentFormatSettings(Editor& editor);

// The declaration check before text is written in encoding: when the page
// declares another charset the user is asked whether to rewrite the
// declaration. Yes rewrites the declared name in the text area as one undoable
// step; No keeps it; Cancel abandons the save.
enum class DeclarationCheck { Unchanged, Rewritten, Cancelled };
// text is the text area's own (Document().text): its indexes are the widget's
// without the splits of long lines.
DeclarationCheck CheckDeclaredCharset(Editor& editor, QStringView text, TextEncoding encoding);

// The text with every line break written in the style.
QString WithLineEnds(QStringView text, LineEnd lineEnd);
// The encoding named by one of the status bar's labels ("Shift_JIS", ...).
std::optional<TextEncoding> EncodingFromName(QStringView name);

// Menu commands, one per item.
template <TextEncoding E>
void ReopenIn(Editor& editor) { ReopenDocument(editor, E); }
inline void ReopenAsDetected(Editor& editor) { ReopenDocument(editor, std::nullopt); }
template <TextEncoding E>
void SaveIn(Editor& editor) { ChooseSaveEncoding(editor, E); }
template <LineEnd L>
void BreakWith(Editor& editor) { ChooseLineEnd(editor, L); }
template <TextEncoding E>
void NewIn(Editor& editor) { ChooseNewEncoding(editor, E); }
template <LineEnd L>
void NewBreakWith(Editor& editor) { ChooseNewLineEnd(editor, L); }
