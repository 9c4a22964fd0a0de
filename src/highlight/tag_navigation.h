#pragma once

#include <QString>
#include <QTextBlock>

#include <optional>

class HtmlStates;

// The name, as written, of the innermost element still open before `offset`
// in `block`: the nearest opening tag above whose end tag has not come yet.
// Void elements, self-closing tags, comments and the contents of script and
// style elements do not count, nor an element whose end tag HTML lets a page
// leave out once what follows has closed it (`<p>x<div>y</div>`,
// `<li>a<li>b</li>`, `<ul><li>a</ul>`). None when `offset` is not in text
// (inside a tag, comment or string) or nothing is open.
std::optional<QString> InnermostOpenElement(HtmlStates& states, const QTextBlock& block, int offset);

// A tag's place in widget positions: from its "<" to just after its ">".
struct TagSpan {
    int start;
    int end;
    bool operator==(const TagSpan&) const = default;
};

struct TagPair {
    TagSpan caretTag;
    TagSpan partner;
};

// With `widgetPosition` in a tag's name (or right after it), that tag and the
// tag it pairs with; none for void and self-closing tags and for a tag
// without a partner.
std::optional<TagPair> MatchingTags(HtmlStates& states, int widgetPosition);
