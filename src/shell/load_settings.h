#pragma once

#include <QString>
#include <optional>

class Editor;

// Restores the text area's colours and font, and the switches of source
// colours, line numbers and end-tag completion, from the settings store. Each
// value is applied on its own: one that is missing or unusable leaves its
// property as it was.
void LoadSettings(Editor& editor);

// "True" / "False" (any case) or a number; std::nullopt when neither.
std::optional<bool> ParseTruthValue(const QString& text);
