#include "shell/status_bar.h"

#include "document/document_io.h"

#include <QFileInfo>
#include <QLabel>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    // Normal widgets stand at the left, before the permanent ones.
    file_ = new QLabel(this);
    file_->setObjectName(QStringLiteral("FileLabel"));
    file_->setAccessibleName(QStringLiteral("ファイル名"));
    file_->setContentsMargins(4, 0, 8, 0);
    addWidget(file_);
    modified_ = new QLabel(this);
    modified_->setObjectName(QStringLiteral("ModifiedLabel"));
    modified_->setAccessibleName(QStringLiteral("変更の有無"));
    addWidget(modified_);
    // Permanent widgets stand at the right, in the order added.
    caret_ = AddLabel(QStringLiteral("CaretLabel"), QStringLiteral("カーソル位置"));
    lineEnd_ = AddLabel(QStringLiteral("LineEndLabel"), QStringLiteral("改行コード"));
    encoding_ = AddLabel(QStringLiteral("EncodingLabel"), QStringLiteral("文字コード"));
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
        file_->setText(savedPath.isEmpty() ? QStringLiteral("（無題）") : QFileInfo(shown).fileName());
        file_->setToolTip(shown);
    }
    if (modified != shownModified_ || file_->text().isEmpty()) {
        shownModified_ = modified;
        modified_->setText(modified ? QStringLiteral("変更あり") : QString());
    }
}

QLabel* StatusBar::AddLabel(const QString& name, const QString& accessibleName)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setContentsMargins(8, 0, 8, 0);
    addPermanentWidget(label);
    return label;
}

void StatusBar::ShowFormat(TextEncoding encoding, LineEnd lineEnd)
{
    encoding_->setText(EncodingName(encoding));
    lineEnd_->setText(LineEndName(lineEnd));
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

void StatusBar::ShowCaretNow() { caret_->setText(QStringLiteral("行 %1, 列 %2").arg(line_).arg(column_)); }

QString LineEndName(LineEnd lineEnd)
{
    return lineEnd == LineEnd::Lf ? QStringLiteral("LF") : QStringLiteral("CRLF");
}
