#pragma once

#include "document/text_model.h"
#include "editor/block_data.h"
#include "editor/repaint_plan.h"
#include "editor/stretch_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The document text area `Text1`. Every line break is a block break of the
// widget (U+2029 in its raw text), whatever the file wrote; this class offers
// the document's own view of it: each break written as its characters (CR LF
// as two, LF as one), positions counted from 0 in those characters.
//
// The document has a line-end style, and the places where the file differs
// from the defaults (a break of the other style, a literal U+2029, a CP932
// code that is not the usual one) are marks held in the character format of
// the break or character itself, so that they move with the text, go with a
// deletion and come back with its undo. Text the user types or a command
// inserts takes the defaults: every break in it is written in the style.
//
// Position conversion is O(log n): document position = widget position + the
// number of breaks before the block that are written as two characters (the
// block number in a pure CR LF document, 0 in a pure LF one, corrected by a
// sorted list of the breaks that differ in a mixed one).
//
// A line longer than twice the split threshold is held as several blocks,
// its pieces, split near the threshold; each split is a break marked Split,
// which the document does not have: it is written as nothing, and positions,
// line numbers and columns pass over it (a sorted list of the splits makes
// that O(log n) too). Edits keep the pieces near the threshold, in the undo
// step of the edit itself.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    QString Text() const;
    // A new document from text with its breaks as characters, each kept as
    // written; the style as reading gives it (LF when the text has more lone
    // LFs than CR LFs). Leaves nothing to undo, caret at 0.
    void SetText(const QString& text);
    // Called between the slices of a large document going in, with the part
    // that is in; returns false to give up.
    using FillStep = std::function<bool(double done)>;
    // A new document as read from a file: text, style and marks. With a step,
    // a large text goes in a slice at a time and the step runs between them
    // (to keep the window running); given up there, the text area is left
    // empty and this returns false. What watches the text hears of the new
    // text once, when it is all in.
    bool SetDocument(DocumentText document, const FillStep& between = {});
    // The whole document with its style and marks, as writing needs it.
    DocumentText Document() const;
    LineEnd DocumentLineEnd() const { return lineEnd_; }
    // The style new breaks take. Breaks already written in the old style
    // become breaks of the new one; ReplaceAllText after it rewrites them all.
    void SetDocumentLineEnd(LineEnd lineEnd) { lineEnd_ = lineEnd; }
    // A new style for the document, with its text rewritten (breaks written
    // in the new style; none when the text stays as it is), as one step that
    // Undo takes back whole: the text and the style.
    void ChangeDocumentLineEnd(LineEnd lineEnd, const std::optional<QString>& rewritten);
    // Replaces the whole text as one step that Undo takes back; caret at 0.
    // Its breaks are written in the document's style.
    void ReplaceAllText(const QString& text);
    // The same for text in lined form (ToLinedText), taken as it is.
    void ReplaceAllLinedText(const QString& lined);
    // Replaces `length` characters of the widget's text at each of the
    // positions (ascending, not overlapping) by text in lined form, as one
    // step that Undo takes back; caret at 0. Everything between the places
    // stays as it was, marks included, and the undo holds only the changes.
    void ReplaceEach(const std::vector<qsizetype>& at, int length, const QString& lined);
    // Whether every break and character is written as the defaults: then the
    // widget's own text (lined form) holds everything a whole-text command
    // needs, and it may work on that instead of Text().
    bool IsPlain() const { return marked_.empty(); }
    // How the break after the last line is written.
    BreakKind FinalBreak() const { return finalBreak_; }
    // The CP932 codes the document writes its own way.
    const std::vector<CodeSpelling>& Spellings() const { return spellings_; }
    // The marks of the widget's characters [from, to), indexes counted from
    // from: what a copy of that range needs to be written as the file had it.
    std::vector<TextMark> MarksIn(int from, int to) const;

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
    // (The lines shown are walked with ShownLines, which adds up their
    // heights from the first one's place.)
    QRectF BlockRect(const QTextBlock& block) const
    {
        return blockBoundingGeometry(block).translated(contentOffset());
    }
    // A line's height, laying it out if it is not yet.
    qreal BlockHeight(const QTextBlock& block) const
    {
        return document()->documentLayout()->blockBoundingRect(block).height();
    }
    void SetLeftMargin(int pixels) { setViewportMargins(pixels, 0, 0, 0); }
    // The colours that lines' coloured runs (BlockData::colouredRuns) index;
    // the text area draws a line that has runs stretch by stretch, over its
    // layout, which the colours never change. Everything else is drawn in
    // the text colour.
    void SetRunColours(std::vector<QColor> colours);

    bool CanUndo() const;
    void Undo();
    // Does again what Undo took back, a line-end change with its style.
    bool CanRedo() const;
    void Redo();

    // Length of the document text in characters.
    qsizetype TextLength() const;

    qsizetype ToDocumentPosition(int widgetPosition) const;
    int ToWidgetPosition(qsizetype documentPosition) const;

    // Lines longer than twice this (in characters) are held in pieces. A
    // piece is laid out whole when any of it shows, so the rows in view cost
    // their pieces' length: at 512 a page of one line opens within 15 % of
    // the same page in lines of 100, where 2048 took 2.7 times as long.
    static constexpr int kSplitThreshold = 512;
    // A smaller threshold, for tests; it applies from the next SetDocument.
    void SetSplitThreshold(int characters) { splitThreshold_ = characters; }
    // Whether the break before the block is a split: the block continues the
    // line above it.
    bool ContinuesLine(const QTextBlock& block) const;
    // The number (from 0) of the document's line that the block is part of.
    int LineNumber(const QTextBlock& block) const;
    // The line (from 0) and column (characters from its start, from 0) of
    // the document's line at a widget position.
    std::pair<int, int> LineAndColumn(int widgetPosition) const;
    // The widget position of column of line (both from 0), or the nearest
    // the text has: the last line, the end of the line.
    int WidgetPositionOf(int line, int column) const;
    // The first and the last block of the document's line the block is part of.
    QTextBlock LineFirstBlock(const QTextBlock& block) const;
    QTextBlock LineLastBlock(const QTextBlock& block) const;

    // The widget's text without its splits: lined text, every break one
    // character, as searches read it, and its positions to and from the
    // widget's.
    QString UnsplitText() const;
    qsizetype ToUnsplitPosition(int widgetPosition) const;
    int FromUnsplitPosition(qsizetype unsplitPosition) const;
    bool HasSplits() const { return !splits_.empty(); }
    // Whether the widget's character there is a split.
    bool IsSplit(int widgetPosition) const;
    // The widget's characters [from, to) without the splits among them, and
    // their marks (indexes counted in that text).
    QString UnsplitSlice(int from, int to) const;
    std::vector<TextMark> UnsplitMarksIn(int from, int to) const;


signals:
    // A new document is about to be set: its text in lined form and its
    // number of lines. What changes the text's width for it (the line-number
    // gutter) does so now, while the old text is still in place: a width
    // change afterwards would make the widget lay out every line of the new
    // one. What reads the whole text may start on it now, beside the fill.
    void documentComing(const QString& lined, int lineCount);
    // Undo or redo of ChangeDocumentLineEnd gave the document this style.
    void documentLineEndRestored(LineEnd lineEnd);
    // Raised before the text area handles the key itself.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // Pointer position over the text area, in twips from its left edge.
    void mouseMoved(int xTwips);
    void clicked();
    void filesDropped(const QStringList& paths);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    // Text the widget pastes itself (the X11 selection) goes in as a command's does.
    void insertFromMimeData(const QMimeData* source) override;
    // What the widget copies itself (the X11 selection) is the document's text.
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool FillInSlices(const QString& text, const FillStep& between);
    void TrackChange(int position, int removed, int added);
    void ScanRange(int from, int to, std::vector<int>& marked, std::vector<int>& uneven,
                   std::vector<int>& splits) const;
    int UnevenBefore(int widgetPosition) const;
    int SplitsBefore(int widgetPosition) const;
    // Document position minus widget position at the start of the block.
    qsizetype OffsetBefore(int blockNumber, int blockPosition) const;
    // Keeping the pieces near the threshold after an edit (text_area_splits.cpp).
    void NoteResplit(int position, int removed, int added);
    void Resplit();
    void ResplitBlock(QTextCursor& cursor, int blockPosition);
    static bool AfterSplit(const QTextBlock& block);
    static bool JoinsNext(const QTextBlock& block, int threshold);
    // Keys that must move over a split as if it were not there; true when handled.
    bool KeyOverSplit(QKeyEvent* e);
    // The keys that type or delete a character at the caret are edited here,
    // each an undo step of ours, joined to the step before when it goes on
    // with the same run: the widget's own edits of such a key are no step
    // that the resplit after it could join.
    enum class KeyEdit { Other, Typing, Backspace, Delete };
    KeyEdit KeyEditOf(QKeyEvent* e) const;
    void EditByKey(KeyEdit edit, const QString& typed);
    // The last edit, which a key may go on with: typing goes on from any
    // edit that inserted text up to the caret (a completion, a command's
    // tag), Backspace and Delete only from their own key.
    struct LastEdit {
        KeyEdit edit = KeyEdit::Other;
        QTextCursor end;    // where it left off, moved by the resplit after it
        int revision = -1;  // of the document after the edit and its resplit
    };
    LastEdit lastEdit_;
    bool stepAdded_ = false;  // the change under way is a new undo step, not Undo or Redo
    void NoteLastEdit(int position, int removed, int added);
    void FinishLastEdit();
    quint16 MarkAt(int widgetPosition) const;
    // Typed text takes the defaults, not the marks of its neighbours.
    bool TypesWithMark() const;

    // The character format property that holds a mark: on a break its
    // BreakKind, on another character its CP932 code.
    static constexpr int kMarkProperty = QTextFormat::UserProperty + 0x2911;

    LineEnd lineEnd_ = LineEnd::CrLf;
    BreakKind finalBreak_ = BreakKind::Style;
    std::vector<CodeSpelling> spellings_;  // the document's own CP932 codes
    bool tracking_ = false;      // the document has had marks (or splits) since it was set
    std::vector<int> marked_;    // widget positions of every marked break and character
    std::vector<int> uneven_;    // of the breaks whose length differs from the style's
    std::vector<int> splits_;    // of the splits (marked too, never uneven)
    int splitThreshold_ = kSplitThreshold;
    bool settingDocument_ = false;  // a new document going in is split already
    bool resplitting_ = false;
    int resplitFrom_ = -1;  // the widget range edited since the last resplit
    int resplitTo_ = -1;

    // The caret and view before the last whole-text replacement, put back
    // when Undo takes that replacement back (the widget would leave the view
    // at the end of the replaced text).
    struct ViewBefore {
        int undoSteps;  // the undo steps there were before the replacement
        qsizetype caret;
        int scroll;
    };
    std::optional<ViewBefore> viewBeforeReplaceAll_;
    // Painting (text_area_paint.cpp): the lines within the area, and a line
    // with coloured runs; the latter returns false for a line it leaves to
    // its layout's own drawing.
    void PaintLines(QPainter& painter, const QRegion& area);
    bool DrawColoured(QPainter& painter, const QTextBlock& block, const QPointF& offset,
                      const QList<QTextLayout::FormatRange>& selections, const QRegion& area) const;

    std::vector<QColor> runColours_;
    // Draws coloured lines; kept from line to line for its buffers' room.
    mutable StretchPainter stretchPainter_;

    // What a paint draws is planned (Plan) from the view's facts, the edits
    // since the last paint and what that paint showed: a typed line is
    // repainted from where it changed, not whole.
    PaintGeometry GeometryFor(const QRegion& asked) const;
    void NoteEdit(int position, int removed, int added);
    void NotePainted();
    bool AnySelected() const;
    EditNote pendingEdit_;
    PaintedSnapshot painted_;
};
