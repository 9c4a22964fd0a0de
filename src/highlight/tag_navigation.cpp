/*
 * Answers two questions about the HTML around a position: which element is still open there, and
 * which tag pairs with the one under the caret. Both read tags line by line, each line scanned
 * from the state the previous text left it in, and keep nothing between calls. The search for an
 * open element walks up from the caret, matching end tags against the start tags it meets later.
 * The search for a partner counts nested tags of the same name, downwards from a start tag and
 * upwards from an end tag.
 */
#include "highlight/tag_navigation.h"

#include "highlight/html_states.h"
#include "highlight/implied_end_tags.h"

#include <QTextDocument>

#include <vector>

namespace {

// Lists the line's tags in text order, which the callers rely on when they walk them backwards.
// Starting from the entry state matters for a line that begins inside something opened above it.
std::vector<HtmlTag> TagsOf(HtmlStates& states, const QTextBlock& block)
{
    std::vector<HtmlTag> tags;
    states.Scan(block, states.EntryOf(block), nullptr, &tags);
    return tags;
}

QStringView NameOf(const QString& text, const HtmlTag& tag) { return QStringView(text).sliced(tag.nameStart, tag.nameLength); }

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A tag that opens an element that may have content.
bool Opens(const QString& text, const HtmlTag& tag)
{
    return !tag.closing && !tag.selfClosing && !IsVoidElement(NameOf(text, tag));
}

TagSpan SpanOf(const QTextBlock& block, const HtmlTag& tag)
{
    // A negative end means the tag does not close on this line, so the span stops at the end of
    // the line's text. The block's length counts its separator: 10 characters give a length of 11
    // and an end of 10.
    const int end = tag.end >= 0 ? tag.end : block.length() - 1;
    return TagSpan{block.position() + tag.start, block.position() + end};
}

}  // namespace

std::optional<QString> InnermostOpenElement(HtmlStates& states, const QTextBlock& caretBlock, int offset)
{
    const QString caretText = caretBlock.text();
    // Only the text before the offset is scanned, so the state is the one at the offset and not at
    // the line's end. Raw text is accepted because the element holding it is itself open.
    const HtmlState here = ScanHtmlLine(QStringView(caretText).left(offset), states.EntryOf(caretBlock), nullptr);
    if (!here.IsText() && !here.IsRawText())
        return std::nullopt;
    // End tags met on the way up whose opening tags are still to come.
    std::vector<QString> pending;
    // The optional end tags closed by a start tag met on the way up at the
    // level of the elements still to come (with nothing pending around it).
    ImpliedEndSet closedBelow = 0;
    for (QTextBlock block = caretBlock; block.isValid(); block = block.previous()) {
        const QString text = block == caretBlock ? caretText : block.text();
        const std::vector<HtmlTag> tags = TagsOf(states, block);
        for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
            const HtmlTag& tag = *it;
            if (block == caretBlock && tag.start >= offset)
                continue;
            const QStringView name = NameOf(text, tag);
            if (tag.closing) {
                // The last entry is the end tag met most recently, the one nearest above.
                pending.push_back(name.toString());
                continue;
            }
            if (Opens(text, tag)) {
                auto open =
                    std::find_if(pending.rbegin(), pending.rend(), [&](const QString& p) { return SameName(p, name); });
                if (open != pending.rend()) {
                    // A whole element; it closes what precedes it only when
                    // no element pending around it lies between.
                    const bool level = std::next(open) == pending.rend();
                    // Removes the matched name alone. With div, b, i pending, a `<b>` leaves div
                    // and i, so an end tag without a start tag does not hide the others.
                    pending.erase(std::next(open).base());
                    // In `<p>x<div>y</div>` the `<div>` matches the only pending name, so what it
                    // closes is noted and the `<p>` above is later passed over.
                    if (level)
                        closedBelow |= ClosedByStartTag(name);
                    continue;
                }
                // Still open, unless its end tag is optional and an end tag
                // of an element around it, or a later start tag at its level,
                // closed it.
                const ImpliedEndSet bit = OptionalEndTagBit(name);
                // In `<ul><li>a<li>b` the second `<li>` is met first, with nothing pending and
                // nothing closed, and is the answer. In `<ul><li>a</ul>` the ul is pending, so the
                // `<li>` counts as closed and the walk goes on.
                if (!bit || (pending.empty() && !(closedBelow & bit)))
                    return name.toString();
            }
            // Void and self-closing start tags come here too, as do elements found closed: each
            // may close something before it. With an end tag pending the tag lies inside another
            // element and says nothing about this level.
            if (pending.empty())
                closedBelow |= ClosedByStartTag(name);
        }
    }
    return std::nullopt;
}

std::optional<TagPair> MatchingTags(HtmlStates& states, int widgetPosition)
{
    QTextDocument* document = states.document();
    const QTextBlock caretBlock = document->findBlock(widgetPosition);
    if (!caretBlock.isValid())
        return std::nullopt;
    const int offset = widgetPosition - caretBlock.position();
    const QString caretText = caretBlock.text();
    const std::vector<HtmlTag> caretTags = TagsOf(states, caretBlock);
    size_t index = 0;
    // Both ends of the name count: in `<div>` the offsets 1 to 4 match, in `</div>` 2 to 5.
    while (index < caretTags.size()
           && !(offset >= caretTags[index].nameStart
                && offset <= caretTags[index].nameStart + caretTags[index].nameLength))
        ++index;
    if (index == caretTags.size())
        return std::nullopt;
    const HtmlTag& tag = caretTags[index];
    const QString name = NameOf(caretText, tag).toString();
    if (tag.selfClosing || IsVoidElement(name))
        return std::nullopt;
    const TagSpan caretSpan = SpanOf(caretBlock, tag);

    // Same-named tags nested inside on the way to the partner.
    int depth = 0;
    if (!tag.closing) {
        // Going down, the state that one line's scan returns is the next line's entry, so it is
        // passed along.
        HtmlState state = states.EntryOf(caretBlock);
        for (QTextBlock block = caretBlock; block.isValid(); block = block.next()) {
            std::vector<HtmlTag> tags;
            const QString text = block == caretBlock ? caretText : block.text();
            state = states.Scan(block, state, nullptr, &tags);
            for (size_t i = block == caretBlock ? index + 1 : 0; i < tags.size(); ++i) {
                const HtmlTag& t = tags[i];
                if (!SameName(NameOf(text, t), name))
                    continue;
                if (t.closing) {
                    // From the outer tag of `<div><div></div></div>`, the inner start tag raises
                    // the depth to 1, the first end tag lowers it to 0 and the second is the
                    // partner.
                    if (depth == 0)
                        return TagPair{caretSpan, SpanOf(block, t)};
                    --depth;
                } else if (!t.selfClosing) {
                    ++depth;
                }
            }
        }
        return std::nullopt;
    }
    for (QTextBlock block = caretBlock; block.isValid(); block = block.previous()) {
        const QString text = block == caretBlock ? caretText : block.text();
        const std::vector<HtmlTag> tags = block == caretBlock ? caretTags : TagsOf(states, block);
        // The loop lowers i before using it, so the caret's own tag is left out, and an unsigned
        // index stops at 0 without wrapping round.
        const size_t from = block == caretBlock ? index : tags.size();
        for (size_t i = from; i-- > 0;) {
            const HtmlTag& t = tags[i];
            if (!SameName(NameOf(text, t), name))
                continue;
            if (!t.closing) {
                // A self-closing tag has no end tag, so it neither pairs nor lowers the depth.
                if (t.selfClosing)
                    continue;
                if (depth == 0)
                    return TagPair{caretSpan, SpanOf(block, t)};
                --depth;
            } else {
                ++depth;
            }
        }
    }
    return std::nullopt;
}
