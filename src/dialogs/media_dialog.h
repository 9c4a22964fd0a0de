#pragma once

#include "dialogs/tag_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The media dialogs `FormVideo` "動画" and `FormAudio` "音声": wrap the
// selection (kept as the text shown where the media cannot play) in a video
// or audio element for a file, written relative to the page as picture
// references are, with or without the player's controls, and for a video
// its size.
class MediaDialog : public TagDialog {
    Q_OBJECT
public:
    enum class Kind { Video, Audio };

    MediaDialog(Editor& editor, Kind kind);

    QLineEdit* Text1;            // media file
    QPushButton* Command1;       // browse
    QCheckBox* Check1;           // show the controls
    QLineEdit* Text2 = nullptr;  // width, video only
    QLineEdit* Text3 = nullptr;  // height, video only
    QPushButton* Command3;       // OK
    QPushButton* Command2;       // cancel

    // The open-file dialog's filter of each kind.
    static const QString kVideoFilter;
    static const QString kAudioFilter;

private:
    void Command1_Click();
    void Command3_Click();

    Kind kind_;
};

// Hide the palette and show the video or audio dialog (brought forward when
// open).
void ShowVideoDialog(Editor& editor);
void ShowAudioDialog(Editor& editor);
