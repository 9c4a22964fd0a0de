#include "shell/print_preview.h"

#include "editor/palette_guard.h"
#include "shell/document_files.h"
#include "editor/editor.h"
#include "editor/text_area.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Margins of the printed page on every side.
constexpr double kMarginMillimetres = 15;
// Tab stops every eight average character widths, as the text area shows them.
constexpr int kTabColumns = 8;

// The text area's face and style for the printer; colour and effects stay behind.
QFont PrinterFont(const QFont& screen)
{
    QFont font;
    font.setFamilies(screen.families().isEmpty() ? QStringList{screen.family()} : screen.families());
    font.setPointSizeF(screen.pointSizeF() > 0 ? screen.pointSizeF() : 12);
    font.setBold(screen.bold());
    font.setItalic(screen.italic());
    return font;
}

void ReportPrintError(Editor& editor, const QString& reason)
{
    editor.platform.MessageBox(QStringLiteral("印刷できませんでした。\r\n%1").arg(reason),
                               QStringLiteral("印刷"), MessageButtons::Ok, MessageIcon::Critical);
}

}  // namespace

bool PrintText(QPrinter& printer, const QString& text, const QFont& font, QString* error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("プリンターを使えません。");
        return false;
    }
    // Measure in the printer's own resolution, not the screen's.
    const QFont printFont(font, painter.device());
    painter.setFont(printFont);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(printFont, painter.device());
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal width = page.width();
    const qreal height = page.height();
    const qreal leading = metrics.leading();

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(metrics.averageCharWidth() * kTabColumns);

    qreal y = 0;
    bool ok = true;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (ok && start <= size) {
        // One text line: up to the next CR LF, lone CR or lone LF.
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        QTextLayout layout(text.mid(start, end - start), printFont, painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (y > 0 && y + line.height() > height) {
                if (!printer.newPage()) {
                    ok = false;
                    break;
                }
                y = 0;
            }
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height() + leading;
        }
        if (!ok)
            break;
        if (end >= size)
            break;
        start = end + ((text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ? 2 : 1);
    }
    painter.end();
    if (!ok || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("プリンターへの出力に失敗しました。");
        return false;
    }
    return true;
}

void PrintDocument(Editor& editor)
{
    PaletteGuard palette(editor);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                     kMarginMillimetres),
                           QPageLayout::Millimeter);
    editor.cd.Flags = 0;
    if (!editor.cd.ShowPrinter(printer))
        return;
    const TextArea& text1 = editor.Text1();
    QString error;
    if (!PrintText(printer, text1.Text(), PrinterFont(text1.font()), &error))
        ReportPrintError(editor, error);
}

void PreviewInBrowser(Editor& editor)
{
    SharedState& state = editor.state;
    // The browser shows a file: a document without a file of its own (never
    // saved, or New after a file) has nothing the user is looking at to show.
    if (state.CurrentFile().isEmpty() || state.SavedPath().isEmpty()) {
        editor.platform.MessageBox(QStringLiteral("保存してください"), QString(), MessageButtons::Ok,
                                   MessageIcon::None);
        return;
    }
    // A save that was declined or failed (and reported) stops the preview.
    if (SaveDocumentWithOutcome(editor) == SaveOutcome::Failed)
        return;
    // The palette stays hidden while the browser shows the page.
    PaletteGuard palette(editor);
    palette.KeepHidden();
    editor.platform.OpenWithDefaultProgram(state.CurrentFile);
}
