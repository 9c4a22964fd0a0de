// The find dialog and its searches: direction, case, regular expressions,
// the advance from one press to the next, wrapping around with its status
// message, 次を検索 and 前を検索, the hit scrolled to the middle of the view,
// and the find state shared with the replace dialog.
#include "editor_fixture.h"
#include "search/find.h"
#include "search/find_dialog.h"
#include "search/replace_dialog.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A selection start is zero or more, so a negative number cannot be mistaken for a hit at the
// beginning of the document.
constexpr int kNotFound = -1;

// Opens the dialog by its command and returns null if the command cannot be triggered, so callers
// verify the pointer before using it. The pointer is good for one opening: the editor's form12
// becomes null when the dialog goes away, and a reopened dialog has to be fetched again.
FindDialog* OpenFind(EditorFixture& f)
{
    if (!f.Trigger("検索"))
        return nullptr;
    return f.editor().form12.data();
}

// The next control that the Tab key reaches.
QWidget* NextTabStop(QWidget* widget)
{
    // The focus chain is a ring, so the walk ends at the widget itself when no other one takes the
    // Tab key. A disabled control still counts as a stop.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

QString NotFound(const QString& text) { return QStringLiteral("文字列 \"%1\" が見つかりません。").arg(text); }

// A document of many CR LF lines, the given text beginning after position 40,000.
QString LongDocumentEndingWith(const QString& tail)
{
    return QStringLiteral("<p>line of text</p>\r\n").repeated(2000) + tail;  // 21 * 2000 = 42,000
}

}  // namespace

// The searches are tested through the dialog's own controls and through the commands, and judged
// by what the editor then shows: the selection, the status bar, the messages and the shared find
// state. Each test function builds a fixture of its own, so no search text or option passes from
// one to the next. A slot whose name ends in _data fills the table for the slot of the same name
// without it, which Qt then runs once for each row.
class TestFind : public QObject {
    Q_OBJECT
private slots:
    void presses_data();
    void presses();
    void invalidPattern_data();
    void invalidPattern();
    void findAgain_data();
    void findAgain();
    void findAgainWithoutText_data();
    void findAgainWithoutText();
    void hitIsScrolledToTheMiddle();
    void wrapIsKept();
    void editingOrMovingRestartsAtTheCaret();
    void proposalAndCancel();
    void closeBoxKeepsTheOldText();
    void dialogControls();
};

namespace {

// A search: the document and the caret, the options, what is searched, and the
// selection start after each press of Find Next.
struct PressRow {
    // The order of the fields matters twice: the rows name them in this order, as designated
    // initializers require, and presses() unpacks them by position.
    QString document{};
    int caret = 0;
    bool upwards = false;
    bool matchCase = false;
    bool regex = false;
    // The dialog starts with wrapping on, so a row that leaves this false has the test click the
    // option off.
    bool wrap = false;
    QString what{};
    // The selection start after each press; kNotFound: the message, and the
    // selection stays as it was.
    QList<int> presses{};
    // The selection length after each press that finds; empty: what's length.
    QList<int> lengths{};
    // The presses (counted from 0) that went on from the other end.
    QList<int> wrapped{};
};

}  // namespace

void TestFind::presses_data()
{
    QTest::addColumn<PressRow>("row");

    // The caret is at 0, where the first abc begins, and the second press moves on to 3. Two
    // failures in a row show that a failed press neither moves the selection nor makes the next
    // one start over.
    QTest::newRow("downwards, then next, then no wrap-around")
        << PressRow{.document = "abcabc", .what = "abc", .presses = {0, 3, kNotFound, kNotFound}};
    QTest::newRow("downwards from the caret finds what begins there")
        << PressRow{.document = "xxabc", .caret = 2, .what = "abc", .presses = {2, kNotFound}};
    // A plain text is looked for again from one character after the last start, not from its end,
    // so the aa at 1 is found although it shares a character with the one at 0.
    QTest::newRow("downwards finds overlapping occurrences")
        << PressRow{.document = "aaa", .matchCase = true, .what = "aa", .presses = {0, 1, kNotFound}};
    // The match at 4 ends exactly at the caret and still counts; going upwards is a matter of
    // where a match starts.
    QTest::newRow("upwards from the end, then next, then no wrap-around")
        << PressRow{.document = "abc abc",
                    .caret = 7,
                    .upwards = true,
                    .what = "abc",
                    .presses = {4, 0, kNotFound}};
    QTest::newRow("upwards from the very beginning")
        << PressRow{.document = "abc", .upwards = true, .what = "abc", .presses = {kNotFound}};
    // The only a starts at 1, directly before the caret at 2, and is passed over. With wrapping
    // off the press then ends in the message.
    QTest::newRow("upwards skips the character right before the caret")
        << PressRow{.document = "xa", .caret = 2, .upwards = true, .what = "a", .presses = {kNotFound}};
    QTest::newRow("case off: ABC found in xabc")
        << PressRow{.document = "xabc", .what = "ABC", .presses = {1}};
    QTest::newRow("case on: ABC not in xabc")
        << PressRow{.document = "xabc", .matchCase = true, .what = "ABC", .presses = {kNotFound}};
    QTest::newRow("case on finds the exact spelling")
        << PressRow{.document = "abc ABC", .matchCase = true, .what = "ABC", .presses = {4, kNotFound}};
    // Full case mapping would turn each ß into SS and shift every position after it.
    QTest::newRow("case off: ß and full-width letters before the match")
        << PressRow{.document = "ßßß ｆｕｌｌ straße abc", .what = "ABC", .presses = {16}};
    QTest::newRow("case off upwards: ß before the match")
        << PressRow{.document = "ßß abc ß", .caret = 8, .upwards = true, .what = "ABC", .presses = {3}};
    QTest::newRow("case off: full-width letters match their capitals")
        << PressRow{.document = "ß ａｂｃ", .what = "ＡＢＣ", .presses = {2}};
    // Each of these letters takes two UTF-16 units, so the selection that starts at 1 is four
    // units long.
    QTest::newRow("case off: letters outside the basic plane")
        << PressRow{.document = "x\U00010428\U00010429", .what = "\U00010400\U00010401", .presses = {1}};
    // The capital of ı is I, so ık and IK agree once both are in capitals.
    QTest::newRow("case off: the dotless i is a capital I")
        << PressRow{.document = "xık", .what = "IK", .presses = {1, kNotFound}};
    QTest::newRow("after line breaks positions count CR LF as two")
        << PressRow{.document = "a\r\nb\r\nabc", .what = "abc", .presses = {6}};
    QTest::newRow("in an LF document positions count LF as one")
        << PressRow{.document = "a\nb\nabc\nabc", .what = "abc", .presses = {4, 8, kNotFound}};
    QTest::newRow("in an LF document a text across a break")
        << PressRow{.document = "ab\ncd\nab\ncd", .what = "b\nc", .presses = {1, 7, kNotFound}};
    QTest::newRow("in an LF document upwards")
        << PressRow{.document = "ab\ncd\nab\ncd", .caret = 11, .upwards = true, .what = "b\nc", .presses = {7, 1, kNotFound}};
    QTest::newRow("a match beyond 40,000 downwards")
        << PressRow{.document = LongDocumentEndingWith("<b>TARGET</b>\r\n"),
                    .what = "target",
                    .presses = {42003, kNotFound}};
    QTest::newRow("a match beyond 40,000 upwards, case on")
        << PressRow{.document = LongDocumentEndingWith("<b>TARGET</b>\r\n"),
                    .caret = 42015,
                    .upwards = true,
                    .matchCase = true,
                    .what = "TARGET",
                    .presses = {42003, kNotFound}};

    // Wrapping around.
    QTest::newRow("wrap: downwards goes on from the start") << PressRow{
        .document = "abc abc", .caret = 2, .wrap = true, .what = "abc", .presses = {4, 0, 4}, .wrapped = {1}};
    // The first press takes the match at 0 though it reaches past the caret at 2. The second has
    // nothing above 0, goes on from the end and finds 4, and only that press reports the wrap.
    QTest::newRow("wrap: upwards goes on from the end") << PressRow{.document = "abc abc",
                                                                    .caret = 2,
                                                                    .upwards = true,
                                                                    .wrap = true,
                                                                    .what = "abc",
                                                                    .presses = {0, 4, 0},
                                                                    .wrapped = {1}};
    // The second press comes back to the selection it started from, which is a hit with a wrap
    // message and not a failure.
    QTest::newRow("wrap: the only occurrence is found again")
        << PressRow{.document = "xabcx", .wrap = true, .what = "abc", .presses = {1, 1}, .wrapped = {1}};
    QTest::newRow("wrap: nothing anywhere still says so")
        << PressRow{.document = "abc", .caret = 1, .wrap = true, .what = "zz", .presses = {kNotFound}};
    QTest::newRow("wrap: a pattern goes on from the start") << PressRow{.document = "a1 b2",
                                                                        .caret = 4,
                                                                        .regex = true,
                                                                        .wrap = true,
                                                                        .what = "[0-9]",
                                                                        .presses = {4, 1},
                                                                        .lengths = {1, 1},
                                                                        .wrapped = {1}};

    // Regular expressions.
    QTest::newRow("regex: a class and a repeat, one match after the other") << PressRow{.document = "a1 b22 c333",
                                                                                        .regex = true,
                                                                                        .what = "\\d+",
                                                                                        .presses = {1, 4, 8, kNotFound},
                                                                                        .lengths = {1, 2, 3}};
    // Above the 333 at 8 the next hit is the 22 at 4 with both digits, not the single 2 at 5,
    // which a search for the nearest start would give.
    QTest::newRow("regex: upwards finds whole matches, not their ends") << PressRow{.document = "a1 b22 c333",
                                                                                    .caret = 11,
                                                                                    .upwards = true,
                                                                                    .regex = true,
                                                                                    .what = "\\d+",
                                                                                    .presses = {8, 4, 1, kNotFound},
                                                                                    .lengths = {3, 2, 1}};
    // The back reference makes each end tag fit its start tag. The second match begins at 8, right
    // where the first one ends, so the advance must not skip a character after a match.
    QTest::newRow("regex: groups and alternatives") << PressRow{.document = "<b>x</b><i>y</i>",
                                                                .regex = true,
                                                                .what = "<(b|i)>[^<]*</\\1>",
                                                                .presses = {0, 8, kNotFound},
                                                                .lengths = {8, 8}};
    QTest::newRow("regex: case off") << PressRow{
        .document = "xABC", .regex = true, .what = "a.c", .presses = {1}, .lengths = {3}};
    QTest::newRow("regex: case on") << PressRow{
        .document = "xABC", .matchCase = true, .regex = true, .what = "a.c", .presses = {kNotFound}};
    QTest::newRow("regex: a dot is not a line break")
        << PressRow{.document = "a\r\nb", .regex = true, .what = "a.b", .presses = {kNotFound}};
    // The $ has to match before the CR, so that the selection is 2 long and leaves the break out.
    // The first two lines count 4 each, which puts the last ab at 8.
    QTest::newRow("regex: ^ and $ at every line, CR LF") << PressRow{
        .document = "ab\r\ncd\r\nab", .regex = true, .what = "^ab$", .presses = {0, 8, kNotFound}, .lengths = {2, 2}};
    QTest::newRow("regex: ^ and $ at every line, LF") << PressRow{
        .document = "ab\ncd\nab", .regex = true, .what = "^ab$", .presses = {0, 6, kNotFound}, .lengths = {2, 2}};
    // The pattern sees one character for the break, but the selection covers b, CR, LF, c and d,
    // which makes 5. Positions and lengths have to be turned back into those of the document.
    QTest::newRow("regex: \\n is a CR LF break, selected whole") << PressRow{
        .document = "ab\r\ncd\r\n", .regex = true, .what = "b\\ncd", .presses = {1, kNotFound}, .lengths = {5}};
    QTest::newRow("regex: \\n is an LF break")
        << PressRow{.document = "ab\ncd\n", .regex = true, .what = "b\\ncd", .presses = {1, kNotFound}, .lengths = {4}};
    QTest::newRow("regex: \\r is never there, even in CR LF")
        << PressRow{.document = "ab\r\ncd", .regex = true, .what = "b\\r\\n", .presses = {kNotFound}};
    // The hit is empty, between the two breaks at 3. The next press has to move past it, or an
    // empty match would be found at the same place again and again.
    QTest::newRow("regex: an empty line")
        << PressRow{.document = "a\r\n\r\nb", .regex = true, .what = "^$", .presses = {3, kNotFound}, .lengths = {0}};
    QTest::newRow("regex: positions after CR LF lines, upwards") << PressRow{.document = "x1\r\nx2\r\nx3",
                                                                             .caret = 10,
                                                                             .upwards = true,
                                                                             .regex = true,
                                                                             .what = "x\\d$",
                                                                             .presses = {8, 4, 0, kNotFound},
                                                                             .lengths = {2, 2, 2}};
    QTest::newRow("regex: Japanese letters and a kana range") << PressRow{.document = "漢字ひらがなカタカナ",
                                                                          .regex = true,
                                                                          .what = "[ぁ-ん]+",
                                                                          .presses = {2, kNotFound},
                                                                          .lengths = {4}};
    // The \w+ first takes all five characters and then gives back the last two, until \d can take
    // the ２. Four characters are selected and 号 stays out.
    QTest::newRow("regex: \\w and \\d take Japanese letters and full-width digits") << PressRow{
        .document = "<p>日本語２号</p>", .regex = true, .what = "\\w+\\d", .presses = {3, kNotFound}, .lengths = {4}};
    // 𠮷 takes two UTF-16 units and the letter matched by the dot one more, so the length is 3. The
    // dot starts behind the whole letter, not in its middle.
    QTest::newRow("regex: letters outside the basic plane")
        << PressRow{.document = "a𠮷野家", .regex = true, .what = "𠮷.", .presses = {1}, .lengths = {3}};
    QTest::newRow("regex: far in a long document, upwards")
        << PressRow{.document = "TARGET 1\r\n" + LongDocumentEndingWith("end"),
                    .caret = 42010,
                    .upwards = true,
                    .matchCase = true,
                    .regex = true,
                    .what = "^TARGET \\d$",
                    .presses = {0, kNotFound},
                    .lengths = {8}};
}

// Runs one row in a fresh editor: sets the document and the options, then presses the search
// button once for each expected result while the dialog stays open. The presses depend on one
// another, since each goes on from where the last one left the selection.
void TestFind::presses()
{
    QFETCH(PressRow, row);
    const auto& [document, caret, upwards, matchCase, regex, wrap, what, presses, lengths, wrapped] = row;

    EditorFixture f;
    f.Start();
    f.SetDocument(document, caret);
    // Cleared here so that the check at the end shows whether a search marked the document as
    // changed.
    f.state().Modified = 0;
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Text1().setText(what);
    // The dialog starts with downwards, case off and pattern off. A click is made just where the
    // row differs, since clicking a check box again would turn it back.
    if (upwards)
        dialog->Option1(0).click();
    if (matchCase)
        dialog->Check1().click();
    if (regex)
        dialog->Check2().click();
    QVERIFY(dialog->Check3().isChecked());  // wrap is on at start
    if (!wrap)
        dialog->Check3().click();
    QCOMPARE(f.state().FindDirection, upwards ? 0 : 1);
    QCOMPARE(f.state().FindMatchCase, matchCase ? 1 : 0);
    QCOMPARE(f.state().FindRegex, regex);
    QCOMPARE(f.state().FindWrap, wrap);

    QStatusBar* status = f.form1().statusBar();
    // What the selection should be. A failed press leaves both values as they are, so with abcabc
    // the presses after the second still expect start 3 and length 3.
    qsizetype selStart = caret;
    qsizetype selLength = 0;
    for (int i = 0; i < presses.size(); ++i) {
        const int expected = presses[i];
        // The answer has to be waiting before the click, because the message comes up and is
        // answered while the click is being handled.
        if (expected == kNotFound)
            f.platform.AnswerMessage(MessageAnswer::Ok);
        const int messagesBefore = f.platform.messages.size();
        // Without this the wrap message of an earlier press could still stand there and pass for
        // one of this press.
        status->clearMessage();
        dialog->Command1().click();
        QCOMPARE(status->currentMessage(), wrapped.contains(i) ? (upwards ? QStringLiteral("末尾から検索しました")
                                                                          : QStringLiteral("先頭から検索しました"))
                                                               : QString());
        if (expected == kNotFound) {
            QCOMPARE(f.platform.messages.size(), messagesBefore + 1);
            const auto& message = f.platform.messages.last();
            QCOMPARE(message.text, NotFound(what));
            QCOMPARE(message.title, QStringLiteral("HTMLエディターぽむろ"));
            QCOMPARE(message.buttons, MessageButtons::Ok);
            QCOMPARE(message.icon, MessageIcon::None);
        } else {
            QCOMPARE(f.platform.messages.size(), messagesBefore);
            selStart = expected;
            // The list is read by the number of the press, so a row with lengths needs its hits
            // before its failures, as in {0, 8, kNotFound} with {2, 2}.
            selLength = lengths.isEmpty() ? what.size() : lengths[i];
        }
        QCOMPARE(f.text1().SelStart(), selStart);
        QCOMPARE(f.text1().SelLength(), selLength);
        // A pattern is not the text it finds, so this is for plain text. Both sides are put in
        // capitals because a search with case off may select another spelling, as abc for ABC.
        if (expected != kNotFound && !regex)
            QCOMPARE(f.text1().SelText().toUpper(), what.toUpper());
        // The stored start follows the selection after a failure too, and a reset of 0 lets the
        // next press go on from there instead of beginning at the caret again.
        QCOMPARE(f.state().FindStart, selStart);
        QCOMPARE(f.state().FindReset, 0);
        QVERIFY(dialog->isVisible());
    }
    QVERIFY(f.platform.AllAnswered());
    QCOMPARE(f.text1().Text(), document);
    QCOMPARE(f.state().Modified, 0);
}

void TestFind::invalidPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");
    // The head is followed by the place, counted from 1, or by the words for the end of the
    // pattern, and then by the reason. In abc) the bracket at index 3 is reported as character 4.
    const QString head = QStringLiteral("正規表現が正しくありません");
    QTest::newRow("an open group") << "(abc" << head + "（パターンの末尾）: 閉じかっこ「)」がありません";
    QTest::newRow("a close without open")
        << "abc)" << head + "（4 文字目）: 「)」に対応する開きかっこ「(」がありません";
    QTest::newRow("nothing to repeat")
        << "*a" << head + "（1 文字目）: 繰り返しの記号（* + ? {}）の前に繰り返せるものがありません";
    QTest::newRow("an open class") << "[あ-ん" << head + "（パターンの末尾）: 文字クラスを閉じる「]」がありません";
    QTest::newRow("a group that is not there") << "(a)\\2" << head + "（5 文字目）: 存在しないグループを参照しています";
    QTest::newRow("a fault without Japanese words keeps Qt's")
        << "\\k" << head + "（パターンの末尾）: \\k is not followed by a braced, angle-bracketed, or quoted name";
}

// A pattern that does not compile says why and where, and searches nothing,
// from the dialog and from 次を検索 alike.
void TestFind::invalidPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, message);

    EditorFixture f;
    f.Start();
    // The document holds the first four patterns as plain text, so a search that fell back to
    // plain text would find something. For abc) the hit would also start at 1, and the length of 2
    // tells the difference.
    f.SetDocument("(abc) *a [あ-ん", 1, 2);
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Check2().click();
    dialog->Text1().setText(pattern);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages.last().text, message);
    QCOMPARE(f.platform.messages.last().title, QStringLiteral("HTMLエディターぽむろ"));
    QCOMPARE(f.platform.messages.last().icon, MessageIcon::Warning);
    QCOMPARE(f.text1().SelStart(), 1);
    QCOMPARE(f.text1().SelLength(), 2);
    QVERIFY(dialog->isVisible());

    // Cancel keeps the text and the options, so 次を検索 has the same faulty pattern to work with and
    // brings the message a second time.
    dialog->Command2().click();
    f.platform.AnswerMessage(MessageAnswer::Ok);
    QVERIFY(f.Trigger("次を検索"));
    QCOMPARE(f.platform.messages.size(), 2);
    QCOMPARE(f.platform.messages.last().text, message);
    QCOMPARE(f.text1().SelStart(), 1);
    QCOMPARE(f.text1().SelLength(), 2);
    QVERIFY(f.platform.AllAnswered());
}

void TestFind::findAgain_data()
{
    QTest::addColumn<bool>("regex");
    QTest::newRow("text") << false;
    QTest::newRow("pattern") << true;
}

// 次を検索 and 前を検索 search the last text with the last options (case,
// pattern, wrap), each in its own direction whatever the dialog's is, without
// opening it.
void TestFind::findAgain()
{
    QFETCH(bool, regex);

    EditorFixture f;
    f.Start();
    // "Ab" at 0 and 8 (the lower-case ones do not count), each after a CR LF.
    f.SetDocument("Ab ab\r\n\r\nAb ab\r\n");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    // A[b] does not occur in the document as plain text, so it is found only if the pattern option
    // is kept as well.
    dialog->Text1().setText(regex ? "A[b]" : "Ab");
    // With case on the ab at 3 is passed over; otherwise it would be the second hit.
    dialog->Check1().click();
    if (regex)
        dialog->Check2().click();
    dialog->Option1(0).click();  // upwards: the commands go their own ways
    dialog->Command2().click();
    QVERIFY(!f.editor().form12);

    QStatusBar* status = f.form1().statusBar();
    // The first line takes 5 characters and the two breaks 4, so the second Ab starts at 9. From
    // there 次を検索 wraps to 0 and 前を検索 wraps back to 9; the last row turns round without a wrap.
    const struct {
        const char* item;
        int selStart;
        bool wrapped;
    } presses[] = {
        {"次を検索", 0, false}, {"次を検索", 9, false}, {"次を検索", 0, true},
        {"前を検索", 9, true},  {"前を検索", 0, false}, {"次を検索", 9, false},
    };
    for (const auto& press : presses) {
        status->clearMessage();
        QVERIFY(f.Trigger(QString::fromUtf8(press.item)));
        QVERIFY2(!f.editor().form12, press.item);
        QCOMPARE(f.text1().SelStart(), press.selStart);
        QCOMPARE(f.text1().SelText(), QStringLiteral("Ab"));
        const QString wrap = QString::fromUtf8(press.item) == QStringLiteral("次を検索") ? "先頭から検索しました"
                                                                                         : "末尾から検索しました";
        QCOMPARE(status->currentMessage(), press.wrapped ? wrap : QString());
    }
    QCOMPARE(f.state().FindDirection, 0);
    QVERIFY(f.platform.messages.isEmpty());

    // The keys reach the commands from the text area.
    f.form1().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form1()));
    f.text1().SetFocus();
    // The loop ended at 9, the last hit, so Ctrl+G wraps to 0 and with Shift it wraps back to 9.
    QTest::keyClick(&f.text1(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(f.text1().SelStart(), 0);
    QTest::keyClick(&f.text1(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.text1().SelStart(), 9);

    // Wrap off: at the end the message, and the selection stays.
    dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Check3().click();
    dialog->Command2().click();
    f.platform.AnswerMessage(MessageAnswer::Ok);
    QVERIFY(f.Trigger("次を検索"));
    QCOMPARE(f.platform.messages.last().text, NotFound(f.state().FindText));
    QCOMPARE(f.text1().SelStart(), 9);
    QCOMPARE(f.text1().SelLength(), 2);
}

void TestFind::findAgainWithoutText_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("次を検索") << "次を検索";
    QTest::newRow("前を検索") << "前を検索";
}

// With nothing searched yet, either command opens the find dialog (with the
// selection proposed) and searches nothing.
void TestFind::findAgainWithoutText()
{
    QFETCH(QString, item);

    EditorFixture f;
    f.Start();
    f.SetDocument("abc abc", 4, 3);
    QVERIFY(f.Trigger(item));
    FindDialog* dialog = f.editor().form12.data();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Text1().text(), QStringLiteral("abc"));
    QCOMPARE(f.text1().SelStart(), 4);
    QVERIFY(f.platform.messages.isEmpty());
}

// The hit found far below stands in the middle of the view; one that is in
// view already does not move the view.
void TestFind::hitIsScrolledToTheMiddle()
{
    EditorFixture f;
    f.Start();
    QString document;
    for (int i = 0; i < 3000; ++i)
        document += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    f.SetDocument(document);
    TextArea& text1 = f.text1();
    const int lineHeight = text1.fontMetrics().height();
    QVERIFY(text1.viewport()->height() > 10 * lineHeight);

    for (const QString& what : {QStringLiteral("line 2000<"), QStringLiteral("line 600<")}) {
        FindDialog* dialog = OpenFind(f);
        QVERIFY(dialog);
        dialog->Text1().setText(what);
        dialog->Option1(what.contains(u'6') ? 0 : 1).click();
        dialog->Command1().click();
        QCOMPARE(text1.SelText(), what);
        const int middle = text1.viewport()->height() / 2;
        QVERIFY2(qAbs(text1.cursorRect().center().y() - middle) <= lineHeight,
                 qPrintable(QStringLiteral("%1: caret at %2, middle %3")
                                .arg(what)
                                .arg(text1.cursorRect().center().y())
                                .arg(middle)));
        dialog->Command2().click();
    }

    // A few lines further down, still in view: the view stays.
    const int scroll = text1.verticalScrollBar()->value();
    f.state().FindText = QStringLiteral("line 603<");
    f.state().FindDirection = 1;
    QVERIFY(f.Trigger("次を検索"));
    QCOMPARE(text1.SelText(), QStringLiteral("line 603<"));
    QCOMPARE(text1.verticalScrollBar()->value(), scroll);
}

// The wrap option is kept in the settings as [find] Wrap and read at start.
void TestFind::wrapIsKept()
{
    {
        // This editor lives in a block of its own, so that it is gone before the second one
        // starts.
        EditorFixture f;
        f.Start();
        QVERIFY(f.state().FindWrap);
        FindDialog* dialog = OpenFind(f);
        QVERIFY(dialog);
        dialog->Check3().click();
        // Written at the click itself, without waiting for a search or for the dialog to close.
        QCOMPARE(f.platform.settings.value("find/Wrap"), QStringLiteral("0"));
        dialog->Check3().click();
        QCOMPARE(f.platform.settings.value("find/Wrap"), QStringLiteral("1"));
        dialog->Check3().click();
    }
    EditorFixture f;
    // The setting has to be in place before Start, which reads it into the find state.
    f.platform.settings.insert("find/Wrap", "0");
    f.Start();
    QVERIFY(!f.state().FindWrap);
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    QVERIFY(!dialog->Check3().isChecked());
}

void TestFind::editingOrMovingRestartsAtTheCaret()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abcabcabc");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Text1().setText("abc");
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 0);

    // Editing the text to find: the next press starts at the selection again.
    QTest::keyClick(&dialog->Text1(), Qt::Key_Backspace);
    // The text is the same as before, yet the edit itself counts: FindReset becomes -1 and the
    // next press finds 0 again instead of 3.
    QTest::keyClicks(&dialog->Text1(), "c");
    QCOMPARE(f.state().FindReset, -1);
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 0);
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 3);

    // The caret moved elsewhere: the search starts there, without advancing.
    f.text1().SetSelection(6, 0);
    // An advance by one from the caret would miss the abc at 6, the last one in the document.
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 6);
    QCOMPARE(f.text1().SelLength(), 3);

    // A change of the document between presses is searched as it now stands.
    f.text1().SetSelText("xyz");
    // The new text replaced the abc at 6. The caret goes back to 0 so that a search downwards can
    // reach it.
    f.text1().SetSelection(0, 0);
    dialog->Text1().setText("xyz");
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 6);

    // A line break inside the text to find is found on the document's CR LF.
    f.SetDocument("ab\r\ncd\r\nab\r\ncd", 0, 0);
    dialog->Text1().setText("b\r\nc");
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 1);
    QCOMPARE(f.text1().SelText(), QStringLiteral("b\r\nc"));
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 9);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestFind::proposalAndCancel()
{
    EditorFixture f;
    f.Start();
    // Nothing selected and nothing searched yet: an empty box, nothing to press.
    f.SetDocument("one two\r\nthree");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QString());
    QVERIFY(!dialog->Command1().isEnabled());
    QVERIFY(dialog->Option1(1).isChecked());  // downwards at start
    QVERIFY(!dialog->Check1().isChecked());

    // Typed text, case and direction are kept by Cancel.
    QTest::keyClicks(&dialog->Text1(), "two");
    QVERIFY(dialog->Command1().isEnabled());
    dialog->Check1().click();
    dialog->Option1(0).click();
    // The spy has to exist before Cancel, since the signal is sent during the click and the dialog
    // is not to be used after it.
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->Command2().click();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!f.editor().form12);
    QCOMPARE(f.state().FindText, QStringLiteral("two"));
    QCOMPARE(f.text1().SelLength(), 0);

    // Reopened anew with nothing selected: the kept text and options.
    dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("two"));
    QVERIFY(dialog->Command1().isEnabled());
    QVERIFY(dialog->Check1().isChecked());
    QVERIFY(dialog->Option1(0).isChecked());
    // Opening sets the reset, so the first press starts at the caret and not behind an earlier
    // hit.
    QCOMPARE(f.state().FindReset, -1);
    dialog->Command2().click();

    // The replace dialog proposes it too.
    QVERIFY(f.Trigger("置換"));
    auto* replace = f.editor().form9.data();
    QVERIFY(replace);
    QCOMPARE(replace->Text1().text(), QStringLiteral("two"));
    replace->Command2().click();

    // A selection is proposed instead of the last text, line break included.
    f.text1().SetSelection(6, 5);
    dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("o\r\nth"));
    // Upwards was kept from before. Downwards, a first press starts at the selection and so finds
    // the proposed text where it stands.
    dialog->Option1(1).click();
    dialog->Command1().click();
    QCOMPARE(f.text1().SelStart(), 6);
    QCOMPARE(f.text1().SelText(), QStringLiteral("o\r\nth"));
    QCOMPARE(f.state().FindText, QStringLiteral("o\r\nth"));
}

void TestFind::closeBoxKeepsTheOldText()
{
    EditorFixture f;
    f.Start();
    f.state().FindText = "old";
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    dialog->Text1().setText("new");
    dialog->Option1(0).click();
    // Closing by the window's box keeps the old text, where Cancel would store the new one.
    QVERIFY(dialog->close());
    // The dialog may go away only once further events are handled, so the test waits for form12 to
    // become null.
    QTRY_VERIFY(!f.editor().form12);
    QCOMPARE(f.state().FindText, QStringLiteral("old"));
    // The direction took effect at the click.
    QCOMPARE(f.state().FindDirection, 0);
}

void TestFind::dialogControls()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abc");
    FindDialog* dialog = OpenFind(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("Form12"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("検索"));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QStringLiteral("検索する文字列"));
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->buddy(), &dialog->Text1());
    QCOMPARE(dialog->Check1().text(), QStringLiteral("大文字と小文字を区別する"));
    QCOMPARE(dialog->Check2().text(), QStringLiteral("正規表現(&X)"));
    QCOMPARE(dialog->Check3().text(), QStringLiteral("折り返して検索(&W)"));
    QVERIFY(!dialog->Check2().isChecked());
    QVERIFY(dialog->Check3().isChecked());
    QCOMPARE(dialog->findChild<QGroupBox*>("Frame1")->title(), QStringLiteral("検索方法"));
    QCOMPARE(dialog->Option1(0).text(), QStringLiteral("上方向(&D)"));
    QCOMPARE(dialog->Option1(1).text(), QStringLiteral("下方向(&U)"));
    QCOMPARE(dialog->Command1().text(), QStringLiteral("検索(&F)"));
    QCOMPARE(dialog->Command2().text(), QStringLiteral("キャンセル"));

    // Tab order.
    const QList<QWidget*> order{&dialog->Text1(),    &dialog->Check1(),   &dialog->Check2(),   &dialog->Check3(),
                                &dialog->Command1(), &dialog->Option1(0), &dialog->Command2(), &dialog->Option1(1)};
    // Eight controls give seven steps. The search button is among them although it is disabled
    // here, with nothing to find yet.
    for (int i = 0; i + 1 < order.size(); ++i)
        QCOMPARE(NextTabStop(order[i]), order[i + 1]);

    // Every control lies inside the dialog.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->objectName()));

    // Neither Enter nor Esc presses a button, even with a text to find.
    dialog->Text1().setText("abc");
    // Both places matter: the text box, where Enter would press a default button, and the search
    // button itself, enabled by the text. A search would have selected the abc of the document.
    for (QWidget* target : {static_cast<QWidget*>(&dialog->Text1()), static_cast<QWidget*>(&dialog->Command1())}) {
        QTest::keyClick(target, Qt::Key_Return);
        // A plain QDialog closes on Esc, so this one has to keep the key from having that effect.
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.text1().SelLength(), 0);
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(!dialog->Command1().isDefault() && !dialog->Command2().isDefault());
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
