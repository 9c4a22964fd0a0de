// The replace dialog: replacing every occurrence as one undoable step, with
// a text or a regular expression and its groups, replacing one occurrence
// after another (置換して次へ), the result message, the dialog staying open,
// and the palette while it is open.
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "search/replace_dialog.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QCheckBox>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Opens the dialog through its menu action, as a user would. Returns null when the action could
// not be triggered, so callers check the pointer before using it. The dialog belongs to the
// editor, which clears form9 after a close: a pointer kept from before a close must not be used
// again. Called while the dialog is open, it gives the same dialog.
ReplaceDialog* OpenReplace(EditorFixture& f)
{
    if (!f.Trigger("置換"))
        return nullptr;
    return f.editor().form9.data();
}

// The next control that the Tab key reaches.
QWidget* NextTabStop(QWidget* widget)
{
    // The focus chain is a ring that also holds widgets Tab passes over, such as labels. The loop
    // therefore tests each focus policy, and it ends at the starting widget when nothing else
    // takes Tab.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace

// Qt Test runs the private slots in this order, and a slot with a _data partner once per row. Each
// run builds its own EditorFixture, so no text, option or queued answer carries over from one to
// the next.
class TestReplace : public QObject {
    Q_OBJECT
private slots:
    void replaceAll_data();
    void replaceAll();
    void replaceAllWithPattern_data();
    void replaceAllWithPattern();
    void replaceNext_data();
    void replaceNext();
    void invalidPatternChangesNothing();
    void undoBringsTheViewBack();
    void emptySearchTextDoesNothing();
    void emptyDocumentIsMarkedModified();
    void proposalAndReopening();
    void paletteFollowsTheSwitch_data();
    void paletteFollowsTheSwitch();
    void dialogControls();
};

void TestReplace::replaceAll_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    // The number the result message must report. It also decides whether there is anything to
    // undo.
    QTest::addColumn<int>("count");

    QTest::newRow("every occurrence") << "a-a-a" << "a" << "b" << "b-b-b" << 3;
    QTest::newRow("case matters") << "a-a-a" << "A" << "b" << "a-a-a" << 0;
    // The scan goes on behind the inserted text. Searching "aa" again for "a" would never end;
    // here two hits give "aaXaa".
    QTest::newRow("replacement containing the search text") << "aXa" << "a" << "aa" << "aaXaa" << 2;
    QTest::newRow("an empty replacement deletes") << "<B>x</B><B>y</B>" << "<B>" << "" << "x</B>y</B>" << 2;
    QTest::newRow("line breaks as CR LF") << "a\r\nb\r\nc" << "\r\n" << "<BR>\r\n" << "a<BR>\r\nb<BR>\r\nc" << 2;
    // Only the occurrences change: the breaks between them stay as they were
    // written, and a break the replacement brings takes the style.
    QTest::newRow("mixed document: breaks outside the occurrences stay")
        << "a\r\nb\nab\r\n" << "b" << "x" << "a\r\nx\nax\r\n" << 2;
    // The break inside "y\nz" is written as CR LF, this document's style, while the lone LF after
    // the first "b" is outside the occurrence and stays LF.
    QTest::newRow("mixed document: a replacement's break takes the style")
        << "a\r\nb\nab\r\n" << "b" << "y\nz" << "a\r\ny\r\nz\nay\r\nz\r\n" << 2;
    QTest::newRow("LF document keeps LF") << "a\nb\nab\n" << "b" << "x" << "a\nx\nax\n" << 2;
    QTest::newRow("Japanese text") << "ぽむろの文書、ぽむろ" << "ぽむろ" << "編集" << "編集の文書、編集" << 2;
}

void TestReplace::replaceAll()
{
    QFETCH(QString, document);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, count);

    EditorFixture f;
    f.Start();
    // The caret starts at 2, so finding it at 0 afterwards shows that the replacement moved it.
    f.SetDocument(document, 2, 0);
    // Reset after SetDocument, so that a 1 seen later can only come from the replacement.
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QVERIFY(!PaletteVisible(f.editor()));
    dialog->Text1().setText(find);
    dialog->Text2().setText(replacement);

    // The answer must be queued before the click: click() runs the whole replacement, message
    // included, before it returns.
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QCOMPARE(f.text1().Text(), result);
    QCOMPARE(f.platform.messages.size(), 1);
    const auto& message = f.platform.messages.last();
    QCOMPARE(message.text, QStringLiteral("%1個の項目を置換しました。").arg(count));
    QCOMPARE(message.title, QStringLiteral("置換結果"));
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QCOMPARE(message.icon, MessageIcon::None);
    // The text was set anew, even when nothing was replaced.
    QCOMPARE(f.text1().SelStart(), 0);
    QCOMPARE(f.text1().SelLength(), 0);
    // Set with a count of 0 too, as in the "case matters" row, where the text itself is unchanged.
    QCOMPARE(f.state().Modified, 1);
    // The dialog stays open with both texts; the palette is back.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Text1().text(), find);
    QCOMPARE(dialog->Text2().text(), replacement);
    QVERIFY(PaletteVisible(f.editor()));

    // One step that Undo takes back whole (nothing to take back when
    // nothing was replaced).
    QCOMPARE(f.form1().MenuAction("元に戻す")->isEnabled(), count > 0);
    // With a count of 0 no undo step exists and the menu item is disabled, so triggering it would
    // not work. The text equals the document either way.
    if (count > 0)
        QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), document);

    // Each press works on the text as it stands at that moment.
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QCOMPARE(f.text1().Text(), result);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    // The second press searches the result of the first, so its count comes from the result and
    // not from the count column. In the row "aXa" the text is by then "aaXaa", and 4 is reported.
    dialog->Command1().click();
    QCOMPARE(f.platform.messages.last().text,
             QStringLiteral("%1個の項目を置換しました。").arg(result.count(find)));
    // Checks that each queued answer was used, so every press that was expected to show a message
    // did show one.
    QVERIFY(f.platform.AllAnswered());
}

void TestReplace::replaceAllWithPattern_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    // Backslashes are doubled for C++ only. The user would type (\w)(\d) and \2\1, which turns
    // "a1" into "1a".
    QTest::newRow("groups change places") << "a1 b2"
                                          << "(\\w)(\\d)"
                                          << "\\2\\1"
                                          << "1a 2b" << 2;
    QTest::newRow("the whole match, a backslash, other escapes kept") << "ab"
                                                                      << "b"
                                                                      << "<\\0\\\\\\q>"
                                                                      << "a<b\\\\q>" << 1;
    // The optional group matches nothing in "ac", so \1 inserts an empty text and not the
    // characters \1.
    QTest::newRow("a group that took no part is empty") << "ac"
                                                        << "a(b)?c"
                                                        << "[\\1]"
                                                        << "[]" << 1;
    QTest::newRow("case matters") << "Ab ab"
                                  << "ab"
                                  << "x"
                                  << "Ab x" << 1;
    QTest::newRow("no match") << "abc"
                              << "\\d"
                              << "x"
                              << "abc" << 0;
    // An empty match counts as an occurrence: ^ matches at the start of both lines, and the
    // replacement is inserted there without removing anything.
    QTest::newRow("line starts, CR LF") << "a\r\nb"
                                        << "^"
                                        << "> "
                                        << "> a\r\n> b" << 2;
    QTest::newRow("line ends, LF") << "a\nb"
                                   << "$"
                                   << ";"
                                   << "a;\nb;" << 2;
    // In a pattern \n stands for the whole CR LF pair. If it matched the LF alone, a CR would be
    // left before each blank.
    QTest::newRow("\\n joins CR LF lines") << "a\r\nb\r\nc"
                                           << "\\n"
                                           << " "
                                           << "a b c" << 2;
    // The document has no break to take a style from, and CR LF is used.
    QTest::newRow("\\n in the replacement is a break in the style, CR LF") << "a,b"
                                                                           << ","
                                                                           << "\\n"
                                                                           << "a\r\nb" << 1;
    QTest::newRow("\\n in the replacement is a break in the style, LF") << "x\ny,z"
                                                                        << ","
                                                                        << "\\n"
                                                                        << "x\ny\nz" << 1;
    // The text a group captured is put back with its break as written: "a\r\nb" returns unchanged
    // inside the new tags.
    QTest::newRow("a group across a break keeps it") << "<p>a\r\nb</p>"
                                                     << "<p>(a\\nb)</p>"
                                                     << "<div>\\1</div>"
                                                     << "<div>a\r\nb</div>" << 1;
    // $ matches before a CR LF and before a lone LF alike, and neither break is part of the match,
    // so both survive.
    QTest::newRow("mixed document: breaks outside the matches stay") << "a\r\nb\nab\r\n"
                                                                     << "b$"
                                                                     << "x"
                                                                     << "a\r\nx\nax\r\n"
                                                                     << 2;
    // \d also matches full-width digits, and the group puts them back full-width.
    QTest::newRow("Japanese text and full-width digits") << "ぽむろ１、ぽむろ２"
                                                         << "ぽむろ(\\d)"
                                                         << "pomuro\\1"
                                                         << "pomuro１、pomuro２" << 2;
}

// With 正規表現 ticked, 一括置換 replaces every match of the pattern as one
// step that Undo takes back whole.
void TestReplace::replaceAllWithPattern()
{
    QFETCH(QString, document);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, count);

    EditorFixture f;
    f.Start();
    // The caret is placed at 1, neither at the start nor where the replacement leaves it, so that
    // its return on undo can be seen.
    f.SetDocument(document, 1, 0);
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    // The tick box writes straight to the find state, which is why FindRegex is already set before
    // a button is pressed.
    dialog->Check1().click();
    QVERIFY(f.state().FindRegex);
    dialog->Text1().setText(pattern);
    dialog->Text2().setText(replacement);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QCOMPARE(f.text1().Text(), result);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages.last().text, QStringLiteral("%1個の項目を置換しました。").arg(count));
    QCOMPARE(f.text1().SelStart(), 0);
    QCOMPARE(f.state().Modified, 1);
    QVERIFY(PaletteVisible(f.editor()));
    // When nothing matched, no step was recorded: the text was still set anew, and the caret stays
    // at 0 instead of going back to 1.
    if (count > 0)
        QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), document);
    // One undo was enough for all the matches. Had each match been a step of its own, more would
    // be left here.
    QVERIFY(!f.text1().CanUndo());
    // Undo puts the caret back where it was.
    QCOMPARE(f.text1().SelStart(), count > 0 ? 1 : 0);
}

namespace {

// The state after one press of 置換して次へ: the text and the selection;
// notFound: the not-found message was shown.
struct Step {
    // The rows fill these fields by position, so their order matters: {"a-b", 0, 1, false, true}
    // means found after wrapping.
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool notFound = false;
    // The search went on from the start of the document, which the status bar reports.
    bool wrapped = false;
};

// The rows name their fields, and C++ requires those names in the order of declaration, so a new
// field must go where the rows can follow it. A field left out keeps its default: caret at 0,
// plain text, no wrapping.
struct ReplaceNextRow {
    QString document{};
    int selStart = 0;
    int selLength = 0;
    bool regex = false;
    bool wrap = false;
    QString find{};
    QString replacement{};
    QList<Step> steps{};
};

}  // namespace

void TestReplace::replaceNext_data()
{
    QTest::addColumn<ReplaceNextRow>("row");

    // The second press turns the "a" at 0 into "bb" and finds the next one at 3. After the last
    // replacement the caret stands behind it, at 8, and the message appears.
    QTest::newRow("the first press finds, each next one replaces and finds")
        << ReplaceNextRow{.document = "a-a-a",
                          .find = "a",
                          .replacement = "bb",
                          .steps = {{"a-a-a", 0, 1}, {"bb-a-a", 3, 1}, {"bb-bb-a", 6, 1}, {"bb-bb-bb", 8, 0, true}}};
    QTest::newRow("a selected occurrence is replaced at once")
        << ReplaceNextRow{.document = "xa xa",
                          .selStart = 1,
                          .selLength = 1,
                          .find = "a",
                          .replacement = "",
                          .steps = {{"x xa", 3, 1}, {"x x", 3, 0, true}}};
    // Only "a" of "ab" is selected, so nothing is replaced. The search takes in the start of the
    // selection; begun behind it, it would miss the "ab" at 0, as wrapping is off.
    QTest::newRow("a selection that is no occurrence is only left")
        << ReplaceNextRow{.document = "ab ab",
                          .selStart = 0,
                          .selLength = 1,
                          .find = "ab",
                          .replacement = "x",
                          .steps = {{"ab ab", 0, 2}, {"x ab", 2, 2}}};
    QTest::newRow("case matters") << ReplaceNextRow{
        .document = "A a", .find = "a", .replacement = "b", .steps = {{"A a", 2, 1}, {"A b", 3, 0, true}}};
    // After "a" has become "aa", the next hit is at 3 and not at 1, inside the new text.
    QTest::newRow("the replacement is not searched again")
        << ReplaceNextRow{.document = "a a",
                          .find = "a",
                          .replacement = "aa",
                          .steps = {{"a a", 0, 1}, {"aa a", 3, 1}, {"aa aa", 5, 0, true}}};
    // With the caret at 2 the last "a" comes first. Replacing it leads round to the "a" at 0, with
    // the status message. The third press leaves only "b-b", so wrapping ends with the not-found
    // message.
    QTest::newRow("wrap: goes on from the start, then nothing is left")
        << ReplaceNextRow{.document = "a-a",
                          .selStart = 2,
                          .wrap = true,
                          .find = "a",
                          .replacement = "b",
                          .steps = {{"a-a", 2, 1}, {"a-b", 0, 1, false, true}, {"b-b", 1, 0, true}}};
    // The first match is 8 characters long and its replacement 18. With the blank after it, the
    // next match starts at 19.
    QTest::newRow("regex: groups") << ReplaceNextRow{
        .document = "<b>x</b> <b>yy</b>",
        .regex = true,
        .find = "<b>(\\w+)</b>",
        .replacement = "<strong>\\1</strong>",
        .steps = {{"<b>x</b> <b>yy</b>", 0, 8},
                  {"<strong>x</strong> <b>yy</b>", 19, 9},
                  {"<strong>x</strong> <strong>yy</strong>", 38, 0, true}}};
    // The matches are empty, so the found occurrence shows as a bare caret, and the next press
    // must still replace it. From caret 1 the line start at 3 is found; inserting "> " moves the
    // following one from 6 to 8.
    QTest::newRow("regex: empty matches at line starts, CR LF")
        << ReplaceNextRow{.document = "x\r\ny\r\nz",
                          .selStart = 1,
                          .regex = true,
                          .find = "^",
                          .replacement = "> ",
                          .steps = {{"x\r\ny\r\nz", 3, 0}, {"x\r\n> y\r\nz", 8, 0}, {"x\r\n> y\r\n> z", 10, 0, true}}};
    QTest::newRow("regex: line ends in an LF document")
        << ReplaceNextRow{.document = "a1\nb2\n",
                          .regex = true,
                          .find = "(\\w)(\\d)$",
                          .replacement = "\\2\\1",
                          .steps = {{"a1\nb2\n", 0, 2}, {"1a\nb2\n", 3, 2}, {"1a\n2b\n", 5, 0, true}}};
    // Wrapping is on, yet the last press finds nothing: once the two parts have changed places,
    // the pattern no longer matches them.
    QTest::newRow("regex: Japanese text") << ReplaceNextRow{
        .document = "山田太郎、鈴木花子",
        .regex = true,
        .wrap = true,
        .find = "(山田|鈴木)(太郎|花子)",
        .replacement = "\\2\\1",
        .steps = {{"山田太郎、鈴木花子", 0, 4}, {"太郎山田、鈴木花子", 5, 4}, {"太郎山田、花子鈴木", 9, 0, true}}};
}

// Each press of 置換して次へ replaces the selected occurrence (one Undo step
// each) and selects the next; the search text becomes the one 次を検索 uses.
void TestReplace::replaceNext()
{
    QFETCH(ReplaceNextRow, row);

    EditorFixture f;
    f.Start();
    f.SetDocument(row.document, row.selStart, row.selLength);
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Check2().isChecked(), true);  // wrap is on at start
    // The boxes are clicked and a click toggles, so these lines depend on the starting state:
    // regex off and wrap on.
    if (row.regex)
        dialog->Check1().click();
    if (!row.wrap)
        dialog->Check2().click();
    dialog->Text1().setText(row.find);
    dialog->Text2().setText(row.replacement);

    QStatusBar* status = f.form1().statusBar();
    int replaced = 0;
    QString before = row.document;
    for (const Step& step : row.steps) {
        // An answer is queued only for the press that must show the message; AllAnswered() after
        // the loop then confirms that it was used.
        if (step.notFound)
            f.platform.AnswerMessage(MessageAnswer::Ok);
        const int messages = f.platform.messages.size();
        // Cleared so that a wrap message from an earlier press is not taken for one from this
        // press.
        status->clearMessage();
        dialog->Command3().click();
        QCOMPARE(f.text1().Text(), step.text);
        QCOMPARE(f.text1().SelStart(), step.selStart);
        QCOMPARE(f.text1().SelLength(), step.selLength);
        QCOMPARE(f.platform.messages.size(), messages + (step.notFound ? 1 : 0));
        // The message quotes the search text as typed, also when it is a pattern.
        if (step.notFound)
            QCOMPARE(f.platform.messages.last().text, QStringLiteral("文字列 \"%1\" が見つかりません。").arg(row.find));
        QCOMPARE(status->currentMessage(), step.wrapped ? QStringLiteral("先頭から検索しました") : QString());
        // A press that only finds leaves the text alone and adds no undo step, so only presses
        // that changed the text are counted.
        if (step.text != before)
            ++replaced;
        before = step.text;
    }
    QVERIFY(f.platform.AllAnswered());
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.state().FindText, row.find);

    // As many undos as replacements must give back the original exactly, with none left over. For
    // "a-a-a" that is three undos after four presses.
    for (int i = 0; i < replaced; ++i)
        QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), row.document);
    QVERIFY(!f.text1().CanUndo());
}

// A pattern that does not compile is reported by either button and changes
// nothing.
void TestReplace::invalidPatternChangesNothing()
{
    EditorFixture f;
    f.Start();
    // The document holds a literal "(" and it is selected. If the broken pattern were taken as
    // plain text, both buttons would find it and change the document.
    f.SetDocument("a(b", 1, 1);
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    dialog->Check1().click();
    dialog->Text1().setText("(");
    dialog->Text2().setText("x");
    // Both buttons can share the checks because the first leaves text and selection untouched for
    // the second.
    for (QPushButton* button : {&dialog->Command1(), &dialog->Command3()}) {
        f.platform.AnswerMessage(MessageAnswer::Ok);
        button->click();
        QCOMPARE(f.platform.messages.last().text,
                 QStringLiteral("正規表現が正しくありません（パターンの末尾）: 閉じかっこ「)」がありません"));
        QCOMPARE(f.platform.messages.last().icon, MessageIcon::Warning);
        QCOMPARE(f.text1().Text(), QStringLiteral("a(b"));
        QCOMPARE(f.text1().SelStart(), 1);
        QCOMPARE(f.text1().SelLength(), 1);
    }
    QCOMPARE(f.platform.messages.size(), 2);
    QCOMPARE(f.state().Modified, 0);
    QVERIFY(!f.text1().CanUndo());
}

// Undoing a replace-all puts the caret and the view back where they were,
// not at the end of the document.
void TestReplace::undoBringsTheViewBack()
{
    EditorFixture f;
    f.Start();
    QString document;
    // Enough lines that the document does not fit the view; the check on the scroll bar's maximum
    // makes sure of it.
    for (int i = 0; i < 2000; ++i)
        document += QStringLiteral("<P>line %1 abc\r\n").arg(i);
    f.SetDocument(document);
    TextArea& text1 = f.text1();
    QScrollBar* scroll = text1.verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum() / 3);
    const int view = scroll->value();
    const qsizetype caret = document.indexOf(QStringLiteral("line 700 "));
    text1.SetSelStart(caret);
    // Moving the caret can scroll the view, so the scroll position is set again after it. Caret
    // and view are thus independent values that undo must both restore.
    scroll->setValue(view);

    ReplaceDialog* dialog = OpenReplace(f);
    // "abc" and "xyz" have the same length, so the offsets in the text do not shift in this first
    // round.
    dialog->Text1().setText("abc");
    dialog->Text2().setText("xyz");
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(text1.Text(), document);
    QCOMPARE(text1.SelStart(), caret);
    QCOMPARE(scroll->value(), view);

    // The same with a pattern whose replacements differ in length.
    dialog->Check1().click();
    // Each "line N abc" shrinks to N, so every later offset moves. The caret is right again only
    // if undo restores its old place.
    dialog->Text1().setText("line (\\d+) abc");
    dialog->Text2().setText("\\1");
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    // Makes sure the replacement took place; otherwise the checks after the undo would pass
    // without proving anything.
    QVERIFY(text1.Text().startsWith(QStringLiteral("<P>0\r\n<P>1\r\n")));
    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(text1.Text(), document);
    QCOMPARE(text1.SelStart(), caret);
    QCOMPARE(scroll->value(), view);
}

void TestReplace::emptySearchTextDoesNothing()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abc", 1, 0);
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    dialog->Text2().setText("x");
    // No answer is queued, since an empty search text shows no message. Unlike a search with 0
    // hits, it leaves the caret, Modified and the hidden palette alone.
    dialog->Command1().click();
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    QCOMPARE(f.text1().SelStart(), 1);
    QCOMPARE(f.state().Modified, 0);
    QVERIFY(!f.text1().CanUndo());
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(!PaletteVisible(f.editor()));
    QVERIFY(dialog->isVisible());
}

// Nothing to find and nothing changes in the widget, yet the text counts as
// set anew: a later Exit must ask.
void TestReplace::emptyDocumentIsMarkedModified()
{
    EditorFixture f;
    f.Start();
    f.SetDocument(QString());
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    dialog->Text1().setText("a");
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QCOMPARE(f.platform.messages.last().text, QStringLiteral("0個の項目を置換しました。"));
    QCOMPARE(f.text1().Text(), QString());
    QCOMPARE(f.state().Modified, 1);
}

void TestReplace::proposalAndReopening()
{
    EditorFixture f;
    f.Start();
    f.state().FindText = "last";
    // Selects "ab", which must win over the "last" in the find state as the proposed search text.
    f.SetDocument("xaby", 1, 2);
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("ab"));
    QCOMPARE(dialog->Text2().text(), QString());
    QCOMPARE(dialog->focusWidget(), &dialog->Text1());

    // Opening again while open: the same window, a new search text, the
    // replacement kept, the palette hidden again.
    dialog->Text2().setText("kept");
    // With nothing selected, the next opening falls back to the find state's "last".
    f.text1().SetSelection(0, 0);
    // Shown by hand, so that the check below proves the second opening hides it again.
    ShowPalette(f.editor());
    QCOMPARE(OpenReplace(f), dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("last"));
    QCOMPARE(dialog->Text2().text(), QStringLiteral("kept"));
    QVERIFY(!PaletteVisible(f.editor()));
    // Its own search text never becomes the find state's.
    dialog->Text1().setText("typed");
    // Typing alone does not touch the find state; pressing 置換して次へ does store the text there, as
    // replaceNext checks.
    QCOMPARE(f.state().FindText, QStringLiteral("last"));

    // Closed, it starts anew.
    dialog->Command2().click();
    // form9 is cleared only after the event loop has run, so this waits; opening again too early
    // could still give the old dialog.
    QTRY_VERIFY(!f.editor().form9);
    dialog = OpenReplace(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("last"));
    QCOMPARE(dialog->Text2().text(), QString());
}

void TestReplace::paletteFollowsTheSwitch_data()
{
    QTest::addColumn<bool>("toolboxOn");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("switched on, Cancel") << true << false;
    QTest::newRow("switched on, close box") << true << true;
    QTest::newRow("switched off, Cancel") << false << false;
    QTest::newRow("switched off, close box") << false << true;
}

void TestReplace::paletteFollowsTheSwitch()
{
    QFETCH(bool, toolboxOn);
    QFETCH(bool, closeBox);

    EditorFixture f;
    f.Start();
    // The switch is on at the start, so triggering the menu item once turns it off.
    if (!toolboxOn)
        QVERIFY(f.Trigger("ツールボックス"));
    f.SetDocument("aaa");
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QVERIFY(!PaletteVisible(f.editor()));
    dialog->Text1().setText("a");
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);

    // The replacement has just brought the palette back. Hiding it again makes the close below the
    // only thing that can show it.
    HidePalette(f.editor());
    if (closeBox)
        QVERIFY(dialog->close());
    else
        dialog->Command2().click();
    QTRY_VERIFY(!f.editor().form9);
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);
    // Hiding and showing the palette around the dialog must leave the user's own setting as it
    // was.
    QCOMPARE(f.state().ToolboxOn, toolboxOn ? 1 : 0);
}

void TestReplace::dialogControls()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("abc");
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("Form9"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("置換"));
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), QStringLiteral("検索する文字"));
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->buddy(), &dialog->Text1());
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), QStringLiteral("置換後の文字"));
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->buddy(), &dialog->Text2());
    QCOMPARE(dialog->Command1().text(), QStringLiteral("一括置換"));
    QCOMPARE(dialog->Command2().text(), QStringLiteral("キャンセル"));
    QCOMPARE(dialog->Command3().text(), QStringLiteral("置換して次へ(&N)"));
    QCOMPARE(dialog->Check1().text(), QStringLiteral("正規表現(&X)"));
    QCOMPARE(dialog->Check2().text(), QStringLiteral("折り返して検索(&W)"));
    QVERIFY(dialog->Command1().isEnabled() && dialog->Command2().isEnabled());

    const QList<QWidget*> order{&dialog->Text1(),    &dialog->Text2(),    &dialog->Check1(),  &dialog->Check2(),
                                &dialog->Command3(), &dialog->Command1(), &dialog->Command2()};
    // Compares each control with its successor, so one misplaced control fails at that place. The
    // way back from the last control to the first is not checked.
    for (int i = 0; i + 1 < order.size(); ++i)
        QCOMPARE(NextTabStop(order[i]), order[i + 1]);
    // A child's geometry is relative to its parent, so it can be compared with the dialog's own
    // rect. A control that is cut off fails with its name.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->objectName()));

    // Neither Enter nor Esc presses a button.
    dialog->Text1().setText("b");
    // By default a QDialog closes on Escape and lets Enter press a default button. "b" occurs in
    // the document, so a replacement started by Enter would show in the text.
    QTest::keyClick(&dialog->Text1(), Qt::Key_Return);
    QTest::keyClick(&dialog->Text1(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    QVERIFY(f.platform.messages.isEmpty());

    // The main window stays usable while the dialog is open.
    f.text1().SetFocus();
    QTest::keyClicks(&f.text1(), "z");
    QCOMPARE(f.text1().Text(), QStringLiteral("zabc"));

    // The options are the find dialog's, both ways.
    dialog->Check1().click();
    dialog->Check2().click();
    QVERIFY(f.state().FindRegex);
    QVERIFY(!f.state().FindWrap);
    // Written to the state directly, without the box: an open dialog must follow a change made
    // elsewhere.
    f.state().FindRegex = false;
    QVERIFY(!dialog->Check1().isChecked());
}

// Supplies main() with an application object. The .moc include below is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestReplace)
#include "tst_replace.moc"
