// The replace dialog: replacing every occurrence as one undoable step, the
// result message, the dialog staying open, and the palette while it is open.
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "search/replace_dialog.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The pointer comes from the editor's form9, which empties after the dialog closes, so a test must
// not use it past a close and has to open the dialog anew. A null result means that the menu item
// could not be triggered.
ReplaceDialog* OpenReplace(EditorFixture& f)
{
    if (!f.Trigger("置換"))
        return nullptr;
    return f.editor().form9.data();
}

// The next control that the Tab key reaches.
QWidget* NextTabStop(QWidget* widget)
{
    // Qt's focus chain is a ring that also holds widgets which Tab skips, such as labels. The walk
    // steps over those and stops when it is back at its start, so a widget with no other tab stop
    // gets itself as the answer instead of an endless loop.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace

class TestReplace : public QObject {
    Q_OBJECT
private slots:
    void replaceAll_data();
    void replaceAll();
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
    QTest::addColumn<int>("count");

    // The counts are occurrences in the original document: a-a-a holds three, and all three go in
    // one press.
    QTest::newRow("every occurrence") << "a-a-a" << "a" << "b" << "b-b-b" << 3;
    QTest::newRow("case matters") << "a-a-a" << "A" << "b" << "a-a-a" << 0;
    // Inserted text is not searched again. Each of the two original letters becomes aa and the
    // count stays 2; a search that restarted inside its own replacement would never end.
    QTest::newRow("replacement containing the search text") << "aXa" << "a" << "aa" << "aaXaa" << 2;
    // The closing tags survive because </B> does not contain the search text <B>.
    QTest::newRow("an empty replacement deletes") << "<B>x</B><B>y</B>" << "<B>" << "" << "x</B>y</B>" << 2;
    QTest::newRow("line breaks as CR LF") << "a\r\nb\r\nc" << "\r\n" << "<BR>\r\n" << "a<BR>\r\nb<BR>\r\nc" << 2;
    // Only the occurrences change: the breaks between them stay as they were
    // written, and a break the replacement brings takes the style.
    QTest::newRow("mixed document: breaks outside the occurrences stay")
        << "a\r\nb\nab\r\n" << "b" << "x" << "a\r\nx\nax\r\n" << 2;
    // Both kinds of break meet here: each y\nz goes in as y\r\nz, while the lone \n that followed
    // the first b stays a lone \n.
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
    // The caret starts at 2 and the flag at 0, so the later checks for caret 0 and Modified 1 show
    // what the command did and not what was there before.
    f.SetDocument(document, 2, 0);
    f.state().Modified = 0;
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QVERIFY(!PaletteVisible(f.editor()));
    dialog->Text1().setText(find);
    dialog->Text2().setText(replacement);

    // The answer is queued before the click because the result message is asked for while the
    // click is still being handled.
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
    QCOMPARE(f.state().Modified, 1);
    // The dialog stays open with both texts; the palette is back.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Text1().text(), find);
    QCOMPARE(dialog->Text2().text(), replacement);
    QVERIFY(PaletteVisible(f.editor()));

    // One step that Undo takes back whole (nothing to take back when
    // nothing was replaced).
    QCOMPARE(f.form1().MenuAction("元に戻す")->isEnabled(), count > 0);
    if (count > 0)
        QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), document);

    // Each press works on the text as it stands at that moment.
    f.platform.AnswerMessage(MessageAnswer::Ok);
    // Undo has put the original document back, so this second press must give the same result as
    // the first.
    dialog->Command1().click();
    QCOMPARE(f.text1().Text(), result);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    // The third press searches the result of the second. For aXa that text is aaXaa, so the
    // message must say 4, not 2. QString::count also counts overlapping matches (aa in aaa gives
    // 2), so a new row should not use a search text that can overlap itself in the result.
    QCOMPARE(f.platform.messages.last().text,
             QStringLiteral("%1個の項目を置換しました。").arg(result.count(find)));
    // Three answers were queued for three presses; one left over would mean that a press showed no
    // message.
    QVERIFY(f.platform.AllAnswered());
}

// Undoing a replace-all puts the caret and the view back where they were,
// not at the end of the document.
void TestReplace::undoBringsTheViewBack()
{
    EditorFixture f;
    f.Start();
    QString document;
    // The document must be much taller than the window, or there would be no scroll position to
    // restore.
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
    // Moving the caret can scroll the view to it, so the saved position is set once more. Caret
    // and view are then two separate values that undo has to restore.
    scroll->setValue(view);

    ReplaceDialog* dialog = OpenReplace(f);
    dialog->Text1().setText("abc");
    dialog->Text2().setText("xyz");
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    // The replacement itself moves the caret to 0, as replaceAll checks, so the old caret can only
    // be back if undo restores it.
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
    // Text1 is left alone: with no selection and no earlier search text, the dialog proposes an
    // empty string.
    dialog->Text2().setText("x");
    dialog->Command1().click();
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    QCOMPARE(f.text1().SelStart(), 1);
    QCOMPARE(f.state().Modified, 0);
    QVERIFY(!f.text1().CanUndo());
    QVERIFY(f.platform.messages.isEmpty());
    // A press that replaces brings the palette back. This one stops before that, so the palette
    // stays hidden as it was when the dialog opened.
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
    // An earlier search text and a selection are both present, to show which wins: the selected ab
    // is proposed first, and last is used only once the selection is gone.
    f.state().FindText = "last";
    f.SetDocument("xaby", 1, 2);
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("ab"));
    QCOMPARE(dialog->Text2().text(), QString());
    QCOMPARE(dialog->focusWidget(), &dialog->Text1());

    // Opening again while open: the same window, a new search text, the
    // replacement kept, the palette hidden again.
    dialog->Text2().setText("kept");
    f.text1().SetSelection(0, 0);
    // The palette is shown by hand so that the second opening has something to hide.
    ShowPalette(f.editor());
    QCOMPARE(OpenReplace(f), dialog);
    QCOMPARE(dialog->Text1().text(), QStringLiteral("last"));
    QCOMPARE(dialog->Text2().text(), QStringLiteral("kept"));
    QVERIFY(!PaletteVisible(f.editor()));
    // Its own search text never becomes the find state's.
    dialog->Text1().setText("typed");
    QCOMPARE(f.state().FindText, QStringLiteral("last"));

    // Closed, it starts anew.
    dialog->Command2().click();
    // form9 does not have to be empty as soon as the click returns, so the test lets events run
    // until it is. Opening before that could meet the old dialog, with its kept replacement text.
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
    // The menu item is a toggle and the editor starts with the toolbox on, so one trigger switches
    // it off.
    if (!toolboxOn)
        QVERIFY(f.Trigger("ツールボックス"));
    f.SetDocument("aaa");
    ReplaceDialog* dialog = OpenReplace(f);
    QVERIFY(dialog);
    QVERIFY(!PaletteVisible(f.editor()));
    dialog->Text1().setText("a");
    f.platform.AnswerMessage(MessageAnswer::Ok);
    dialog->Command1().click();
    // After a replacement the palette goes back to what the switch says; it is not simply shown.
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);

    // With the switch on, the replacement has already brought the palette back. Hiding it again
    // makes sure that the check after closing sees the work of the close itself.
    HidePalette(f.editor());
    if (closeBox)
        QVERIFY(dialog->close());
    else
        dialog->Command2().click();
    QTRY_VERIFY(!f.editor().form9);
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);
    // Hiding and showing the palette around the dialog must leave the user's setting alone.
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
    QVERIFY(dialog->Command1().isEnabled() && dialog->Command2().isEnabled());

    QCOMPARE(NextTabStop(&dialog->Text1()), &dialog->Text2());
    QCOMPARE(NextTabStop(&dialog->Text2()), &dialog->Command1());
    QCOMPARE(NextTabStop(&dialog->Command1()), &dialog->Command2());
    // A child's geometry is in its parent's coordinates, so it can be compared with the dialog's
    // rect only for direct children.
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->objectName()));

    // Neither Enter nor Esc presses a button.
    dialog->Text1().setText("b");
    // A QDialog normally clicks its default button on Enter and closes on Esc. The search text b
    // occurs in abc, so a replacement started by Enter would show up in the text and as a message.
    QTest::keyClick(&dialog->Text1(), Qt::Key_Return);
    QTest::keyClick(&dialog->Text1(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.text1().Text(), QStringLiteral("abc"));
    QVERIFY(f.platform.messages.isEmpty());

    // The main window stays usable while the dialog is open.
    f.text1().SetFocus();
    // The caret is at the start of the document, so the typed letter lands before abc.
    QTest::keyClicks(&f.text1(), "z");
    QCOMPARE(f.text1().Text(), QStringLiteral("zabc"));
}

QTEST_MAIN(TestReplace)
#include "tst_replace.moc"
