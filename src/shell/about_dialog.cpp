/*
 * Lays out the About box from measured labels and shows it without a nested event loop. Positions
 * start from fixed twips, but text sizes depend on the fonts found, so the constructor places the
 * caption, the name and the version in turn, each relying on the one before, and sizes the window
 * last. ShowAbout keeps to one box at a time through editor.form3 and has the palette restored
 * when the box closes.
 */
#include "shell/about_dialog.h"

#include "platform/twips.h"

#include "editor/palette_visibility.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "shell/main_window.h"

#include <QIcon>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int kWidthTwips = 5790;
// The labels end 1215 twips down; the same again as the top margin below them.
constexpr int kHeightTwips = 1215 + 240;


// The families are tried in order, so the face and its metrics differ between systems; the
// constructor therefore measures the name before placing it.
QFont NameFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"),
                      QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAPMincho"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(18);
    font.setBold(true);
    return font;
}

// A label at its place, at least as large as its text needs.
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The hint depends on the font inherited from the parent, so the dialog's font has to be set
    // before this is called.
    const QSize hint = label->sizeHint();
    label->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(TwipsToPixels(width), hint.width()),
                       std::max(TwipsToPixels(height), hint.height()));
    return label;
}

}  // namespace

AboutDialog::AboutDialog(Editor& editor)
    : QDialog(editor.form1, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("バージョン情報"));
    const QIcon icon(QStringLiteral(":/icons/app.svg"));
    setWindowIcon(icon);
    setFont(DialogFont());

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(TwipsToPixels(480), TwipsToPixels(240), TwipsToPixels(975), TwipsToPixels(975));
    // The label needs its geometry first, since its size (65 by 65 pixels) decides which pixmap is
    // requested. The pixel ratio keeps the icon sharp on scaled screens.
    image1_->setPixmap(icon.pixmap(image1_->size(), devicePixelRatio()));
    image1_->setScaledContents(true);
    image1_->setAccessibleName(QStringLiteral("ぽむろのアイコン"));

    label2_ = PlaceLabel(this, "Label2", QStringLiteral("HTMLエディター"), 1680, 120, 1335, 255);
    label1_ = new QLabel(QStringLiteral("ぽむろ"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(NameFont());
    const QSize nameHint = label1_->sizeHint();
    // The name stands under its caption, as tall as its face needs.
    const int nameTop = std::max(TwipsToPixels(360), label2_->geometry().bottom() + 1);
    label1_->setGeometry(TwipsToPixels(1680), nameTop, std::max(TwipsToPixels(1215), nameHint.width()),
                         std::max(TwipsToPixels(375), nameHint.height()));
    // Starts at x 192 and is then checked against the name. The name begins at 112 and is at least
    // 81 wide, so its last pixel is 192 or more, and the version moves to 8 pixels past it, to 200
    // at the least.
    label3_ = PlaceLabel(this, "Label3", QStringLiteral("Version " POMURO_VERSION), 2880, 480,
                         1095, 255);
    // The version follows the name when the name's face is wider than drawn.
    if (label3_->x() <= label1_->geometry().right())
        label3_->move(label1_->geometry().right() + TwipsToPixels(120), label3_->y());
    // The drawn 386 by 97 pixels are minimums; a wide version label or a tall name enlarges the
    // window, keeping 32 pixels at the right and 16 below.
    const int width = std::max(TwipsToPixels(kWidthTwips), label3_->geometry().right() + TwipsToPixels(480));
    const int height = std::max({TwipsToPixels(kHeightTwips), label1_->geometry().bottom() + TwipsToPixels(240),
                                 image1_->geometry().bottom() + TwipsToPixels(240)});
    setFixedSize(width, height);

    // Modal to the whole program: the main window and the palette wait.
    setWindowModality(Qt::ApplicationModal);
}

void ShowAbout(Editor& editor)
{
    editor.platform.Beep();
    // A second call beeps too, but brings the open box forward. This relies on form3 reading as
    // null once the closed box has deleted itself, as nothing here resets it.
    if (editor.form3) {
        editor.form3->raise();
        editor.form3->activateWindow();
        return;
    }
    auto* about = new AboutDialog(editor);
    editor.form3 = about;
    // With the main window as context, the connection ends if that window is destroyed first.
    QObject::connect(about, &QDialog::finished, editor.form1, [&editor] { RestoreToolbox(editor); });
    const QRect screen = editor.platform.ScreenGeometry();
    // On a 1920 by 1080 screen at the origin the centre is (959, 539), so a box of 386 by 97 goes
    // to (766, 491).
    about->move(screen.center() - QPoint(about->width() / 2, about->height() / 2));
    about->show();
}
