/*
 * Splits one line of HTML source into coloured spans and tags, and works out what the next line
 * starts inside of. Scanner::Run unpacks the entry state and loops over the characters, switching
 * on the current mode; each pass consumes something or moves to a mode that will. OpenAt decides
 * what a "<" in text begins, NameRead and TagClosed follow a tag from its name to its ">", and
 * Emit gathers the spans. The result depends only on the line and its entry state, so lines are
 * scanned in order, each exit state being the next line's entry.
 */
#include "highlight/html_scanner.h"

#include <QString>

namespace {

// The values are stored in the low five bits of an HtmlState, so there is room for 32. Text must
// stay 0 to agree with kHtmlTextState, and TagName to ValueUnquoted must stay together, because
// Run tests that range to tell whether it is inside a tag.
enum Mode : quint32 {
    Text,
    TagName,        // reading the element name after "<" or "</"
    BeforeAttr,     // inside a tag, between attributes
    AttrName,
    AfterAttrName,  // after a name, an "=" may follow
    BeforeValue,    // after "="
    ValueDq,
    ValueSq,
    ValueUnquoted,
    Comment,
    Declaration,    // "<!...>" that is not a comment, "<?...>"
    Raw,            // contents of script or style
    RawBlockComment,
    RawStringDq,
    RawStringSq,
    RawTemplate,    // a script's `...` string, which may span lines
};

// Which element's contents are raw text: none, script or style.
enum RawKind : quint32 { NoRaw = 0, Script = 1, Style = 2 };

// Layout of a state: bits 0 to 4 hold the mode, bits 5 and 6 the RawKind, bit 7 whether the tag is
// a closing one. A line ending in plain script code gives Raw (11) with Script (1): 11 | 32 = 43.
constexpr quint32 kModeMask = 0x1F;
constexpr int kRawShift = 5;
constexpr quint32 kRawMask = 0x3u << kRawShift;
constexpr quint32 kClosingBit = 1u << 7;

constexpr HtmlState Pack(quint32 mode, quint32 raw, bool closing)
{
    return mode | (raw << kRawShift) | (closing ? kClosingBit : 0);
}

// ASCII only, unlike QChar::isLetter, so a "<" or "&" before a letter of another script stays
// plain text.
bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return IsDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// U+3000 counts as a space too, so it separates attributes and ends names and unquoted values.
bool IsSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\f' || u == '\r' || u == '\n' || u == 0x3000;
}

// Characters that end a tag or attribute name.
bool EndsName(QChar c) { return IsSpace(c) || c == u'>' || c == u'/' || c == u'='; }

bool StartsWithNoCase(QStringView text, qsizetype at, QLatin1StringView word)
{
    // Must come first: sliced() requires a range that lies within the text.
    if (at + word.size() > text.size())
        return false;
    return text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// At `at` stands "</script" or "</style" (as `raw` says), followed by a
// character that ends the name or by the end of the line.
bool IsRawEnd(QStringView line, qsizetype at, quint32 raw)
{
    const QLatin1StringView word = raw == Script ? QLatin1StringView("</script") : QLatin1StringView("</style");
    if (!StartsWithNoCase(line, at, word))
        return false;
    // The character after the word decides: "</script>" and "</script " match, "</scripts" does
    // not.
    const qsizetype after = at + word.size();
    return after == line.size() || EndsName(line[after]);
}

// Lives for one line. Only the mode, raw_ and closing_ pass to the next line, inside the state;
// the positions and tagIndex_ start afresh, so a tag's name and its HtmlTag belong to the line
// that holds the name.
class Scanner {
public:
    Scanner(QStringView line, std::vector<HtmlSpan>* spans, std::vector<HtmlTag>* tags)
        : line_(line), spans_(spans), tags_(tags)
    {
    }

    HtmlState Run(HtmlState entry);

private:
    // Drops empty ranges and joins a range to the span before it when both touch and share a
    // class. For "<b>" the three calls for "<", "b" and ">" leave one TagName span of length 3.
    // Calls must come in ascending order, as Run makes them, for the spans to stay sorted.
    void Emit(qsizetype start, qsizetype end, HtmlClass cls)
    {
        if (!spans_ || end <= start)
            return;
        if (!spans_->empty()) {
            HtmlSpan& last = spans_->back();
            if (last.cls == cls && last.start + last.length == start) {
                last.length += int(end - start);
                return;
            }
        }
        spans_->push_back(HtmlSpan{int(start), int(end - start), cls});
    }
    // A name has been read: the tag becomes known.
    void NameRead(qsizetype nameEnd)
    {
        const QStringView name = line_.sliced(nameStart_, nameEnd - nameStart_);
        // Reset for every tag, so that "</script" leaves raw text: only an opening script or style
        // tag sets it again.
        raw_ = NoRaw;
        if (!closing_) {
            if (name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0)
                raw_ = Script;
            else if (name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0)
                raw_ = Style;
        }
        if (tags_) {
            // The end stays -1 until TagClosed fills it in, so a tag that runs past the line keeps
            // -1.
            tags_->push_back(HtmlTag{int(tagStart_), int(nameStart_), int(nameEnd - nameStart_), -1, closing_, false});
            tagIndex_ = int(tags_->size()) - 1;
        }
    }
    // The ">" at `at` closes the tag; returns the mode that follows.
    quint32 TagClosed(qsizetype at, bool selfClosing)
    {
        // No index means that the name was on an earlier line, or that no tags are wanted; then
        // there is no entry to complete.
        if (tags_ && tagIndex_ >= 0) {
            (*tags_)[size_t(tagIndex_)].end = int(at + 1);
            (*tags_)[size_t(tagIndex_)].selfClosing = selfClosing;
        }
        tagIndex_ = -1;
        // Worked out before closing_ is cleared. Only an opening script or style tag that is not
        // self-closing leads to Raw, and only then does raw_ survive, to say which end tag to look
        // for.
        const bool raw = raw_ != NoRaw && !closing_ && !selfClosing;
        closing_ = false;
        if (!raw)
            raw_ = NoRaw;
        return raw ? Raw : Text;
    }
    // A "<" at `at` in text: what starts there, if anything. Returns the
    // position after what was consumed, or -1 when the "<" is plain text.
    qsizetype OpenAt(qsizetype at, quint32& mode);
    // Returns the position after the semicolon, 5 for "&amp;" at 0, or -1 when no complete
    // reference starts there.
    qsizetype CharReferenceEnd(qsizetype at) const;

    QStringView line_;
    std::vector<HtmlSpan>* spans_;
    std::vector<HtmlTag>* tags_;
    // Inside a tag, the kind of contents that will follow its ">"; in the Raw modes, the element
    // being read.
    quint32 raw_ = NoRaw;
    bool closing_ = false;
    qsizetype tagStart_ = 0;
    qsizetype nameStart_ = 0;
    int tagIndex_ = -1;  // the tag in `tags_` whose ">" is still to come
};

qsizetype Scanner::OpenAt(qsizetype at, quint32& mode)
{
    const qsizetype n = line_.size();
    // A "<" that ends the line is plain text; no state carries it over to the next line.
    if (at + 1 >= n)
        return -1;
    const QChar next = line_[at + 1];
    if (IsAsciiLetter(next)) {
        closing_ = false;
        tagStart_ = at;
        nameStart_ = at + 1;
        // Only the "<" is coloured here. The name is left for the TagName mode, whose span Emit
        // then joins to this one.
        Emit(at, at + 1, HtmlClass::TagName);
        mode = TagName;
        return at + 1;
    }
    // Without a letter after it, "</" is plain text.
    if (next == u'/' && at + 2 < n && IsAsciiLetter(line_[at + 2])) {
        closing_ = true;
        tagStart_ = at;
        nameStart_ = at + 2;
        Emit(at, at + 2, HtmlClass::TagName);
        mode = TagName;
        return at + 2;
    }
    if (next == u'!') {
        // Both hyphens must be on this line; "<!-" alone is read as a declaration.
        if (at + 3 < n && line_[at + 2] == u'-' && line_[at + 3] == u'-') {
            Emit(at, at + 4, HtmlClass::Comment);
            mode = Comment;
            return at + 4;
        }
        Emit(at, at + 2, HtmlClass::Doctype);
        mode = Declaration;
        return at + 2;
    }
    if (next == u'?') {
        Emit(at, at + 2, HtmlClass::Doctype);
        mode = Declaration;
        return at + 2;
    }
    return -1;
}

qsizetype Scanner::CharReferenceEnd(qsizetype at) const
{
    // "&name;", "&#digits;" or "&#xhex;", the semicolon included.
    const qsizetype n = line_.size();
    qsizetype i = at + 1;
    if (i < n && line_[i] == u'#') {
        ++i;
        const bool hex = i < n && (line_[i] == u'x' || line_[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        while (i < n && (hex ? IsHexDigit(line_[i]) : IsDigit(line_[i])))
            ++i;
        // At least one digit is needed: "&#;" and "&#x;" are not references.
        if (i == digits)
            return -1;
    } else {
        if (i >= n || !IsAsciiLetter(line_[i]))
            return -1;
        // Digits may follow the first letter, as in "&frac12;". The name is not looked up, so any
        // well-formed one counts.
        while (i < n && (IsAsciiLetter(line_[i]) || IsDigit(line_[i])))
            ++i;
    }
    return i < n && line_[i] == u';' ? i + 1 : -1;
}

HtmlState Scanner::Run(HtmlState entry)
{
    // Takes the entry state apart, the reverse of Pack. An empty line skips the loop below, so an
    // open comment or quoted value simply goes on.
    quint32 mode = entry & kModeMask;
    raw_ = (entry & kRawMask) >> kRawShift;
    closing_ = (entry & kClosingBit) != 0;
    const qsizetype n = line_.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line_[i];
        switch (mode) {
        case Text: {
            // Plain text up to the next "<" or "&".
            qsizetype j = i;
            while (j < n && line_[j] != u'<' && line_[j] != u'&')
                ++j;
            if (j >= n) {
                i = n;
                break;
            }
            if (line_[j] == u'&') {
                const qsizetype end = CharReferenceEnd(j);
                if (end > 0) {
                    Emit(j, end, HtmlClass::CharReference);
                    i = end;
                } else {
                    // The "&" starts no reference: step over it alone, so that whatever follows it
                    // is still examined.
                    i = j + 1;
                }
                break;
            }
            const qsizetype after = OpenAt(j, mode);
            i = after < 0 ? j + 1 : after;
            break;
        }
        case TagName: {
            qsizetype j = i;
            while (j < n && !EndsName(line_[j]))
                ++j;
            Emit(i, j, HtmlClass::TagName);
            if (j >= n) {
                // The name ended with the line.
                NameRead(j);
                i = n;
                // The line break acts as the space after the name, so the next line starts among
                // the attributes. "<script" at a line's end gives 2 | 32 = 34, and the ">" on a
                // later line still leads to Raw.
                mode = BeforeAttr;
                break;
            }
            NameRead(j);
            i = j;
            mode = BeforeAttr;
            break;
        }
        case BeforeAttr:
        case AfterAttrName:
            // Spaces leave the mode as it is, so in "a = b" the "=" is still taken as belonging to
            // the name before it.
            if (IsSpace(c)) {
                ++i;
            } else if (c == u'>') {
                Emit(i, i + 1, HtmlClass::TagName);
                mode = TagClosed(i, false);
                ++i;
            } else if (c == u'/' && i + 1 < n && line_[i + 1] == u'>') {
                // Tested before the lone "/" below, which is skipped. The position passed on is
                // that of the ">", so the tag's end falls just after it.
                Emit(i, i + 2, HtmlClass::TagName);
                mode = TagClosed(i + 1, true);
                i += 2;
            } else if (c == u'=' && mode == AfterAttrName) {
                mode = BeforeValue;
                ++i;
            } else if (c == u'/') {
                ++i;
            } else {
                // Nothing is consumed; the same character is read again as the start of a name.
                // AttrName takes at least that one, so the loop moves on.
                mode = AttrName;
            }
            break;
        case AttrName: {
            qsizetype j = i;
            // An "=" as the first character belongs to the name.
            if (j < n && line_[j] == u'=')
                ++j;
            while (j < n && !EndsName(line_[j]))
                ++j;
            Emit(i, j, HtmlClass::AttributeName);
            i = j;
            mode = AfterAttrName;
            break;
        }
        case BeforeValue:
            // The mode is kept over spaces and the line's end, so the value may stand on a later
            // line than its "=".
            if (IsSpace(c)) {
                ++i;
            } else if (c == u'>') {
                mode = BeforeAttr;  // "a=>": the ">" still closes the tag
            } else if (c == u'"' || c == u'\'') {
                Emit(i, i + 1, HtmlClass::AttributeValue);
                mode = c == u'"' ? ValueDq : ValueSq;
                ++i;
            } else {
                mode = ValueUnquoted;
            }
            break;
        case ValueDq:
        case ValueSq: {
            const QChar quote = mode == ValueDq ? u'"' : u'\'';
            const qsizetype j = line_.indexOf(quote, i);
            // Without a closing quote the rest of the line is value and the mode stays, so the
            // next line goes on inside it.
            const qsizetype end = j < 0 ? n : j + 1;
            Emit(i, end, HtmlClass::AttributeValue);
            i = end;
            if (j >= 0)
                mode = BeforeAttr;
            break;
        }
        case ValueUnquoted: {
            qsizetype j = i;
            // A "/" does not end the value: in "<a href=/x/>" the value is "/x/", and the ">" then
            // closes the tag as not self-closing.
            while (j < n && !IsSpace(line_[j]) && line_[j] != u'>')
                ++j;
            Emit(i, j, HtmlClass::AttributeValue);
            i = j;
            mode = BeforeAttr;
            break;
        }
        case Comment: {
            const qsizetype j = line_.indexOf(QLatin1StringView("-->"), i);
            const qsizetype end = j < 0 ? n : j + 3;
            Emit(i, end, HtmlClass::Comment);
            i = end;
            if (j >= 0)
                mode = Text;
            break;
        }
        case Declaration: {
            // The first ">" ends it, for "<!...>" and "<?...?>" alike.
            const qsizetype j = line_.indexOf(u'>', i);
            const qsizetype end = j < 0 ? n : j + 1;
            Emit(i, end, HtmlClass::Doctype);
            i = end;
            if (j >= 0)
                mode = Text;
            break;
        }
        case Raw:
            // Tested first, and also looked for inside comments and strings, because the end tag
            // ends the element there too. NameRead clears raw_ once the name is read.
            if (c == u'<' && IsRawEnd(line_, i, raw_)) {
                closing_ = true;
                tagStart_ = i;
                nameStart_ = i + 2;
                Emit(i, i + 2, HtmlClass::TagName);
                i += 2;
                mode = TagName;
            } else if (c == u'/' && i + 1 < n && line_[i + 1] == u'*') {
                Emit(i, i + 2, HtmlClass::ScriptComment);
                i += 2;
                // raw_ is kept, so a comment running over several lines still knows which end tag
                // cuts it short.
                mode = RawBlockComment;
            } else if (raw_ == Script && c == u'/' && i + 1 < n && line_[i + 1] == u'/') {
                // A line comment, up to the line's end or the end of the script.
                qsizetype j = i + 2;
                while (j < n && !(line_[j] == u'<' && IsRawEnd(line_, j, raw_)))
                    ++j;
                Emit(i, j, HtmlClass::ScriptComment);
                // The mode stays Raw, so the comment cannot reach the next line.
                i = j;
            } else if (c == u'"' || c == u'\'' || (raw_ == Script && c == u'`')) {
                Emit(i, i + 1, HtmlClass::ScriptString);
                mode = c == u'"' ? RawStringDq : c == u'\'' ? RawStringSq : RawTemplate;
                ++i;
            } else {
                ++i;
            }
            break;
        case RawBlockComment: {
            qsizetype j = i;
            while (j < n && !(line_[j] == u'*' && j + 1 < n && line_[j + 1] == u'/')
                   && !(line_[j] == u'<' && IsRawEnd(line_, j, raw_)))
                ++j;
            if (j >= n) {
                Emit(i, n, HtmlClass::ScriptComment);
                i = n;
            } else if (line_[j] == u'*') {
                Emit(i, j + 2, HtmlClass::ScriptComment);
                i = j + 2;
                mode = Raw;
            } else {
                Emit(i, j, HtmlClass::ScriptComment);
                // Stops in front of the end tag without consuming it; the Raw case reads it on the
                // next pass.
                i = j;
                mode = Raw;
            }
            break;
        }
        case RawStringDq:
        case RawStringSq:
        case RawTemplate: {
            const QChar quote = mode == RawStringDq ? u'"' : mode == RawStringSq ? u'\'' : u'`';
            qsizetype j = i;
            bool closed = false;
            while (j < n) {
                const QChar d = line_[j];
                if (d == u'\\') {
                    // Skips the escaped character, so \" does not close the string. After a
                    // backslash at the line's end this lands one past n, which the qMin below
                    // brings back.
                    j += 2;
                    continue;
                }
                if (d == u'<' && IsRawEnd(line_, j, raw_))
                    break;
                ++j;
                if (d == quote) {
                    closed = true;
                    break;
                }
            }
            j = qMin(j, n);
            Emit(i, j, HtmlClass::ScriptString);
            i = j;
            // Stopping short of the line's end without a closing quote means an end tag was met,
            // and Raw has to read it.
            if (closed || j < n)
                mode = Raw;
            else if (mode != RawTemplate && !(n > 0 && line_[n - 1] == u'\\'))
                mode = Raw;  // an ordinary string ends with its line
            break;
        }
        default:
            // For mode values outside the enumeration: the character is read again as text.
            mode = Text;
            break;
        }
    }
    // A name or an unquoted value ends with the line.
    if (mode == TagName || mode == AttrName || mode == ValueUnquoted)
        mode = mode == AttrName ? AfterAttrName : BeforeAttr;
    if (mode == Text)
        return kHtmlTextState;
    // The closing flag is kept only within a tag, so equal situations give equal states;
    // HtmlStates compares states to decide whether the lines below still hold. "</div" at a line's
    // end gives 2 | 128 = 130.
    const bool inTag = mode >= TagName && mode <= ValueUnquoted;
    return Pack(mode, raw_, inTag && closing_);
}

}  // namespace

// Spans and tags are appended and the vectors are not cleared here, so pass empty ones: Emit could
// otherwise join the first span to a leftover one. Leaving either out does not change the returned
// state.
HtmlState ScanHtmlLine(QStringView line, HtmlState entry, std::vector<HtmlSpan>* spans,
                       std::vector<HtmlTag>* tags)
{
    return Scanner(line, spans, tags).Run(entry);
}

// Expects the bare name, without "<" or "/", and compares it whole, so "b" does not match "br".
bool IsVoidElement(QStringView name)
{
    static const QLatin1StringView kVoid[] = {
        QLatin1StringView("br"),    QLatin1StringView("img"),   QLatin1StringView("hr"),
        QLatin1StringView("input"), QLatin1StringView("meta"),  QLatin1StringView("link"),
        QLatin1StringView("area"),  QLatin1StringView("base"),  QLatin1StringView("col"),
        QLatin1StringView("embed"), QLatin1StringView("param"), QLatin1StringView("source"),
        QLatin1StringView("track"), QLatin1StringView("wbr"),
    };
    for (const QLatin1StringView& v : kVoid)
        if (name.compare(v, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsTextState(HtmlState state) { return (state & kModeMask) == Text; }

// Only the mode bits count, so script contents (43) and style contents (75) both qualify.
bool IsRawTextState(HtmlState state) { return (state & kModeMask) == Raw; }
