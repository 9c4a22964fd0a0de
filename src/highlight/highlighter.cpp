#include "highlight/highlighter.h"

#include "editor/block_data.h"
#include "editor/text_area.h"
#include "highlight/html_states.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The colour class kept in each format, so that a reader of the layout can
// tell the classes apart without comparing colours.
constexpr int kClassProperty = QTextFormat::UserProperty + 1;

}  // namespace

Highlighter::Highlighter(TextArea& text, HtmlStates& states, QObject* parent)
    : QObject(parent), text_(text), viewport_(text.viewport()), states_(states), scheme_(ColorScheme::For(text.BackColor()))
{
    viewport_->installEventFilter(this);
    text_.installEventFilter(this);
    // The states see each edit first (they were connected first).
    connect(text_.document(), &QTextDocument::contentsChange, this, &Highlighter::OnContentsChange);
    connect(text_.document(), &QTextDocument::contentsChanged, this, &Highlighter::OnContentsChanged);
    connect(&states_, &HtmlStates::advanced, this, &Highlighter::OnAdvanced);
}

void Highlighter::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    states_.SetBackgroundPass(on);
    if (!on) {
        // Only lines that were ever shown hold colours.
        for (QTextBlock block = text_.document()->firstBlock(); block.isValid(); block = block.next()) {
            const auto* data = static_cast<const BlockData*>(block.userData());
            if (data && data->highlightScheme >= 0)
                Uncolour(block);
        }
    }
    text_.viewport()->update();
}

void Highlighter::Colour(const QTextBlock& block, quint32 entry)
{
    std::vector<HtmlSpan> spans;
    spans.reserve(16);
    states_.Scan(block, entry, &spans);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(qsizetype(spans.size()));
    for (const HtmlSpan& span : spans) {
        // Spans of one class that touch ("</TD><TD>") are one range: each
        // range's ends cut the line into more pieces to shape and draw.
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == span.start
            && HtmlClass(ranges.last().format.intProperty(kClassProperty)) == span.cls) {
            ranges.last().length += span.length;
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = span.start;
        range.length = span.length;
        range.format.setForeground(scheme_.Of(span.cls));
        range.format.setProperty(kClassProperty, int(span.cls));
        ranges.push_back(range);
    }
    block.layout()->setFormats(ranges);
    BlockData* data = HtmlStates::DataOf(block);
    data->highlightScheme = schemeGeneration_;
    data->highlightSchemeEntry = entry;
}

void Highlighter::Uncolour(const QTextBlock& block)
{
    block.layout()->clearFormats();
    HtmlStates::DataOf(block)->highlightScheme = -1;
    Relayout(block);
}

void Highlighter::Relayout(const QTextBlock& block)
{
    // New formats leave the line to be laid out again, and the document
    // records the line as changed until its next edit, which would then
    // report every line coloured since as edited (and repaint them all).
    // Settle the record now; the paint under way lays the line out and shows
    // it, so the layout's own repaint requests are not needed.
    QTextDocument* document = text_.document();
    const QSignalBlocker quiet(document->documentLayout());
    document->markContentsDirty(block.position(), 1);
}

int Highlighter::RowsShown() const
{
    const int lineHeight = qMax(1, text_.fontMetrics().lineSpacing());
    return text_.viewport()->height() / lineHeight + 2;
}

void Highlighter::ColourIfStale(const QTextBlock& block, quint32 entry)
{
    const BlockData* data = HtmlStates::DataOf(block);
    if (data->highlightScheme != schemeGeneration_ || data->highlightSchemeEntry != entry) {
        Colour(block, entry);
        Relayout(block);
    }
}

void Highlighter::PrepareVisible(const QRect& area)
{
    const int rows = RowsShown();
    int shown = 0;
    const QTextBlock first = text_.FirstVisibleBlock();
    // Where each line is shown, added up from the first one; exact up to the
    // first line not yet laid out.
    qreal top = first.isValid() ? text_.BlockRect(first).top() : 0;
    bool placeKnown = !area.isEmpty();
    for (QTextBlock block = first; block.isValid() && shown < rows; block = block.next()) {
        if (!block.isVisible())
            continue;
        shown += qMax(1, block.lineCount());
        // Lines outside the area are passed over: a keystroke paints one
        // line, and only that one is looked at. (Where a line is, is known
        // once it and those above it are laid out; one that is not is
        // coloured first, and so is every line after it.)
        placeKnown = placeKnown && block.layout()->lineCount() > 0;
        if (placeKnown) {
            const qreal lineTop = top;
            top += text_.BlockHeight(block);
            if (top < area.top())
                continue;
            if (lineTop > area.bottom())
                break;
        }
        bool exact = true;
        const quint32 entry = states_.EntryForDisplay(block, &exact);
        if (!exact)
            guessedUpTo_ = qMax(guessedUpTo_, block.blockNumber());
        ColourIfStale(block, entry);
    }
}

void Highlighter::OnContentsChange(int from, int removed, int added)
{
    if (!enabled_)
        return;
    // Typing within a line whose start is known: give the line its colours
    // before the widget lays it out, so it is shaped once. New formats
    // report the line as changed up to the next one; the layout is told the
    // edit's own range, so that the lines below keep their layouts. The
    // widget's repaint requests are held back until the edit is done, and
    // only the line is repainted.
    QTextDocument* document = text_.document();
    if (from == 0 && added == document->characterCount()) {
        ColourLastPage();
        return;
    }
    const QTextBlock block = document->findBlock(from);
    if (!block.isValid() || block != document->findBlock(from + added) || block.blockNumber() > states_.KnownBlocks())
        return;
    const auto* data = static_cast<const BlockData*>(block.userData());
    if (!data || !data->highlightValid)
        return;
    const QRectF shown = text_.BlockRect(block);
    if (shown.bottom() < 0 || shown.top() > text_.viewport()->height())
        return;
    text_.KeepLayoutChangeTo(from, removed, added);
    Colour(block, data->highlightEntry);
    editedLine_ = shown.toAlignedRect();
    quietLayout_.emplace(document->documentLayout());
}

void Highlighter::OnContentsChanged()
{
    if (!quietLayout_)
        return;
    quietLayout_.reset();
    text_.viewport()->update(QRect(0, editedLine_.top(), text_.viewport()->width(), editedLine_.height()));
}

void Highlighter::ColourLastPage()
{
    // A new text: the widget lays out its last page at once, for the range
    // of its scroll bar. Coloured first, that page is shaped once, and a
    // jump to the end finds it ready. Only exact states are used here; a line
    // whose state is not known yet is left for its first paint.
    int rows = RowsShown();
    for (QTextBlock block = text_.document()->lastBlock(); block.isValid() && rows > 0; block = block.previous()) {
        if (!block.isVisible())
            continue;
        rows -= qMax(1, block.lineCount());
        bool exact = true;
        const quint32 entry = states_.EntryForDisplay(block, &exact);
        if (!exact)
            return;
        ColourIfStale(block, entry);
    }
}

void Highlighter::OnAdvanced(int knownBlocks)
{
    // States that became known for the whole text (a large text's are
    // worked out beside its fill) reach its last page too.
    if (enabled_ && knownBlocks >= text_.document()->blockCount())
        ColourLastPage();
    if (guessedUpTo_ >= 0 && knownBlocks > guessedUpTo_) {
        guessedUpTo_ = -1;
        text_.viewport()->update();
    }
}

void Highlighter::UpdateScheme()
{
    const ColorScheme scheme = ColorScheme::For(text_.BackColor());
    if (scheme.dark == scheme_.dark)
        return;
    scheme_ = scheme;
    ++schemeGeneration_;
    text_.viewport()->update();
}

HtmlClass Highlighter::ClassAt(int widgetPosition) const
{
    const QTextBlock block = text_.document()->findBlock(widgetPosition);
    if (!block.isValid())
        return HtmlClass::Plain;
    const int offset = widgetPosition - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            return HtmlClass(range.format.intProperty(kClassProperty));
    return HtmlClass::Plain;
}

bool Highlighter::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == viewport_ && e->type() == QEvent::Paint && enabled_)
        PrepareVisible(static_cast<QPaintEvent*>(e)->rect());
    else if (watched == &text_ && e->type() == QEvent::PaletteChange)
        UpdateScheme();
    return QObject::eventFilter(watched, e);
}
