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

// The scanner's state at a line break: what the next line starts inside of.
// The default is plain text, the state at the top of a document.
struct HtmlState {
    enum class Mode : quint8 {
        Text,
        TagName,     // reading the element name after "<" or "</"
        BeforeAttr,  // inside a tag, between attributes
        AttrName,
        AfterAttrName,  // after a name, an "=" may follow
        BeforeValue,    // after "="
        ValueDq,
        ValueSq,
        ValueUnquoted,
        Comment,
        Declaration,  // "<!...>" that is not a comment, "<?...>"
        RawText,      // contents of script or style
        RawBlockComment,
        RawStringDq,
        RawStringSq,
        RawTemplate,  // a script's `...` string, which may span lines
    };
    // The element whose start tag or raw-text contents the state is in.
    enum class RawElement : quint8 { None, Script, Style };

    Mode mode = Mode::Text;
    RawElement raw = RawElement::None;
    bool closing = false;  // in an end tag ("</name")
    // Fills the state to four bytes: the compiler then passes and keeps it as
    // one word, where three bytes are taken apart and put together per line.
    quint8 padding = 0;

    bool IsText() const { return mode == Mode::Text; }
    // The plain contents of a script or style element (not inside a
    // comment or string there).
    bool IsRawText() const { return mode == Mode::RawText; }

    // The form kept per line: the mode in bits 0-4, the element in bits 5-6,
    // `closing` in bit 7. Plain text packs to 0, so a line's zeroed data
    // reads as plain text.
    constexpr quint32 Pack() const { return quint32(mode) | quint32(raw) << kRawShift | (closing ? kClosingBit : 0u); }
    // Bits that no Pack() gives read as plain text and no element.
    static constexpr HtmlState Unpack(quint32 packed)
    {
        const quint32 mode = packed & kModeMask;
        const quint32 raw = (packed >> kRawShift) & kRawMask;
        return HtmlState{mode <= quint32(Mode::RawTemplate) ? Mode(mode) : Mode::Text,
                         raw <= quint32(RawElement::Style) ? RawElement(raw) : RawElement::None,
                         (packed & kClosingBit) != 0};
    }

    friend bool operator==(const HtmlState&, const HtmlState&) = default;

private:
    static constexpr quint32 kModeMask = 0x1F;
    static constexpr int kRawShift = 5;
    static constexpr quint32 kRawMask = 0x3;
    static constexpr quint32 kClosingBit = 1u << 7;
};

// Scans one line that starts in `entry`; returns the state at its end. Fills
// `spans` (ordered, non-overlapping, Plain left out) and `tags` when given.
// Case does not matter for names and keywords.
HtmlState ScanHtmlLine(QStringView line, HtmlState entry, std::vector<HtmlSpan>* spans,
                       std::vector<HtmlTag>* tags = nullptr);

// Element names that never have an end tag.
bool IsVoidElement(QStringView name);
