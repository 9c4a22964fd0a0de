#include "highlight/html_scanner.h"

#include <QString>

namespace {

using Mode = HtmlState::Mode;
using RawElement = HtmlState::RawElement;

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
bool IsRawEnd(QStringView line, qsizetype at, RawElement raw)
{
    const QLatin1StringView word =
        raw == RawElement::Script ? QLatin1StringView("</script") : QLatin1StringView("</style");
    if (!StartsWithNoCase(line, at, word))
        return false;
    const qsizetype after = at + word.size();
    return after == line.size() || EndsName(line[after]);
}

// The state machine over one line. Each state has a function of its own that
// reads from a position, returns the position after what it took, and may
// move the machine to another state; a state may also hand over without
// taking anything, for the next state to read the same character.
class Scanner {
public:
    Scanner(QStringView line, HtmlState entry, std::vector<HtmlSpan>* spans, std::vector<HtmlTag>* tags)
        : line_(line), n_(line.size()), state_(entry), spans_(spans), tags_(tags)
    {
    }

    HtmlState Run();

private:
    qsizetype Step(qsizetype at);

    qsizetype InText(qsizetype at);
    qsizetype InTagName(qsizetype at);
    qsizetype BetweenAttributes(qsizetype at);  // BeforeAttr and AfterAttrName
    qsizetype InAttrName(qsizetype at);
    qsizetype BeforeValue(qsizetype at);
    qsizetype InQuotedValue(qsizetype at);
    qsizetype InUnquotedValue(qsizetype at);
    qsizetype InComment(qsizetype at);
    qsizetype InDeclaration(qsizetype at);
    qsizetype InRawText(qsizetype at);
    qsizetype InRawBlockComment(qsizetype at);
    qsizetype InRawString(qsizetype at);  // RawStringDq, RawStringSq and RawTemplate

    // The state at the line's end, in the one form that each state has there.
    HtmlState ExitState() const;

    // Adds [start, end) in `cls` to the spans, when they are asked for; a
    // span that goes on from the last one of its class lengthens it.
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
    // A "<" at `at` in text: what starts there, if anything. Returns the
    // position after what was taken, or -1 when the "<" is plain text.
    qsizetype OpenAt(qsizetype at);
    qsizetype CharReferenceEnd(qsizetype at) const;
    // A tag's name [nameStart_, nameEnd) has been read: the tag becomes known.
    void NameRead(qsizetype nameEnd);
    // The ">" at `at` closes the tag; the state that follows is set.
    void TagClosed(qsizetype at, bool selfClosing);
    bool RawEndAt(qsizetype at) const { return line_[at] == u'<' && IsRawEnd(line_, at, state_.raw); }

    const QStringView line_;
    const qsizetype n_;
    HtmlState state_;
    std::vector<HtmlSpan>* spans_;
    std::vector<HtmlTag>* tags_;
    qsizetype tagStart_ = 0;
    qsizetype nameStart_ = 0;
    int tagIndex_ = -1;  // the tag in `tags_` whose ">" is still to come
};

qsizetype Scanner::OpenAt(qsizetype at)
{
    if (at + 1 >= n_)
        return -1;
    const QChar next = line_[at + 1];
    if (IsAsciiLetter(next) || (next == u'/' && at + 2 < n_ && IsAsciiLetter(line_[at + 2]))) {
        // "<name" or "</name".
        state_.closing = next == u'/';
        tagStart_ = at;
        nameStart_ = state_.closing ? at + 2 : at + 1;
        Emit(at, nameStart_, HtmlClass::TagName);
        state_.mode = Mode::TagName;
        return nameStart_;
    }
    if (next == u'!' && at + 3 < n_ && line_[at + 2] == u'-' && line_[at + 3] == u'-') {
        Emit(at, at + 4, HtmlClass::Comment);
        state_.mode = Mode::Comment;
        return at + 4;
    }
    if (next == u'!' || next == u'?') {
        Emit(at, at + 2, HtmlClass::Doctype);
        state_.mode = Mode::Declaration;
        return at + 2;
    }
    return -1;
}

qsizetype Scanner::CharReferenceEnd(qsizetype at) const
{
    // "&name;", "&#digits;" or "&#xhex;", the semicolon included.
    qsizetype i = at + 1;
    if (i < n_ && line_[i] == u'#') {
        ++i;
        const bool hex = i < n_ && (line_[i] == u'x' || line_[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        while (i < n_ && (hex ? IsHexDigit(line_[i]) : IsDigit(line_[i])))
            ++i;
        if (i == digits)
            return -1;
    } else {
        if (i >= n_ || !IsAsciiLetter(line_[i]))
            return -1;
        while (i < n_ && (IsAsciiLetter(line_[i]) || IsDigit(line_[i])))
            ++i;
    }
    return i < n_ && line_[i] == u';' ? i + 1 : -1;
}

void Scanner::NameRead(qsizetype nameEnd)
{
    // A start tag of script or style makes its contents raw text.
    const QStringView name = line_.sliced(nameStart_, nameEnd - nameStart_);
    state_.raw = RawElement::None;
    if (!state_.closing) {
        if (name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0)
            state_.raw = RawElement::Script;
        else if (name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0)
            state_.raw = RawElement::Style;
    }
    if (tags_) {
        tags_->push_back(
            HtmlTag{int(tagStart_), int(nameStart_), int(nameEnd - nameStart_), -1, state_.closing, false});
        tagIndex_ = int(tags_->size()) - 1;
    }
}

void Scanner::TagClosed(qsizetype at, bool selfClosing)
{
    if (tags_ && tagIndex_ >= 0) {
        (*tags_)[size_t(tagIndex_)].end = int(at + 1);
        (*tags_)[size_t(tagIndex_)].selfClosing = selfClosing;
    }
    tagIndex_ = -1;
    const bool raw = state_.raw != RawElement::None && !state_.closing && !selfClosing;
    state_.closing = false;
    if (!raw)
        state_.raw = RawElement::None;
    state_.mode = raw ? Mode::RawText : Mode::Text;
}

HtmlState Scanner::Run()
{
    qsizetype i = 0;
    while (i < n_)
        i = Step(i);
    return ExitState();
}

qsizetype Scanner::Step(qsizetype at)
{
    switch (state_.mode) {
    case Mode::Text: return InText(at);
    case Mode::TagName: return InTagName(at);
    case Mode::BeforeAttr:
    case Mode::AfterAttrName: return BetweenAttributes(at);
    case Mode::AttrName: return InAttrName(at);
    case Mode::BeforeValue: return BeforeValue(at);
    case Mode::ValueDq:
    case Mode::ValueSq: return InQuotedValue(at);
    case Mode::ValueUnquoted: return InUnquotedValue(at);
    case Mode::Comment: return InComment(at);
    case Mode::Declaration: return InDeclaration(at);
    case Mode::RawText: return InRawText(at);
    case Mode::RawBlockComment: return InRawBlockComment(at);
    case Mode::RawStringDq:
    case Mode::RawStringSq:
    case Mode::RawTemplate: return InRawString(at);
    }
    state_.mode = Mode::Text;
    return at;
}

qsizetype Scanner::InText(qsizetype at)
{
    // Plain text up to the next "<" or "&".
    qsizetype j = at;
    while (j < n_ && line_[j] != u'<' && line_[j] != u'&')
        ++j;
    if (j >= n_)
        return n_;
    if (line_[j] == u'&') {
        const qsizetype end = CharReferenceEnd(j);
        if (end < 0)
            return j + 1;
        Emit(j, end, HtmlClass::CharReference);
        return end;
    }
    const qsizetype after = OpenAt(j);
    return after < 0 ? j + 1 : after;
}

qsizetype Scanner::InTagName(qsizetype at)
{
    // The name ends before a blank, ">", "/" or "=", or with the line.
    qsizetype j = at;
    while (j < n_ && !EndsName(line_[j]))
        ++j;
    Emit(at, j, HtmlClass::TagName);
    NameRead(j);
    state_.mode = Mode::BeforeAttr;
    return j;
}

qsizetype Scanner::BetweenAttributes(qsizetype at)
{
    const QChar c = line_[at];
    if (IsSpace(c))
        return at + 1;
    if (c == u'>') {
        Emit(at, at + 1, HtmlClass::TagName);
        TagClosed(at, false);
        return at + 1;
    }
    if (c == u'/' && at + 1 < n_ && line_[at + 1] == u'>') {
        Emit(at, at + 2, HtmlClass::TagName);
        TagClosed(at + 1, true);
        return at + 2;
    }
    if (c == u'=' && state_.mode == Mode::AfterAttrName) {
        state_.mode = Mode::BeforeValue;
        return at + 1;
    }
    if (c == u'/')
        return at + 1;
    state_.mode = Mode::AttrName;
    return at;
}

qsizetype Scanner::InAttrName(qsizetype at)
{
    qsizetype j = at;
    // An "=" as the first character belongs to the name.
    if (j < n_ && line_[j] == u'=')
        ++j;
    while (j < n_ && !EndsName(line_[j]))
        ++j;
    Emit(at, j, HtmlClass::AttributeName);
    state_.mode = Mode::AfterAttrName;
    return j;
}

qsizetype Scanner::BeforeValue(qsizetype at)
{
    const QChar c = line_[at];
    if (IsSpace(c))
        return at + 1;
    if (c == u'>') {
        state_.mode = Mode::BeforeAttr;  // "a=>": the ">" still closes the tag
        return at;
    }
    if (c == u'"' || c == u'\'') {
        Emit(at, at + 1, HtmlClass::AttributeValue);
        state_.mode = c == u'"' ? Mode::ValueDq : Mode::ValueSq;
        return at + 1;
    }
    state_.mode = Mode::ValueUnquoted;
    return at;
}

qsizetype Scanner::InQuotedValue(qsizetype at)
{
    // Up to the closing quote, which may be on a later line.
    const QChar quote = state_.mode == Mode::ValueDq ? u'"' : u'\'';
    const qsizetype j = line_.indexOf(quote, at);
    const qsizetype end = j < 0 ? n_ : j + 1;
    Emit(at, end, HtmlClass::AttributeValue);
    if (j >= 0)
        state_.mode = Mode::BeforeAttr;
    return end;
}

qsizetype Scanner::InUnquotedValue(qsizetype at)
{
    qsizetype j = at;
    while (j < n_ && !IsSpace(line_[j]) && line_[j] != u'>')
        ++j;
    Emit(at, j, HtmlClass::AttributeValue);
    state_.mode = Mode::BeforeAttr;
    return j;
}

qsizetype Scanner::InComment(qsizetype at)
{
    const qsizetype j = line_.indexOf(QLatin1StringView("-->"), at);
    const qsizetype end = j < 0 ? n_ : j + 3;
    Emit(at, end, HtmlClass::Comment);
    if (j >= 0)
        state_.mode = Mode::Text;
    return end;
}

qsizetype Scanner::InDeclaration(qsizetype at)
{
    const qsizetype j = line_.indexOf(u'>', at);
    const qsizetype end = j < 0 ? n_ : j + 1;
    Emit(at, end, HtmlClass::Doctype);
    if (j >= 0)
        state_.mode = Mode::Text;
    return end;
}

qsizetype Scanner::InRawText(qsizetype at)
{
    // Code or rules: only the element's end tag, comments and strings count.
    const QChar c = line_[at];
    const bool script = state_.raw == RawElement::Script;
    if (RawEndAt(at)) {
        state_.closing = true;
        tagStart_ = at;
        nameStart_ = at + 2;
        Emit(at, at + 2, HtmlClass::TagName);
        state_.mode = Mode::TagName;
        return at + 2;
    }
    if (c == u'/' && at + 1 < n_ && line_[at + 1] == u'*') {
        Emit(at, at + 2, HtmlClass::ScriptComment);
        state_.mode = Mode::RawBlockComment;
        return at + 2;
    }
    if (script && c == u'/' && at + 1 < n_ && line_[at + 1] == u'/') {
        // A line comment, up to the line's end or the end of the script.
        qsizetype j = at + 2;
        while (j < n_ && !RawEndAt(j))
            ++j;
        Emit(at, j, HtmlClass::ScriptComment);
        return j;
    }
    if (c == u'"' || c == u'\'' || (script && c == u'`')) {
        Emit(at, at + 1, HtmlClass::ScriptString);
        state_.mode = c == u'"' ? Mode::RawStringDq : c == u'\'' ? Mode::RawStringSq : Mode::RawTemplate;
        return at + 1;
    }
    return at + 1;
}

qsizetype Scanner::InRawBlockComment(qsizetype at)
{
    // Up to "*/" or the element's end tag, which ends the comment too.
    qsizetype j = at;
    while (j < n_ && !(line_[j] == u'*' && j + 1 < n_ && line_[j + 1] == u'/') && !RawEndAt(j))
        ++j;
    if (j >= n_) {
        Emit(at, n_, HtmlClass::ScriptComment);
        return n_;
    }
    state_.mode = Mode::RawText;
    const qsizetype end = line_[j] == u'*' ? j + 2 : j;
    Emit(at, end, HtmlClass::ScriptComment);
    return end;
}

qsizetype Scanner::InRawString(qsizetype at)
{
    // Up to the closing quote (a backslash escapes the next character) or
    // the element's end tag.
    const Mode mode = state_.mode;
    const QChar quote = mode == Mode::RawStringDq ? u'"' : mode == Mode::RawStringSq ? u'\'' : u'`';
    qsizetype j = at;
    bool closed = false;
    while (j < n_) {
        const QChar d = line_[j];
        if (d == u'\\') {
            j += 2;
            continue;
        }
        if (RawEndAt(j))
            break;
        ++j;
        if (d == quote) {
            closed = true;
            break;
        }
    }
    j = qMin(j, n_);
    Emit(at, j, HtmlClass::ScriptString);
    if (closed || j < n_)
        state_.mode = Mode::RawText;
    else if (mode != Mode::RawTemplate && !(n_ > 0 && line_[n_ - 1] == u'\\'))
        state_.mode = Mode::RawText;  // an ordinary string ends with its line
    return j;
}

HtmlState Scanner::ExitState() const
{
    // A name or an unquoted value ends with the line.
    Mode mode = state_.mode;
    if (mode == Mode::TagName || mode == Mode::ValueUnquoted)
        mode = Mode::BeforeAttr;
    else if (mode == Mode::AttrName)
        mode = Mode::AfterAttrName;
    if (mode == Mode::Text)
        return HtmlState{};
    // Only a tag keeps whether it is an end tag.
    const bool inTag = mode >= Mode::TagName && mode <= Mode::ValueUnquoted;
    return HtmlState{mode, state_.raw, inTag && state_.closing};
}

}  // namespace

HtmlState ScanHtmlLine(QStringView line, HtmlState entry, std::vector<HtmlSpan>* spans,
                       std::vector<HtmlTag>* tags)
{
    return Scanner(line, entry, spans, tags).Run();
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
