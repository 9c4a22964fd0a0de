#pragma once

#include <QFont>
#include <QString>

// The text area's preferred face, with installed Japanese gothic faces behind
// it for a desktop that lacks it.
inline constexpr double kEditorFontPoints = 12;
QFont EditorFont(const QString& face = QStringLiteral("ＭＳ Ｐゴシック"), double points = kEditorFontPoints);
// The face of the editor's dialogs: the preferred face at 9 pt.
QFont DialogFont();
// Sets the face of font, keeping the Japanese faces as fallbacks.
void SetFontFace(QFont& font, const QString& face);
