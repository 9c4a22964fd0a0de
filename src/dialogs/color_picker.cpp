/*
 * Offers one shared colour picker in which three sliders, a code box and a preview panel describe
 * the same colour. Control runs two ways: a moved slider rewrites the code and the preview through
 * ColorChange, while a typed code moves the sliders and the preview through FollowCode. Blocked
 * slider signals and the choice of textEdited keep the two ways from calling each other. The slot
 * to fill is kept in the editor's ColorTarget, set when the picker is shown and read again on OK,
 * which reports the result by signal.
 */
#include "dialogs/color_picker.h"

#include "editor/editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Sizes are in twips, 1440 to the inch, as in the other tag dialogs.
constexpr int kWidthTwips = 4440;
constexpr int kHeightTwips = 2550;

// Expects 0 to 255, the sliders' range: 10 becomes 0A and 255 becomes FF. A larger value would not
// be cut to two digits.
QString TwoHexDigits(int value) { return QString::number(value, 16).toUpper().rightJustified(2, u'0'); }

// The colour of a "#RRGGBB" code (either case, blanks around it allowed);
// invalid for any other text.
QColor ColorOfCode(const QString& code)
{
    // The pattern is checked first because QColor::fromString also takes names and other digit
    // counts. So #ff8000 passes, while red and #F80 do not.
    static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString trimmed = code.trimmed();
    return rgb.match(trimmed).hasMatch() ? QColor::fromString(trimmed) : QColor();
}

}  // namespace

ColorPickerDialog::ColorPickerDialog(Editor& editor)
    : TagDialog(editor, editor.form5, QStringLiteral("Form5"), QStringLiteral("色参照"),
                QSize(kWidthTwips, kHeightTwips))
{
    picture1_ = new QLabel(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setAccessibleName(QStringLiteral("プレビュー"));
    picture1_->setFrameShape(QFrame::Panel);
    picture1_->setFrameShadow(QFrame::Sunken);
    picture1_->setAutoFillBackground(true);
    picture1_->setMinimumSize(TwipsToPixels(1335), TwipsToPixels(615));

    text1_ = new QLineEdit(QStringLiteral("#000000"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    auto* label4 = new QLabel(QStringLiteral("色コード:"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setBuddy(text1_);
    text1_->setAccessibleName(label4->text());
    // Only the user's typing: the code that ColorChange writes does not come back.
    connect(text1_, &QLineEdit::textEdited, this, &ColorPickerDialog::FollowCode);

    auto* top = new QHBoxLayout;
    top->addWidget(picture1_);
    top->addSpacing(8);
    top->addWidget(label4);
    top->addWidget(text1_, 1);

    auto* sliders = new QGridLayout;
    const QString names[] = {QStringLiteral("R:"), QStringLiteral("G:"), QStringLiteral("B:")};
    QScrollBar** bars[] = {&hScroll1_, &hScroll2_, &hScroll3_};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QStringLiteral("HScroll%1").arg(i + 1));
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // Only a finished change counts: while the thumb is dragged, preview
        // and code stay until it is released.
        bar->setTracking(false);
        bar->setAccessibleName(names[i]);
        // SliderChanged reads all three bars, whose members are complete only after the loop, so
        // no value may be changed between this connection and the end of the loop.
        connect(bar, &QScrollBar::valueChanged, this, &ColorPickerDialog::SliderChanged);
        auto* label = new QLabel(names[i], this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setBuddy(bar);
        sliders->addWidget(label, i, 0);
        sliders->addWidget(bar, i, 1);
        *bars[i] = bar;
    }

    sliders->setColumnStretch(1, 1);

    command1_ = new QPushButton(QStringLiteral("OK"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setDefault(true);
    command2_ = new QPushButton(QStringLiteral("キャンセル"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    connect(command1_, &QPushButton::clicked, this, &ColorPickerDialog::Confirm);
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(command2_);
    buttons->addWidget(command1_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sliders);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The sliders already stand at 0; this call gives the preview panel and preview_ their
    // matching start.
    ColorChange(0, 0, 0);

    FixSize();
}

void ColorPickerDialog::ColorChange(int r, int g, int b)
{
    ShowPreview(QColor(r, g, b));
    // For 255, 128, 0 the box shows #FF8000.
    text1_->setText(u'#' + TwoHexDigits(r) + TwoHexDigits(g) + TwoHexDigits(b));
}

void ColorPickerDialog::ShowCode(const QString& code)
{
    // setText does not raise textEdited, so the sliders and the preview have to be moved
    // explicitly. Text that is no six-digit code, such as red, still appears in the box, while
    // they keep their last colour.
    FollowCode(code);
    text1_->setText(code);
}

void ColorPickerDialog::FollowCode(const QString& code)
{
    // The code box is left as it is (typed case, blanks, caret); only the
    // sliders and the preview follow it.
    const QColor color = ColorOfCode(code);
    // Half-typed codes end here, so the last valid colour stays until the sixth digit is in.
    if (!color.isValid())
        return;
    MoveSliders(color);
    ShowPreview(color);
}

void ColorPickerDialog::MoveSliders(const QColor& color)
{
    for (auto [bar, value] :
         {std::pair{hScroll1_, color.red()}, std::pair{hScroll2_, color.green()}, std::pair{hScroll3_, color.blue()}}) {
        // Without the blocker the first bar's change would run ColorChange with the other two
        // still at their old values: going from black to #ff8000, the box would be overwritten
        // with #FF0000 while the user types. The block ends with each pass of the loop.
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }
}

void ColorPickerDialog::ShowPreview(const QColor& color)
{
    // Kept beside the panel's palette so that Confirm and PreviewColor report exactly the colour
    // shown.
    preview_ = color;
    QPalette palette = picture1_->palette();
    palette.setColor(QPalette::Window, preview_);
    picture1_->setPalette(palette);
}

QColor ColorPickerDialog::PreviewColor() const { return preview_; }

QString ColorPickerDialog::Code() const { return text1_->text(); }

void ColorPickerDialog::SliderChanged() { ColorChange(hScroll1_->value(), hScroll2_->value(), hScroll3_->value()); }

void ColorPickerDialog::Confirm()
{
    // The code as it stands, computed or typed; the preview is the sliders'.
    const QString code = text1_->text();
    // The target is read now, so the slot of the latest ShowColorPicker call is the one filled. If
    // the box holds no valid code, code is that text and preview_ the last valid colour; the body
    // colours dialog takes the code.
    emit colorChosen(editor_.state.ColorTarget, code, preview_);
    close();
}

ColorPickerDialog& ShowColorPicker(Editor& editor, int slot, const QString& fieldCode)
{
    // Set even when the picker is already open, which redirects its OK to the new field.
    editor.state.ColorTarget = slot;
    const bool created = !editor.form5;
    if (created)
        editor.form5 = new ColorPickerDialog(editor);
    ColorPickerDialog* picker = editor.form5.data();
    // An empty field has no colour to show: the picker starts at black.
    if (created && !fieldCode.isEmpty())
        picker->ShowCode(fieldCode);
    picker->show();
    picker->raise();
    picker->activateWindow();
    // Returned so that the caller can connect to colorChosen; since the picker may be an existing
    // one, a repeated connection has to be made unique.
    return *picker;
}
