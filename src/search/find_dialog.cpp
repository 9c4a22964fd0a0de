/*
 * Builds the find dialog and ties its controls to the editor's shared find state, which is where
 * the searches take their input. Options and direction go into that state as soon as they are
 * toggled, while the text is copied there when either button is clicked. The search button then
 * calls FindNext, and closing the dialog drops the copy of the text kept for searching. The
 * commands that search again work from the same state and open the dialog when it holds no text.
 * The binding of the regular-expression and wrap boxes is shared with the replace dialog.
 */
#include "search/find_dialog.h"

#include "dialogs/tag_dialog.h"
#include "search/find.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kClientWidthTwips = 6600;
constexpr int kClientHeightTwips = 1560;

// The stored form of an option; LoadFindSettings accepts only these two strings, so both must
// change together.
QString SettingText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Takes the boxes' first values from the state before connecting, so that this setup writes
// nothing back. Each connection has its box as context and therefore ends when the box is
// destroyed, while the editor must outlive the box.
void BindFindOptions(Editor& editor, QCheckBox& regex, QCheckBox& wrap)
{
    SharedState& state = editor.state;
    regex.setChecked(state.FindRegex);
    wrap.setChecked(state.FindWrap);
    // The two directions do not chase each other: setChecked on a box that already has the value
    // emits no toggled.
    QObject::connect(&state, &SharedState::FindRegexChanged, &regex, &QCheckBox::setChecked);
    QObject::connect(&state, &SharedState::FindWrapChanged, &wrap, &QCheckBox::setChecked);
    QObject::connect(&regex, &QCheckBox::toggled, &regex, [&state](bool on) { state.FindRegex = on; });
    QObject::connect(&wrap, &QCheckBox::toggled, &wrap, [&editor](bool on) {
        // A toggle that only follows a change of the state finds the value already there and
        // stops, so the setting is written for a click and not again for each dialog that shows
        // the option.
        if (editor.state.FindWrap == on)
            return;
        editor.state.FindWrap = on;
        const SettingKey& key = settings::FindWrap;
        editor.platform.WriteSetting(key.Section(), key.Key(), SettingText(on));
    });
}

void LoadFindSettings(Editor& editor)
{
    const SettingKey& key = settings::FindWrap;
    // The current value serves as the default, so a missing entry changes nothing. After trimming,
    // " 1 " turns the option on, while a text such as "yes" is ignored and leaves the state as it
    // was.
    const QString value =
        editor.platform.ReadSetting(key.Section(), key.Key(), SettingText(editor.state.FindWrap)).trimmed();
    if (value == QLatin1String("1") || value == QLatin1String("0"))
        editor.state.FindWrap = value == QLatin1String("1");
}

FindDialog::FindDialog(Editor& editor)
    : QDialog(editor.mainWidget, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("検索"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DialogFont());

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    auto* label1 = BuddyLabel(QStringLiteral("検索する文字列"), text1_, this);
    label1->setObjectName(QStringLiteral("Label1"));
    check1_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check2_ = new QCheckBox(QStringLiteral("正規表現(&X)"), this);
    check2_->setObjectName(QStringLiteral("Check2"));
    check3_ = new QCheckBox(QStringLiteral("折り返して検索(&W)"), this);
    check3_->setObjectName(QStringLiteral("Check3"));
    auto* frame1 = new QGroupBox(QStringLiteral("検索方法"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    option1_[0] = new QRadioButton(QStringLiteral("上方向(&D)"), frame1);
    option1_[0]->setObjectName(QStringLiteral("Option1_0"));
    option1_[1] = new QRadioButton(QStringLiteral("下方向(&U)"), frame1);
    option1_[1]->setObjectName(QStringLiteral("Option1_1"));
    command1_ = ButtonWithoutDefault(QStringLiteral("Command1"), QStringLiteral("検索(&F)"), this);
    command2_ = ButtonWithoutDefault(QStringLiteral("Command2"), QStringLiteral("キャンセル"), this);

    PlaceInTwips(label1, 120, 120, 1815, 255);
    PlaceInTwips(text1_, 1680, 120, 3615, 270);
    PlaceInTwips(check1_, 0, 720, 2535, 255);
    PlaceInTwips(check2_, 0, 1200, 2400, 255);
    PlaceInTwips(check3_, 2520, 1200, 2775, 255);
    PlaceInTwips(option1_[0], 120, 240, 1215, 255);
    PlaceInTwips(option1_[1], 1440, 240, 1215, 255);
    // The options stand below the frame's caption.
    const int optionsTop = qMax(option1_[0]->y(), frame1->fontMetrics().height() + 4);
    for (QRadioButton* option : option1_)
        option->move(option->x(), optionsTop);
    // The frame holds its options below its caption.
    const QRect options = option1_[0]->geometry().united(option1_[1]->geometry());
    // Measured after the options were moved, since their final place decides the size. The frame
    // keeps its nominal size unless the options need more room.
    frame1->setGeometry(TwipsToPixels(2520), TwipsToPixels(480), qMax(TwipsToPixels(2775), options.right() + 8),
                        qMax(TwipsToPixels(615), options.bottom() + 6));
    PlaceInTwips(command1_, 5400, 120, 1095, 375);
    PlaceInTwips(command2_, 5400, 600, 1095, 375);
    FixDialogSize(this, kClientWidthTwips, kClientHeightTwips);

    // Each call puts its second widget right behind its first, so the calls must follow the chain
    // from its beginning. The two directions are not neighbours in it: the cancel button stands
    // between them.
    setTabOrder(text1_, check1_);
    setTabOrder(check1_, check2_);
    setTabOrder(check2_, check3_);
    setTabOrder(check3_, command1_);
    setTabOrder(command1_, option1_[0]);
    setTabOrder(option1_[0], command2_);
    setTabOrder(command2_, option1_[1]);

    // Every change reaches the find state at once, however the dialog closes.
    SharedState& state = editor_.state;
    // Runs for typing and for the setText in ShowFindDialog alike. The search button is enabled
    // only while there is text, so a click cannot start a search for nothing.
    connect(text1_, &QLineEdit::textChanged, this, [this, &state](const QString& text) {
        state.FindReset = -1;
        command1_->setEnabled(!text.isEmpty());
    });
    connect(check1_, &QCheckBox::toggled, this, [&state](bool on) { state.FindMatchCase = on ? 1 : 0; });
    BindFindOptions(editor_, *check2_, *check3_);
    // When the choice moves, one button toggles off and the other on; only the one going on writes
    // its index, so the order of the two signals does not matter. Index 0 is upwards, 1 downwards.
    for (int index = 0; index < 2; ++index)
        connect(option1_[index], &QRadioButton::toggled, this, [&state, index](bool on) {
            if (on)
                state.FindDirection = index;
        });
    // The text must be in the state before the call, because FindNext gets only the editor and
    // searches with the state's text.
    connect(command1_, &QPushButton::clicked, this, [this, &state] {
        state.FindText = text1_->text();
        FindNext(editor_);
    });
    // Cancelling keeps the text as well, so it is proposed the next time and the commands that
    // search again can use it.
    connect(command2_, &QPushButton::clicked, this, [this, &state] {
        state.FindText = text1_->text();
        state.FindMatchCase = check1_->isChecked() ? 1 : 0;
        reject();
    });
    // The dialog is deleted only after it has finished, so the pointer is cleared here at once; a
    // ShowFindDialog in between then builds a new dialog instead of reusing the closing one. The
    // comparison spares a pointer that already belongs to another dialog.
    connect(this, &QDialog::finished, this, [this] {
        ForgetSearchText(editor_);
        if (editor_.form12 == this)
            editor_.form12 = nullptr;
    });

    // Load: nothing to search yet; the direction as chosen last.
    command1_->setEnabled(false);
    // Comes after the connections, so the toggle writes the index back: a direction other than 0
    // or 1 shows as upwards and becomes 0 in the state.
    option1_[state.FindDirection == 1 ? 1 : 0]->setChecked(true);
}

// QDialog's own handler would press a button on Enter and reject on Esc, so these keys must be
// caught before it; the others still reach it.
void FindDialog::keyPressEvent(QKeyEvent* e)
{
    if (!SwallowEnterAndEscape(e))
        QDialog::keyPressEvent(e);
}

void ShowFindDialog(Editor& editor)
{
    SharedState& state = editor.state;
    const QString selected = editor.Text1().SelText();
    const QString proposal = selected.isEmpty() ? state.FindText : selected;

    // A dialog that is still open is reused, so that there is one at a time.
    FindDialog* dialog = editor.form12.data();
    if (!dialog) {
        dialog = new FindDialog(editor);
        editor.form12 = dialog;
    }
    dialog->Text1().setText(proposal);
    // Needed besides the textChanged handler, which does not run when the proposal equals the text
    // already in the box.
    state.FindReset = -1;
    // Only switching on is needed: a new box starts unchecked, and a reused one has written each
    // of its toggles to the state.
    if (state.FindMatchCase != 0)
        dialog->Check1().setChecked(true);
    dialog->Text1().setFocus(Qt::OtherFocusReason);
    dialog->Text1().selectAll();
    // Modal over the main window (and so over every window it owns), without
    // a nested event loop: the dialog closes by its own buttons.
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

namespace {

// When the dialog is opened instead, downward is dropped, and the search started there follows the
// state's direction.
void FindAgainOrAsk(Editor& editor, bool downward)
{
    if (editor.state.FindText.isEmpty())
        ShowFindDialog(editor);
    else
        FindAgain(editor, downward);
}

}  // namespace

void FindNextAgain(Editor& editor) { FindAgainOrAsk(editor, true); }
void FindPreviousAgain(Editor& editor) { FindAgainOrAsk(editor, false); }
