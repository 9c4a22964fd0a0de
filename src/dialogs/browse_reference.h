#pragma once

#include <QString>

class Editor;
class QLineEdit;

// Filters of the open-file dialog for the browse buttons of the tag dialogs:
// pairs of a description and a pattern, joined by "|".
inline const QString kPictureFilter = QStringLiteral(
    "すべての画像 (*.gif;*.jpg;*.jpeg;*.png;*.webp;*.svg)|*.gif;*.jpg;*.jpeg;*.png;*.webp;*.svg|"
    "GIF形式(*.gif)|*.gif|JPEG形式(*.jpg)|*.jpg|すべてのファイル(*.*)|*.*");
inline const QString kSoundFilter =
    QStringLiteral("MIDI形式(*.mid)|*.mid|WAVE形式(*.wav)|*.wav|すべてのファイル(*.*)|*.*");
inline const QString kPageFilterTwoEntries =
    QStringLiteral("HTML形式(*.htm)|*.htm|HTML形式(*.html)|*.html|すべてのファイル(*.*)|*.*");
inline const QString kPageFilterOneEntry = QStringLiteral("HTML形式(*.htm)|*.htm*|すべてのファイル(*.*)|*.*");

// The reference to the chosen file from a page saved at documentPath: the
// path relative to the page's folder, with "/" and with the characters that
// a URL cannot hold percent-encoded (Japanese names stay readable), so that
// it still resolves when the site is uploaded. Without a document path,
// PathToReference of the chosen path.
QString DocumentReference(const QString& documentPath, const QString& chosenPath);

// Lets the user pick a file in the shared open-file dialog with filter and
// writes its reference (DocumentReference from `SavedPath`) into target,
// replacing its text. The dialog opens in the page's folder (for an untitled
// page, the folder of the name the shared dialog last held) with no file name
// proposed. A cancelled dialog ends silently and leaves target and the shared
// dialog's file name as they were. Returns whether a file was chosen.
bool BrowseReference(Editor& editor, const QString& filter, QLineEdit& target);
