#include "shell/status_bar.h"

#include <QLabel>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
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
    ShowCaret(1, 1);
    ShowFormat(TextEncoding::Cp932, LineEnd::CrLf);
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
    caret_->setText(QStringLiteral("行 %1, 列 %2").arg(line).arg(column));
}

QString LineEndName(LineEnd lineEnd)
{
    return lineEnd == LineEnd::Lf ? QStringLiteral("LF") : QStringLiteral("CRLF");
}
