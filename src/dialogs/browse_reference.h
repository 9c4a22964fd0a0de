#pragma once

#include <QString>

class Editor;
class QLineEdit;

// Filters of the open-file dialog for the browse buttons of the tag dialogs:
// pairs of a description and a pattern, joined by "|".
inline const QString kPictureFilter =
    QStringLiteral("GIF形式(*.gif)|*.gif|JPEG形式(*.jpg)|*.jpg|すべてのファイル(*.*)|*.*");
inline const QString kSoundFilter =
    QStringLiteral("MIDI形式(*.mid)|*.mid|WAVE形式(*.wav)|*.wav|すべてのファイル(*.*)|*.*");
inline const QString kPageFilterTwoEntries =
    QStringLiteral("HTML形式(*.htm)|*.htm|HTML形式(*.html)|*.html|すべてのファイル(*.*)|*.*");
inline const QString kPageFilterOneEntry = QStringLiteral("HTML形式(*.htm)|*.htm*|すべてのファイル(*.*)|*.*");

// Lets the user pick a file in the shared open-file dialog with filter and
// writes its reference (PathToReference) into target, replacing its text.
// A cancelled dialog ends silently and leaves target as it was.
void BrowseReference(Editor& editor, const QString& filter, QLineEdit& target);
