// The HTML scanner on its own: the colour classes it gives a document's
// lines, the state each line ends in, and the packed form of that state kept
// per line.
#include "highlight/html_scanner.h"

#include <QTest>

#include <array>

// Three data-driven tests drive the scanner. One scans a whole document and looks up the class of
// a single character, one feeds a single line with a chosen entry state and compares the exit
// state, and one packs and unpacks combinations of the state's fields. The first depends on the
// second's subject, since each line's exit state is the next line's entry. The metatype
// declarations let both types travel through the test tables, and the name tables turn a state or
// class into text for row names and failure messages.
Q_DECLARE_METATYPE(HtmlClass)
Q_DECLARE_METATYPE(HtmlState)

using Mode = HtmlState::Mode;
using RawElement = HtmlState::RawElement;

namespace {

// Indexed by the numeric value of the mode, so the order must follow the enumerators. The
// round-trip table also takes its range of modes from this array's size.
constexpr std::array<const char*, 16> kModeNames = {
    "Text",        "TagName",       "BeforeAttr", "AttrName",    "AfterAttrName", "BeforeValue",     "ValueDq",
    "ValueSq",     "ValueUnquoted", "Comment",    "Declaration", "RawText",       "RawBlockComment", "RawStringDq",
    "RawStringSq", "RawTemplate",
};
constexpr std::array<const char*, 3> kRawNames = {"", "script", "style"};
// Stops the build when an enumerator is added after the last one without a name here. It compares
// counts only, so the order still has to be kept by hand.
static_assert(kModeNames.size() == size_t(Mode::RawTemplate) + 1 && kRawNames.size() == size_t(RawElement::Style) + 1);

// Builds a text that differs for each combination of fields: BeforeAttr with Script gives
// "BeforeAttr in script", and BeforeAttr with the closing flag gives "BeforeAttr closing". The
// round-trip rows rely on this for distinct names.
QByteArray Describe(const HtmlState& s)
{
    QByteArray text = kModeNames[size_t(s.mode)];
    if (s.raw != RawElement::None)
        text += QByteArray(" in ") + kRawNames[size_t(s.raw)];
    if (s.closing)
        text += " closing";
    return text;
}

// The class of the character at `position` of a document whose lines are
// scanned from the top, each from the state the one above ended in, as the
// source view scans them (Plain on a line break).
HtmlClass ClassAt(const QString& text, qsizetype position)
{
    HtmlState state;
    // The bound is inclusive so that an empty text, or the empty line after a final break, is
    // still scanned once. After the last line lineStart becomes size + 1, which ends the loop.
    for (qsizetype lineStart = 0; lineStart <= text.size();) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
            ++lineEnd;
        const QStringView line = QStringView(text).sliced(lineStart, lineEnd - lineStart);
        // A line that doesn't hold the position is scanned only to carry the state forward. A
        // position on a line break belongs to no line, so the loop runs to the end and the answer
        // is Plain.
        if (position < lineStart || position >= lineEnd) {
            state = ScanHtmlLine(line, state, nullptr);
        } else {
            std::vector<HtmlSpan> spans;
            // The exit state is dropped because both paths below return.
            ScanHtmlLine(line, state, &spans);
            // Spans count from the start of their line, not of the document.
            const qsizetype offset = position - lineStart;
            // Spans are half-open: start 3 with length 4 covers offsets 3 to 6.
            for (const HtmlSpan& span : spans)
                if (offset >= span.start && offset < span.start + span.length)
                    return span.cls;
            // The scanner needn't emit a span for plain text, so a gap counts as Plain.
            return HtmlClass::Plain;
        }
        // CR LF counts as one break. In "a\r\nb" the first line ends at 1 and the next starts at
        // 3; stepping by one would scan an extra empty line between them. The size test comes
        // first so that neither index runs past the end.
        const bool crLf = lineEnd + 1 < text.size() && text[lineEnd] == u'\r' && text[lineEnd + 1] == u'\n';
        lineStart = lineEnd + (crLf ? 2 : 1);
    }
    return HtmlClass::Plain;
}

}  // namespace

// Names for QCOMPARE's messages.
char* toString(const HtmlState& state) { return qstrdup(Describe(state).constData()); }
// QCOMPARE frees the returned text with delete[], so it must come from qstrdup rather than point
// into the table.
char* toString(HtmlClass cls)
{
    // Listed in enumerator order, because the class value is the index.
    static const char* const kNames[] = {"Plain",         "TagName", "AttributeName", "AttributeValue", "Comment",
                                         "CharReference", "Doctype", "ScriptComment", "ScriptString"};
    static_assert(std::size(kNames) == size_t(HtmlClass::Count));
    return qstrdup(kNames[size_t(cls)]);
}

// Qt Test runs the private slots as tests and pairs each with the slot of the same name plus
// _data, which supplies its rows.
class TestHtmlScanner : public QObject {
    Q_OBJECT
private slots:
    void colourClasses_data();
    void colourClasses();
    void exitStates_data();
    void exitStates();
    void packRoundTrip_data();
    void packRoundTrip();
};

void TestHtmlScanner::colourClasses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("probe");  // the class is read at its first character
    QTest::addColumn<HtmlClass>("expected");
    // Offsets here: the tag name is at 1, HREF at 3, the opening quote at 8 and the quoted > at
    // 10. If that > closed the tag, the rows probing 10 and 11 would come out as plain text.
    const QString attrs = QStringLiteral("<A HREF=\"a>b.htm\" target=_top title='x'>リンク</A>");
    QTest::newRow("tag name") << attrs << QStringLiteral("A HREF") << HtmlClass::TagName;
    QTest::newRow("tag opening bracket") << attrs << QStringLiteral("<A") << HtmlClass::TagName;
    QTest::newRow("attribute name") << attrs << QStringLiteral("HREF") << HtmlClass::AttributeName;
    QTest::newRow("attribute name, lower case") << attrs << QStringLiteral("target") << HtmlClass::AttributeName;
    // The probe starts at the quote itself, so the quotes must be coloured with the value.
    QTest::newRow("quoted value") << attrs << QStringLiteral("\"a>") << HtmlClass::AttributeValue;
    QTest::newRow("> inside quotes stays value") << attrs << QStringLiteral(">b.htm") << HtmlClass::AttributeValue;
    QTest::newRow("after > inside quotes still value") << attrs << QStringLiteral("b.htm") << HtmlClass::AttributeValue;
    QTest::newRow("unquoted value") << attrs << QStringLiteral("_top") << HtmlClass::AttributeValue;
    QTest::newRow("single-quoted value") << attrs << QStringLiteral("'x'") << HtmlClass::AttributeValue;
    // The longer probe selects the equals sign of target; a bare = would find the one after HREF.
    QTest::newRow("= is plain") << attrs << QStringLiteral("=_top") << HtmlClass::Plain;
    QTest::newRow("Japanese text between tags") << attrs << QStringLiteral("リンク") << HtmlClass::Plain;
    QTest::newRow("end tag") << attrs << QStringLiteral("</A") << HtmlClass::TagName;
    QTest::newRow("lower-case tag alike") << QStringLiteral("<b>x</b>") << QStringLiteral("b>") << HtmlClass::TagName;

    const QString comment = QStringLiteral("<P>a<!-- one\r\n<B>two</B>\r\nthree --><I>i</I>");
    QTest::newRow("comment start") << comment << QStringLiteral("<!--") << HtmlClass::Comment;
    QTest::newRow("tag inside a comment across lines") << comment << QStringLiteral("<B>") << HtmlClass::Comment;
    QTest::newRow("comment end line") << comment << QStringLiteral("three") << HtmlClass::Comment;
    QTest::newRow("after the comment") << comment << QStringLiteral("<I>") << HtmlClass::TagName;
    // Without a closing mark the comment runs to the end of the document, while the text before it
    // on the same line keeps its own class.
    const QString open = QStringLiteral("<P>a<!-- never closed\r\n<B>b</B>\r\n<I>");
    QTest::newRow("comment never closed, last line") << open << QStringLiteral("<I>") << HtmlClass::Comment;
    QTest::newRow("text before an unclosed comment") << open << QStringLiteral("a<!--") << HtmlClass::Plain;

    // Markup inside script contents must not be read as tags: only the matching end tag leaves
    // them, in whatever letter case. The block comment opens on one line and closes on the next,
    // so its row also depends on the carried state.
    const QString script = QStringLiteral(
        "<SCRIPT type=\"text/javascript\">\r\nvar s = \"</div>\"; // note <B>\r\n/* block\r\n"
        " <I> */ x = '<P>';\r\n</script><B>after</B>");
    QTest::newRow("script: </ in a string") << script << QStringLiteral("</div>") << HtmlClass::ScriptString;
    QTest::newRow("script: line comment") << script << QStringLiteral("// note") << HtmlClass::ScriptComment;
    QTest::newRow("script: tag in a line comment") << script << QStringLiteral("<B>\r\n") << HtmlClass::ScriptComment;
    QTest::newRow("script: block comment across lines") << script << QStringLiteral("<I>") << HtmlClass::ScriptComment;
    QTest::newRow("script: code is plain") << script << QStringLiteral("var") << HtmlClass::Plain;
    QTest::newRow("script: single-quoted string") << script << QStringLiteral("'<P>'") << HtmlClass::ScriptString;
    QTest::newRow("script: end tag in other case") << script << QStringLiteral("</script") << HtmlClass::TagName;
    // The first <B> lies in the line comment, so the probe needs the following word to reach the
    // real tag.
    QTest::newRow("after the script") << script << QStringLiteral("<B>after") << HtmlClass::TagName;
    // Style contents share the script classes for comments and strings.
    const QString style = QStringLiteral("<style>\r\n/* 色 */ h1 { font-family: \"ＭＳ ゴシック\"; }\r\n</STYLE>");
    QTest::newRow("style: comment") << style << QStringLiteral("/* 色") << HtmlClass::ScriptComment;
    QTest::newRow("style: string") << style << QStringLiteral("\"ＭＳ") << HtmlClass::ScriptString;
    QTest::newRow("style: rule is plain") << style << QStringLiteral("h1") << HtmlClass::Plain;

    // A reference is coloured only when it is complete, with its closing semicolon; otherwise the
    // ampersand stays plain.
    const QString refs = QStringLiteral("a &amp; b &#12354; c &#x3042; d & e &nbsp f");
    QTest::newRow("named reference") << refs << QStringLiteral("&amp;") << HtmlClass::CharReference;
    QTest::newRow("decimal reference") << refs << QStringLiteral("&#12354;") << HtmlClass::CharReference;
    QTest::newRow("hexadecimal reference") << refs << QStringLiteral("&#x3042;") << HtmlClass::CharReference;
    QTest::newRow("lone ampersand") << refs << QStringLiteral("& e") << HtmlClass::Plain;
    QTest::newRow("reference without ;") << refs << QStringLiteral("&nbsp f") << HtmlClass::Plain;

    const QString doctype = QStringLiteral("<!doctype html>\r\n<html>");
    QTest::newRow("doctype, any case") << doctype << QStringLiteral("doctype") << HtmlClass::Doctype;
    QTest::newRow("after the doctype") << doctype << QStringLiteral("html>\r\n") << HtmlClass::Doctype;
    QTest::newRow("next line after the doctype") << doctype << QStringLiteral("<html") << HtmlClass::TagName;
    QTest::newRow("tag across lines: attribute on the next line")
        << QStringLiteral("<IMG\r\n  SRC=\"a.gif\">x") << QStringLiteral("SRC") << HtmlClass::AttributeName;
    QTest::newRow("stray end tag is a tag, not an error")
        << QStringLiteral("x</Q>y") << QStringLiteral("Q>") << HtmlClass::TagName;
    // A < opens a tag only if what follows can begin one, so comparisons in running text stay
    // uncoloured.
    QTest::newRow("< before a blank is text") << QStringLiteral("a < b") << QStringLiteral("< b") << HtmlClass::Plain;
}

void TestHtmlScanner::colourClasses()
{
    QFETCH(QString, text);
    QFETCH(QString, probe);
    QFETCH(HtmlClass, expected);
    // Takes the first match, case-sensitively, so a probe must be long enough to pick out the
    // intended place.
    const qsizetype at = text.indexOf(probe);
    // A mistyped probe would give -1, for which ClassAt returns Plain, and rows expecting Plain
    // would pass without testing anything.
    QVERIFY(at >= 0);
    QCOMPARE(ClassAt(text, at), expected);
}

void TestHtmlScanner::exitStates_data()
{
    QTest::addColumn<HtmlState>("entry");
    QTest::addColumn<QString>("line");
    QTest::addColumn<HtmlState>("exit");
    const HtmlState text;
    const HtmlState script{Mode::RawText, RawElement::Script};
    QTest::newRow("closed tags") << text << QStringLiteral("<P>段落 <B>x</B></P>") << text;
    QTest::newRow("comment opened") << text << QStringLiteral("a<!-- one") << HtmlState{Mode::Comment};
    QTest::newRow("comment closed") << HtmlState{Mode::Comment} << QStringLiteral("two --> b") << text;
    QTest::newRow("declaration opened") << text << QStringLiteral("<!DOCTYPE html") << HtmlState{Mode::Declaration};
    // The line's end acts as a blank: it finishes the name, so the next line starts where
    // attributes may follow.
    QTest::newRow("name ends with the line") << text << QStringLiteral("<IMG") << HtmlState{Mode::BeforeAttr};
    // The name is finished but its = may still come on the next line, hence a different state from
    // the row above.
    QTest::newRow("attribute name ends with the line")
        << text << QStringLiteral("<IMG SRC") << HtmlState{Mode::AfterAttrName};
    QTest::newRow("after =") << text << QStringLiteral("<IMG SRC=") << HtmlState{Mode::BeforeValue};
    // Quoted values stay open across a line break, each remembering which quote closes it; an
    // unquoted value ends with its line.
    QTest::newRow("double-quoted value open") << text << QStringLiteral("<IMG SRC=\"a") << HtmlState{Mode::ValueDq};
    QTest::newRow("single-quoted value open") << text << QStringLiteral("<IMG SRC='a") << HtmlState{Mode::ValueSq};
    QTest::newRow("unquoted value ends with the line")
        << text << QStringLiteral("<IMG SRC=a") << HtmlState{Mode::BeforeAttr};
    QTest::newRow("value closed on the next line") << HtmlState{Mode::ValueDq} << QStringLiteral("b.gif\">x") << text;
    // The closing flag has to survive the break, so that the > on a later line finishes an end tag
    // and not a start tag.
    QTest::newRow("end tag across lines")
        << text << QStringLiteral("x</P") << HtmlState{Mode::BeforeAttr, RawElement::None, true};
    // The element is recorded while the tag is still open, because the > that switches to raw
    // contents may be on a later line.
    QTest::newRow("script start tag across lines")
        << text << QStringLiteral("<script") << HtmlState{Mode::BeforeAttr, RawElement::Script};
    QTest::newRow("script contents") << text << QStringLiteral("<SCRIPT type=\"a\">") << script;
    QTest::newRow("script tag closed on the next line")
        << HtmlState{Mode::BeforeAttr, RawElement::Script} << QStringLiteral("type=\"a\">") << script;
    QTest::newRow("style contents") << text << QStringLiteral("<style>p {")
                                    << HtmlState{Mode::RawText, RawElement::Style};
    QTest::newRow("block comment open") << text << QStringLiteral("<script>/* a")
                                        << HtmlState{Mode::RawBlockComment, RawElement::Script};
    QTest::newRow("template string open")
        << text << QStringLiteral("<script>s = `a") << HtmlState{Mode::RawTemplate, RawElement::Script};
    // An unclosed ordinary string falls back to script code at the line's end, so one stray quote
    // can't colour the rest. Only a final backslash, as in the next row, carries it over.
    QTest::newRow("ordinary string ends with its line") << script << QStringLiteral("s = 'a") << script;
    QTest::newRow("string continued by a backslash")
        << script << QStringLiteral("s = 'a\\") << HtmlState{Mode::RawStringSq, RawElement::Script};
    // The backtick opens a string in scripts only.
    QTest::newRow("no template string in a style")
        << text << QStringLiteral("<style>a`b") << HtmlState{Mode::RawText, RawElement::Style};
    QTest::newRow("script closed") << text << QStringLiteral("<script>x = 1;</SCRIPT>") << text;
    // The slash before > means no contents follow, so the scan returns to text instead of waiting
    // for an end tag.
    QTest::newRow("self-closed script") << text << QStringLiteral("<script src=\"a.js\"/>") << text;
    // The element's own end tag wins over an open string or comment, unlike the </div> inside a
    // string in the colour rows.
    QTest::newRow("end tag ends a string and the script")
        << HtmlState{Mode::RawStringDq, RawElement::Script} << QStringLiteral("a</script>") << text;
    QTest::newRow("end tag ends a block comment and the style")
        << HtmlState{Mode::RawBlockComment, RawElement::Style} << QStringLiteral("a</style>b") << text;
}

void TestHtmlScanner::exitStates()
{
    QFETCH(HtmlState, entry);
    QFETCH(QString, line);
    QFETCH(HtmlState, exit);
    // With no span list the scanner is asked for the state alone.
    QCOMPARE(ScanHtmlLine(line, entry, nullptr), exit);
}

void TestHtmlScanner::packRoundTrip_data()
{
    // Every state the scanner has.
    QTest::addColumn<HtmlState>("state");
    // 16 modes, 3 elements and 2 flag values give 96 rows, so a field that overlaps another when
    // packed shows up in some row.
    for (size_t mode = 0; mode < kModeNames.size(); ++mode)
        for (size_t raw = 0; raw < kRawNames.size(); ++raw)
            for (const bool closing : {false, true}) {
                const HtmlState state{Mode(mode), RawElement(raw), closing};
                QTest::newRow(Describe(state).constData()) << state;
            }
}

void TestHtmlScanner::packRoundTrip()
{
    QFETCH(HtmlState, state);
    const quint32 packed = state.Pack();
    QCOMPARE(HtmlState::Unpack(packed), state);
    // A line's data holds it in a byte's worth of bits, and zeroed data is
    // plain text.
    QVERIFY2(packed <= 0xFF, qPrintable(QString::number(packed)));
    // Checked in both directions: the default state packs to 0, and no other state does.
    QCOMPARE(packed == 0, state == HtmlState{});
}

// No application object is created, as the tests need no event loop or window.
QTEST_APPLESS_MAIN(TestHtmlScanner)
#include "tst_html_scanner.moc"
