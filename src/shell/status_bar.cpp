#include "shell/status_bar.h"

#include "document/document_io.h"

#include <QAccessible>
#include <QFileInfo>
#include <QLabel>

namespace {

void AnnounceName(QLabel& label)
{
    QAccessibleEvent changed(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString Named(const QString& what, const QString& value) { return what + QStringLiteral(": ") + value; }

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), announce_(AnnounceName)
{
    setObjectName(QStringLiteral("StatusBar"));
    // Normal widgets stand at the left, before the permanent ones.
    file_ = new QLabel(this);
    file_->setObjectName(QStringLiteral("FileLabel"));
    file_->setContentsMargins(4, 0, 8, 0);
    addWidget(file_);
    modified_ = new QLabel(this);
    modified_->setObjectName(QStringLiteral("ModifiedLabel"));
    addWidget(modified_);
    // Permanent widgets stand at the right, in the order added.
    caret_ = AddLabel(QStringLiteral("CaretLabel"));
    lineEnd_ = AddLabel(QStringLiteral("LineEndLabel"));
    encoding_ = AddLabel(QStringLiteral("EncodingLabel"));
    // Room for a long document's numbers: the label keeps its width as the
    // caret moves, so a keystroke repaints the label alone and never lays out
    // the status bar again.
    caret_->setFixedWidth(caret_->fontMetrics().horizontalAdvance(QStringLiteral("行 9999999, 列 99999"))
                          + caret_->contentsMargins().left() + caret_->contentsMargins().right());
    // It fills its own background, so its repaint leaves the status bar be.
    caret_->setAutoFillBackground(true);
    caretShown_.setSingleShot(true);
    caretShown_.setInterval(30);
    connect(&caretShown_, &QTimer::timeout, this, &StatusBar::ShowCaretNow);
    line_ = column_ = 1;
    ShowCaretNow();
    // Its height fixed as well: a label of fixed size tells no layout of a
    // new text, which would otherwise lay out the main window on every key.
    caret_->setFixedHeight(caret_->sizeHint().height());
    ShowFormat(TextEncoding::Cp932, LineEnd::CrLf);
    shownPath_ = QStringLiteral("\n");  // differs from every path, so the first call shows
    ShowDocument(QString(), false);
}

void StatusBar::ShowNamed(QLabel& label, const QString& text, const QString& name)
{
    label.setText(text);
    if (label.accessibleName() == name)
        return;
    label.setAccessibleName(name);
    announce_(label);
}

void StatusBar::AddLoadProgress(QWidget* progress)
{
    // The first permanent place comes after the two normal labels.
    insertPermanentWidget(2, progress, 1);
}

void StatusBar::ShowDocument(const QString& savedPath, bool modified)
{
    if (savedPath != shownPath_) {
        shownPath_ = savedPath;
        const QString shown = DisplayPath(savedPath);
        const QString name = savedPath.isEmpty() ? QStringLiteral("（無題）") : QFileInfo(shown).fileName();
        ShowNamed(*file_, name, Named(QStringLiteral("ファイル名"), name));
        file_->setToolTip(shown);
    }
    if (modified != shownModified_ || modified_->accessibleName().isEmpty()) {
        shownModified_ = modified;
        // The label is empty while there is nothing unsaved; its name says so.
        ShowNamed(*modified_, modified ? QStringLiteral("変更あり") : QString(),
                  modified ? QStringLiteral("変更あり") : QStringLiteral("変更なし"));
    }
}

QLabel* StatusBar::AddLabel(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setContentsMargins(8, 0, 8, 0);
    addPermanentWidget(label);
    return label;
}

void StatusBar::ShowFormat(TextEncoding encoding, LineEnd lineEnd)
{
    const QString encodingName = EncodingName(encoding);
    ShowNamed(*encoding_, encodingName, Named(QStringLiteral("文字コード"), encodingName));
    const QString lineEndName = LineEndName(lineEnd);
    ShowNamed(*lineEnd_, lineEndName, Named(QStringLiteral("改行コード"), lineEndName));
}

void StatusBar::ShowCaret(int line, int column)
{
    if (line == line_ && column == column_)
        return;
    line_ = line;
    column_ = column;
    if (!caretShown_.isActive())
        caretShown_.start();
}

void StatusBar::ShowCaretNow()
{
    const QString place = QStringLiteral("行 %1, 列 %2").arg(line_).arg(column_);
    ShowNamed(*caret_, place, Named(QStringLiteral("カーソル位置"), place));
}

QString LineEndName(LineEnd lineEnd)
{
    return lineEnd == LineEnd::Lf ? QStringLiteral("LF") : QStringLiteral("CRLF");
}
