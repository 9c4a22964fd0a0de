#pragma once

#include <QString>
#include <QStringView>

// The attribute that the pane's copy of the page gives every start tag: the
// tag's offset in the document (its "<"). The browser keeps it on the
// elements it builds from the tag, also where it repairs the markup, and the
// elements it adds itself (an implied tbody) have none.
inline constexpr char kSourceOffsetAttribute[] = "data-pomuro-at";

// The page as the pane shows it: the document's text with the attribute in
// each start tag of markup (not in comments, scripts, styles or the text of
// title, textarea and the like). One pass over the text.
QString MarkedPage(QStringView text);
