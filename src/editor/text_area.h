#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

// The document text area `Text1`. The widget keeps a line break as a block
// break (U+2029) and a lone LF as U+2028; this class offers the document's own
// view of it: CR LF line breaks, positions counted from 0 with CR LF as two.
// Position conversion is O(log n): document position = widget position + the
// number of the block it lies in.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    QString Text() const;
    // A new document: replaces the whole text, leaves nothing to undo, caret at 0.
    void SetText(const QString& text);
    // Replaces the whole text as one step that Undo takes back; caret at 0.
    void ReplaceAllText(const QString& text);

    qsizetype SelStart() const;
    void SetSelStart(qsizetype position);  // moves the caret, nothing selected
    qsizetype SelLength() const;
    void SetSelection(qsizetype start, qsizetype length);
    QString SelText() const;
    // Replaces the selection; afterwards nothing is selected and the caret
    // stands right after the inserted text.
    void SetSelText(const QString& text);
    void SetFocus();

    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);

    // Hooks for what paints along with the text (the line-number gutter, the
    // highlighter): the first line shown, a line's place in viewport
    // coordinates, and room at the left of the text.
    QTextBlock FirstVisibleBlock() const { return firstVisibleBlock(); }
    QRectF BlockRect(const QTextBlock& block) const
    {
        return blockBoundingGeometry(block).translated(contentOffset());
    }
    void SetLeftMargin(int pixels) { setViewportMargins(pixels, 0, 0, 0); }

    bool CanUndo() const;
    void Undo();

    // Length of the document text in characters.
    qsizetype TextLength() const;

    qsizetype ToDocumentPosition(int widgetPosition) const;
    int ToWidgetPosition(qsizetype documentPosition) const;

    static QString ToDocumentText(QStringView widgetText);
    static QString ToWidgetText(QStringView documentText);

signals:
    // Raised before the text area handles the key itself.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // Pointer position over the text area, in twips from its left edge.
    void mouseMoved(int xTwips);
    void clicked();
    void filesDropped(const QStringList& paths);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};
