#include "highlight/highlighter.h"

#include "editor/block_data.h"
#include "editor/shown_lines.h"
#include "editor/text_area.h"
#include "highlight/html_states.h"

#include <QEvent>
#include <QPaintEvent>
#include <QTextDocument>

Highlighter::Highlighter(TextArea& text, HtmlStates& states, QObject* parent)
    : QObject(parent), text_(text), viewport_(text.viewport()), states_(states)
{
    UpdateScheme();
    viewport_->installEventFilter(this);
    text_.installEventFilter(this);
    connect(&states_, &HtmlStates::advanced, this, &Highlighter::OnAdvanced);
    connect(&states_, &HtmlStates::linesBelowChanged, this, &Highlighter::OnLinesBelowChanged);
}

void Highlighter::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    states_.SetBackgroundPass(on);
    if (!on) {
        // Only lines that were ever shown hold colours.
        for (QTextBlock block = text_.document()->firstBlock(); block.isValid(); block = block.next())
            if (auto* data = static_cast<BlockData*>(block.userData())) {
                data->colouredRuns = {};
                data->highlightColoured = false;
            }
    }
    text_.viewport()->update();
}

void Highlighter::Colour(const QTextBlock& block, HtmlState entry)
{
    spans_.clear();
    states_.Scan(block, entry, &spans_);
    BlockData* data = HtmlStates::DataOf(block);
    std::vector<ColouredRun>& runs = data->colouredRuns;
    runs.clear();
    for (const HtmlSpan& span : spans_) {
        if (span.cls == HtmlClass::Plain)
            continue;
        // Spans of one class that touch ("</TD><TD>") are one run: each run
        // is a stretch of glyphs drawn on its own.
        if (!runs.empty() && runs.back().start + runs.back().length == span.start
            && runs.back().colourClass == quint8(span.cls)) {
            runs.back().length += span.length;
            continue;
        }
        runs.push_back({span.start, span.length, quint8(span.cls)});
    }
    data->highlightColoured = true;
    data->highlightColouredEntry = entry.Pack();
}

void Highlighter::PrepareVisible(const QRect& area)
{
    const QRect shown = area.isEmpty() ? text_.viewport()->rect() : area;
    // Lines outside the area are passed over: a keystroke paints one line,
    // and only that one is looked at.
    for (const ShownLines::Line& line : ShownLines(text_, shown)) {
        const QTextBlock& block = line.block;
        bool exact = true;
        const HtmlState entry = states_.EntryForDisplay(block, &exact);
        if (!exact)
            guessedUpTo_ = qMax(guessedUpTo_, line.number);
        const BlockData* data = HtmlStates::DataOf(block);
        if (!data->highlightColoured || data->highlightColouredEntry != entry.Pack())
            Colour(block, entry);
    }
}

void Highlighter::OnAdvanced(int knownBlocks)
{
    if (guessedUpTo_ >= 0 && knownBlocks > guessedUpTo_) {
        guessedUpTo_ = -1;
        text_.viewport()->update();
    }
}

void Highlighter::OnLinesBelowChanged(int blockNumber)
{
    // Their colours are made again when they are painted: the lines shown
    // below the edited one are painted again.
    if (!enabled_)
        return;
    QWidget& view = *text_.viewport();
    const QTextBlock first = text_.FirstVisibleBlock();
    if (!first.isValid())
        return;
    if (blockNumber < first.blockNumber()) {
        view.update();
        return;
    }
    // From the first line shown down to the edited one, if it is shown.
    for (const ShownLines::Line& line : ShownLines(text_)) {
        if (line.number == blockNumber) {
            const int below = int(line.bottom());
            if (line.bottom() < view.height())
                view.update(0, below, view.width(), view.height() - below);
            return;
        }
    }
}

void Highlighter::UpdateScheme()
{
    // Runs hold classes, and the text area's run colours are indexed by
    // class: a new scheme is a new table and a repaint.
    scheme_ = ColorScheme::For(text_.BackColor());
    text_.SetRunColours(std::vector<QColor>(scheme_.colors.begin(), scheme_.colors.end()));
}

HtmlClass Highlighter::ClassAt(int widgetPosition) const
{
    const QTextBlock block = text_.document()->findBlock(widgetPosition);
    const auto* data = block.isValid() ? static_cast<const BlockData*>(block.userData()) : nullptr;
    if (!data)
        return HtmlClass::Plain;
    const int offset = widgetPosition - block.position();
    for (const ColouredRun& run : data->colouredRuns)
        if (offset >= run.start && offset < run.start + run.length)
            return HtmlClass(run.colourClass);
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
