#include "tags/tag_case.h"

#include "editor/editor.h"
#include "editor/text_area.h"

#include <QTextBlock>
#include <QStringList>
#include <QTextDocument>

namespace {

constexpr QChar kBlockBreak(0x2029);
// The marks around the user's text (UserText), and what stands for it while
// the markup takes its case: noncharacters, which no text holds.
constexpr QChar kUserStart(0xFDD0);
constexpr QChar kUserEnd(0xFDD1);
constexpr QChar kUserStandIn(0xFDD2);
// An edit that touches more lines than this drops the count instead of
// recounting them one by one (a new document comes in as such edits).
constexpr int kMostLinesRecounted = 4096;

bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsLetter(char16_t c) { return IsUpper(c) || IsLower(c); }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }
// Ends a tag's or an attribute's name.
bool EndsName(char16_t c)
{
    return IsSpace(c) || c == u'=' || c == u'>' || c == u'/' || c == u'<' || c == u'"' || c == u'\''
           || c == kBlockBreak.unicode();
}

struct Letters {
    bool upper = false;
    bool lower = false;
};

Letters LettersOf(QStringView name)
{
    Letters letters;
    for (const QChar ch : name) {
        letters.upper |= IsUpper(ch.unicode());
        letters.lower |= IsLower(ch.unicode());
    }
    return letters;
}

qsizetype NameEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && !EndsName(text[at].unicode()))
        ++at;
    return at;
}

// Puts the name at [from, to) of text in the case, unless it mixes cases.
void ApplyCase(QString& text, qsizetype from, qsizetype to, TagCase letterCase)
{
    const Letters letters = LettersOf(QStringView(text).sliced(from, to - from));
    if (letters.upper && letters.lower)
        return;
    QChar* data = text.data();
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = data[i].unicode();
        if (letterCase == TagCase::Upper && IsLower(c))
            data[i] = QChar(char16_t(c - 32));
        else if (letterCase == TagCase::Lower && IsUpper(c))
            data[i] = QChar(char16_t(c + 32));
    }
}

// After the quoted value that starts at at (on its quote).
qsizetype AfterQuoted(QStringView text, qsizetype at)
{
    const qsizetype close = text.indexOf(text[at], at + 1);
    return close < 0 ? text.size() : close + 1;
}

// Puts the attribute names of the tag whose name ends at `at` in the case;
// returns where the tag ends (after its ">", or where a new tag begins).
qsizetype CaseAttributes(QString& text, qsizetype at, TagCase letterCase)
{
    const qsizetype n = text.size();
    while (at < n) {
        const char16_t c = text[at].unicode();
        if (c == u'>')
            return at + 1;
        if (c == u'<')
            return at;
        if (IsSpace(c) || c == u'/') {
            ++at;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            at = AfterQuoted(text, at);
            continue;
        }
        const qsizetype end = at == NameEnd(text, at) ? at + 1 : NameEnd(text, at);
        ApplyCase(text, at, end, letterCase);
        at = end;
        qsizetype next = at;
        while (next < n && IsSpace(text[next].unicode()))
            ++next;
        if (next >= n || text[next] != u'=')
            continue;
        // The value, quoted or up to a space or the tag's end, as written.
        at = next + 1;
        while (at < n && IsSpace(text[at].unicode()))
            ++at;
        if (at < n && (text[at] == u'"' || text[at] == u'\''))
            at = AfterQuoted(text, at);
        else
            while (at < n && !IsSpace(text[at].unicode()) && text[at] != u'>')
                ++at;
    }
    return n;
}

}  // namespace

TagNameCount CountTagNames(QStringView text)
{
    TagNameCount count;
    const qsizetype n = text.size();
    const QChar* data = text.data();
    qsizetype at = text.indexOf(u'<');
    while (at >= 0) {
        qsizetype k = at + 1;
        if (k < n && data[k] == u'/')
            ++k;
        if (k < n && IsLetter(data[k].unicode())) {
            Letters letters;
            for (; k < n && !EndsName(data[k].unicode()); ++k) {
                letters.upper |= IsUpper(data[k].unicode());
                letters.lower |= IsLower(data[k].unicode());
            }
            if (letters.upper != letters.lower)
                ++(letters.upper ? count.upper : count.lower);
        }
        at = text.indexOf(u'<', k);
    }
    return count;
}

TagCase MajorityCase(const TagNameCount& count) { return count.lower > count.upper ? TagCase::Lower : TagCase::Upper; }

QString NameInCase(QStringView name, TagCase letterCase)
{
    QString text = name.toString();
    if (letterCase != TagCase::Page)
        ApplyCase(text, 0, text.size(), letterCase);
    return text;
}

QString InTagCase(QStringView markup, TagCase letterCase)
{
    QString text = markup.toString();
    if (letterCase == TagCase::Page)
        return text;
    qsizetype at = text.indexOf(u'<');
    while (at >= 0 && at < text.size()) {
        const QStringView rest = QStringView(text).sliced(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = text.indexOf(u"-->", at + 4);
            at = end < 0 ? -1 : text.indexOf(u'<', end + 3);
            continue;
        }
        qsizetype name = at + 1;
        if (name < text.size() && text[name] == u'/')
            ++name;
        if (name >= text.size() || !IsLetter(text[name].unicode())) {
            // A declaration, a processing instruction or a lone "<".
            at = text.indexOf(u'<', at + 1);
            continue;
        }
        const qsizetype nameEnd = NameEnd(text, name);
        ApplyCase(text, name, nameEnd, letterCase);
        at = text.indexOf(u'<', CaseAttributes(text, nameEnd, letterCase));
    }
    return text;
}

TagNameCounter& TagNameCounter::Of(QTextDocument& document)
{
    if (auto* counter = document.findChild<TagNameCounter*>(QString(), Qt::FindDirectChildrenOnly))
        return *counter;
    return *new TagNameCounter(document);
}

TagNameCounter::TagNameCounter(QTextDocument& document) : QObject(&document), document_(document)
{
    connect(&document, &QTextDocument::contentsChange, this, &TagNameCounter::Changed);
}

TagNameCount TagNameCounter::Total()
{
    if (!counted_)
        CountAll();
    return total_;
}

void TagNameCounter::CountAll()
{
    const QString raw = document_.toRawText();
    const QStringView text(raw);
    lines_.clear();
    lines_.reserve(size_t(document_.blockCount()));
    total_ = {};
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(kBlockBreak, from);
        const TagNameCount line = CountTagNames(text.sliced(from, (end < 0 ? text.size() : end) - from));
        lines_.push_back(line);
        total_ += line;
        if (end < 0)
            break;
        from = end + 1;
    }
    counted_ = int(lines_.size()) == document_.blockCount();
}

void TagNameCounter::Changed(int position, int /*removed*/, int added)
{
    if (!counted_)
        return;
    // The lines before the one the change starts in and after the one it
    // ends in are as they were; the old lines between give way to the new.
    const int lineCount = document_.blockCount();
    const int lastPosition = qMax(0, document_.characterCount() - 1);
    const int first = document_.findBlock(qBound(0, position, lastPosition)).blockNumber();
    const int lastNew = document_.findBlock(qBound(0, position + added, lastPosition)).blockNumber();
    const int linesAfter = lineCount - 1 - lastNew;
    const int lastOld = int(lines_.size()) - 1 - linesAfter;
    if (first < 0 || lastNew < first || lastOld < first || lastOld >= int(lines_.size())
        || lastNew - first >= kMostLinesRecounted || lastOld - first >= kMostLinesRecounted) {
        counted_ = false;
        lines_ = {};
        return;
    }
    for (int k = first; k <= lastOld; ++k)
        total_ -= lines_[size_t(k)];
    const int grown = lastNew - lastOld;
    if (grown > 0)
        lines_.insert(lines_.begin() + lastOld + 1, size_t(grown), TagNameCount{});
    else if (grown < 0)
        lines_.erase(lines_.begin() + lastNew + 1, lines_.begin() + lastOld + 1);
    QTextBlock block = document_.findBlockByNumber(first);
    for (int k = first; k <= lastNew; ++k, block = block.next()) {
        lines_[size_t(k)] = CountTagNames(block.text());
        total_ += lines_[size_t(k)];
    }
}

TagCase WrittenTagCase(Editor& editor)
{
    const TagCase setting = editor.state.TagCaseSetting;
    if (setting != TagCase::Page)
        return setting;
    return MajorityCase(TagNameCounter::Of(*editor.Text1().document()).Total());
}

QString UserText(const QString& text) { return kUserStart + text + kUserEnd; }

QString TagsInCase(QStringView markup, TagCase letterCase)
{
    if (!markup.contains(kUserStart))
        return letterCase == TagCase::Lower ? InTagCase(markup, letterCase) : markup.toString();
    // Each marked text stands aside as one neutral character while the
    // markup takes the case, and comes back after.
    QString shape;
    QStringList user;
    shape.reserve(markup.size());
    qsizetype at = 0;
    while (at < markup.size()) {
        const qsizetype start = markup.indexOf(kUserStart, at);
        if (start < 0) {
            shape += markup.sliced(at);
            break;
        }
        shape += markup.sliced(at, start - at);
        qsizetype end = markup.indexOf(kUserEnd, start + 1);
        if (end < 0)
            end = markup.size();
        user.push_back(markup.sliced(start + 1, end - start - 1).toString());
        shape += kUserStandIn;
        at = end + 1;
    }
    if (letterCase == TagCase::Lower)
        shape = InTagCase(shape, letterCase);
    QString text;
    text.reserve(markup.size());
    qsizetype next = 0;
    for (const QChar ch : std::as_const(shape)) {
        if (ch == kUserStandIn && next < user.size())
            text += user[next++];
        else
            text += ch;
    }
    return text;
}

QString TagsInPageCase(Editor& editor, QStringView markup) { return TagsInCase(markup, WrittenTagCase(editor)); }
