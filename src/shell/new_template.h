#pragma once

#include "editor/editor.h"

#include <QString>

namespace menu_items {
// The template radio items under 新しい文書の形式.
inline constexpr char16_t ClassicTemplate[] = u"従来のひな形";
inline constexpr char16_t Html5Template[] = u"HTML5 のひな形";
}  // namespace menu_items

// The HTML5 template of a new document: doctype, html, a head with the
// charset declaration of the encoding, the viewport and an empty title, and
// an empty body, one element a line in lower case, the lines parted by the
// style's break. (Writing ends the last line, as it ends every document's.)
QString Html5TemplateText(TextEncoding encoding, LineEnd lineEnd);

// Sets the template of new documents, and stores it.
void ChooseNewTemplate(Editor& editor, TemplateKind kind);
template <TemplateKind K>
void NewTemplateWith(Editor& editor)
{
    ChooseNewTemplate(editor, K);
}
// Reads the setting at start-up; an unknown value leaves it as it is.
void LoadNewTemplateSetting(Editor& editor);

// For a new document that has just taken the format of new documents: with
// the HTML5 template chosen, the text area holds it in the document's
// encoding and line-end style, the caret on the body's empty line, nothing
// to undo. The classic template leaves the text area as it is.
void PutNewTemplate(Editor& editor);
