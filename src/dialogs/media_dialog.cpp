/*
 * Wraps the selection in a video or audio element, one class serving both kinds. The kind is fixed
 * at construction and decides the editor slot, title, file filter, size boxes and tag name. OK
 * first builds a pattern with numbered places, sets its letter case and only then fills in the
 * typed values. A video and an audio dialog can be open together, since each kind has its own
 * slot.
 */
#include "dialogs/media_dialog.h"

#include "dialogs/browse_reference.h"
#include "editor/editor.h"
#include "tags/insertion.h"
#include "tags/tag_case.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Entries are pairs of caption and patterns split by a vertical bar, with semicolons between
// patterns. A new extension must be added to both halves, or the caption and the files listed
// disagree.
const QString MediaDialog::kVideoFilter =
    QStringLiteral("動画 (*.mp4;*.webm;*.ogv;*.mov)|*.mp4;*.webm;*.ogv;*.mov|すべてのファイル(*.*)|*.*");
const QString MediaDialog::kAudioFilter = QStringLiteral(
    "音声 (*.mp3;*.m4a;*.aac;*.ogg;*.oga;*.opus;*.wav;*.flac)|*.mp3;*.m4a;*.aac;*.ogg;*.oga;*.opus;*.wav;*.flac|"
    "すべてのファイル(*.*)|*.*");

namespace {

// The constructor and ShowMediaDialog both take the slot from here, so the dialog registered and
// the dialog looked up are the same for each kind.
QPointer<MediaDialog>& SlotOf(Editor& editor, MediaDialog::Kind kind)
{
    return kind == MediaDialog::Kind::Video ? editor.formVideo : editor.formAudio;
}

QLineEdit* SizeBox(const QString& objectName, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(56);
    return box;
}

void ShowMediaDialog(Editor& editor, MediaDialog::Kind kind)
{
    PaletteGuard palette(editor);
    QPointer<MediaDialog>& slot = SlotOf(editor, kind);
    // A QPointer turns null when its dialog is destroyed, so a new one is built then; otherwise
    // the open one is reused with its contents.
    if (!slot)
        slot = new MediaDialog(editor, kind);
    slot->show();
    // Showing a visible window changes nothing, so an open dialog needs raise and activateWindow
    // to come forward.
    slot->raise();
    slot->activateWindow();
    palette.KeepHidden();
}

}  // namespace

MediaDialog::MediaDialog(Editor& editor, Kind kind)
    : TagDialog(editor, SlotOf(editor, kind),
                kind == Kind::Video ? QStringLiteral("FormVideo") : QStringLiteral("FormAudio"),
                kind == Kind::Video ? QStringLiteral("動画") : QStringLiteral("音声"), QSize(5700, 2100)),
      kind_(kind)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(QStringLiteral("参照..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Check1 = new QCheckBox(QStringLiteral("コントロールを表示"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    Command3 = new QPushButton(QStringLiteral("OK"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* fields = new QGridLayout;
    fields->addWidget(BuddyLabel(QStringLiteral("ファイル名"), Text1, this), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Command1, 0, 2);
    fields->setColumnStretch(1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(Check1);
    // Only a video gets the size boxes. For audio Text2 and Text3 stay null, so any use of them
    // must test the kind first.
    if (kind_ == Kind::Video) {
        // An empty box leaves that side to the video's own size.
        Text2 = SizeBox(QStringLiteral("Text2"), this);
        Text3 = SizeBox(QStringLiteral("Text3"), this);
        options->addSpacing(16);
        options->addWidget(BuddyLabel(QStringLiteral("幅"), Text2, this));
        options->addWidget(Text2);
        options->addWidget(BuddyLabel(QStringLiteral("高さ"), Text3, this));
        options->addWidget(Text3);
        options->addWidget(new QLabel(QStringLiteral("ピクセル"), this));
    }
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(options);
    column->addStretch();
    column->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &MediaDialog::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &MediaDialog::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    FixSize();
}

void MediaDialog::Command1_Click()
{
    BrowseReference(editor_, kind_ == Kind::Video ? kVideoFilter : kAudioFilter, *Text1);
}

void MediaDialog::Command3_Click()
{
    editor_.state.InputText = Text1->text();
    const bool video = kind_ == Kind::Video;
    // The tags take the page's case; the file and the size go in as typed.
    QString open = video ? QStringLiteral("<VIDEO SRC=\"%1\"") : QStringLiteral("<AUDIO SRC=\"%1\"");
    // The kind is tested before the box is touched, because the pointer is null for audio.
    if (video && !Text2->text().isEmpty())
        open += QStringLiteral(" WIDTH=\"%2\"");
    // The numbers belong to the values, not to the order of appearance: with no width and a height
    // of 240 the pattern holds %1 and %3, and %3 still means the third value.
    if (video && !Text3->text().isEmpty())
        open += QStringLiteral(" HEIGHT=\"%3\"");
    if (Check1->isChecked())
        open += QStringLiteral(" CONTROLS");
    open += u'>';
    // Fixed places for file, width and height; audio passes empty strings for the last two, which
    // its pattern never mentions.
    const QString values[] = {Text1->text(), video ? Text2->text() : QString(), video ? Text3->text() : QString()};
    // Read once so that the opening and closing tags get the same case.
    const TagCase letterCase = WrittenTagCase(editor_);
    // The case is set on the pattern before filling; the other way round, a file named Clip.MP4
    // could have its letters changed.
    WrapAsWritten(editor_, FillAnswers(InTagCase(open, letterCase), values),
                  InTagCase(video ? u"</VIDEO>" : u"</AUDIO>", letterCase));
    close();
}

void ShowVideoDialog(Editor& editor) { ShowMediaDialog(editor, MediaDialog::Kind::Video); }

void ShowAudioDialog(Editor& editor) { ShowMediaDialog(editor, MediaDialog::Kind::Audio); }
