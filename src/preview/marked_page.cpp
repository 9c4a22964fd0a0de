/*
 * Copies the text line by line and writes, right behind the name of each start tag it marks, an
 * attribute holding that tag's offset. The scanner's state and the element name in textEnd carry
 * over from line to line, so a construct may span breaks. Everything else, breaks included, is
 * copied unchanged, and the offsets count in the original text, not in the longer result.
 */
#include "preview/marked_page.h"

#include "highlight/html_scanner.h"

#include <vector>

namespace {

// Elements whose contents the browser takes as text, not as tags.
bool HoldsText(QStringView name)
{
    static constexpr const char* kNames[] = {"title",   "textarea", "xmp",      "iframe",
                                             "noembed", "noframes", "noscript", "plaintext"};
    for (const char* known : kNames)
        if (name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qsizetype LineEnd(QStringView text, qsizetype from)
{
    qsizetype at = from;
    while (at < text.size() && text[at] != u'\n' && text[at] != u'\r')
        ++at;
    return at;
}

}  // namespace

QString MarkedPage(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    const QString attribute = QStringLiteral(" %1=\"").arg(QLatin1StringView(kSourceOffsetAttribute));
    HtmlState state;
    std::vector<HtmlTag> tags;
    QString textEnd;  // "</title" and the like while inside such an element
    qsizetype lineStart = 0;
    // Equality lets an empty text, or one ending in a break, go through with an empty last line.
    while (lineStart <= text.size()) {
        const qsizetype end = LineEnd(text, lineStart);
        const QStringView line = text.sliced(lineStart, end - lineStart);
        tags.clear();
        state = ScanHtmlLine(line, state, nullptr, &tags);
        qsizetype copied = 0;
        for (const HtmlTag& tag : tags) {
            const QStringView name = line.sliced(tag.nameStart, tag.nameLength);
            // Only the matching end tag leaves such an element; tags before it stay unmarked, as
            // copied does not move.
            if (!textEnd.isEmpty()) {
                if (tag.closing && name.compare(textEnd, Qt::CaseInsensitive) == 0)
                    textEnd.clear();
                continue;
            }
            if (tag.closing)
                continue;
            // A tag at column 2 of a line that starts at 10 gets the value 12. Inserting behind
            // the name needs no tag end, so the tag may go on in the next line.
            const qsizetype after = tag.nameStart + tag.nameLength;
            out += line.sliced(copied, after - copied);
            out += attribute;
            out += QString::number(lineStart + tag.start);
            out += u'"';
            copied = after;
            if (HoldsText(name) && !tag.selfClosing)
                textEnd = name.toString();
        }
        out += line.sliced(copied);
        if (end >= text.size())
            break;
        // The break as it stands: CR LF, LF or CR.
        qsizetype next = end + 1;
        if (text[end] == u'\r' && next < text.size() && text[next] == u'\n')
            ++next;
        out += text.sliced(end, next - end);
        lineStart = next;
    }
    return out;
}
