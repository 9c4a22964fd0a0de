#include "editor/text_area_layout.h"

void TextAreaLayout::documentChanged(int from, int removed, int added)
{
    if (const std::optional<Change> kept = std::exchange(kept_, std::nullopt);
        kept && kept->from >= from && kept->from + kept->added <= from + added) {
        // The reported range is the edit's joined with its own line's.
        QPlainTextDocumentLayout::documentChanged(kept->from, kept->removed, kept->added);
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}
