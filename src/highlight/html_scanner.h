#pragma once

#include <QStringView>
#include <QtGlobal>

#include <vector>

// The colour classes of HTML source.
enum class HtmlClass : quint8 {
    Plain,
    TagName,         // "<", "</", the name, ">" and "/>"
    AttributeName,
    AttributeValue,  // with its quotes
    Comment,         // "<!-- ... -->"
    CharReference,   // "&amp;", "&#12354;", "&#x3042;"
    Doctype,         // "<!DOCTYPE ...>", other "<!...>" and "<?...?>"
    ScriptComment,   // comments inside <script> and <style>
    ScriptString,    // strings inside <script> and <style>
    Count
};

struct HtmlSpan {
    int start;
    int length;
    HtmlClass cls;
};

// A tag whose name lies in the line scanned.
struct HtmlTag {
    int start;       // the "<"
    int nameStart;
    int nameLength;
    int end;         // just after the ">", -1 when the tag goes on past the line
    bool closing;    // "</name"
    bool selfClosing;  // ends in "/>"
};

// The scanner's state at a line break: what the next line starts inside of
// (text, a tag and where in it, a comment, a declaration, the contents of a
// script or style element and the comment or string there). 0 is plain text,
// the state at the top of a document.
using HtmlState = quint32;
inline constexpr HtmlState kHtmlTextState = 0;

// Scans one line that starts in `entry`; returns the state at its end. Fills
// `spans` (ordered, non-overlapping, Plain left out) and `tags` when given.
// Case does not matter for names and keywords.
HtmlState ScanHtmlLine(QStringView line, HtmlState entry, std::vector<HtmlSpan>* spans,
                       std::vector<HtmlTag>* tags = nullptr);

// Element names that never have an end tag.
bool IsVoidElement(QStringView name);

// The state is ordinary text or the plain contents of a script or style
// element (not inside a tag, comment, declaration or string).
bool IsTextState(HtmlState state);
bool IsRawTextState(HtmlState state);
