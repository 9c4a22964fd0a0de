// The title prompt and the automatic page, compared byte for byte with the
// page the editor is meant to write.
#include "dialogs/auto_page.h"
#include "dialogs/body_color_dialog.h"
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the editor's pointer afresh on each call, so a test gets null once the dialog has gone.
// Callers fetch it again after each opening instead of keeping an old pointer.
BodyColorDialog* Fcolor(EditorFixture& f) { return f.editor().fcolor.data(); }

const QString kConfirm = QStringLiteral("編集中のドキュメントは変更されます\r\nそれでもよろしいですか");

// CR LF goes between the lines only, not after the last. An expected page therefore ends right at
// "</HTML>", and its size is also the caret position after the final insertion.
QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

}  // namespace

// Each test builds its own EditorFixture and queues the answers to the confirmation and the title
// prompt before it triggers the command, because both are asked while the trigger runs. The body
// colour dialog is then left open for the test to click: Command7 writes the rest of the page and
// Command1 gives up. AutoCreating is 1 from the confirmation until Command7 finishes the page, and
// a cancelled dialog leaves it set.
class TestAutoPage : public QObject {
    Q_OBJECT
private slots:
    void generatedPage_data();
    void generatedPage();
    void answeringNoChangesNothing();
    void undoBringsBackTheFormerDocument();
    void cancelledBodyColorsKeepTheAutomaticMode();
    void insertTitle_data();
    void insertTitle();
};

void TestAutoPage::generatedPage_data()
{
    // Null and empty differ in these columns: generatedPage() tests isNull(), so QString() skips a
    // step while "" performs it with empty text.
    QTest::addColumn<QString>("entry");       // menu item, or "key:" and a palette key
    QTest::addColumn<QString>("title");       // null = prompt cancelled
    QTest::addColumn<QString>("picture");     // ticked with this file name; null = not ticked
    QTest::addColumn<QString>("otherAnswer"); // a text field inserted while the dialog is open; null = none
    QTest::addColumn<QString>("expected");

    const QString body = QStringLiteral(
        "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" VLINK=\"#FF0000\">");
    // The empty string gives the blank line between the comment and "</PRE>".
    const QStringList tail{"<PRE>", "<!--以下から本文を書いてください-->", "", "</PRE>", "</BODY>", "</HTML>"};

    QTest::newRow("with a title")
        << "自動作成" << "私のページ" << QString() << QString()
        << Lines(QStringList{"<HTML>", "<HEAD>", "<TITLE>私のページ</TITLE>", "</HEAD>", body, "<CENTER>",
                             "<H1>私のページ</H1>", "</CENTER>", "<HR>"} + tail);
    // Without a title the four lines from "<HEAD>" to "</HEAD>" are left out altogether, but the
    // heading tags are still written with nothing between them.
    QTest::newRow("title cancelled: no head block, empty heading")
        << "key:all" << QString() << QString() << QString()
        << Lines(QStringList{"<HTML>", body, "<CENTER>", "<H1></H1>", "</CENTER>", "<HR>"} + tail);
    // A ticked picture puts BACKGROUND in the place of BGCOLOR; the text and link colours stay as
    // they are.
    QTest::newRow("background picture ticked and chosen")
        << "自動作成" << "T" << "img/bg.gif" << QString()
        << Lines(QStringList{"<HTML>", "<HEAD>", "<TITLE>T</TITLE>", "</HEAD>",
                             "<BODY BACKGROUND=\"img/bg.gif\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" "
                             "VLINK=\"#FF0000\">",
                             "<CENTER>", "<H1>T</H1>", "</CENTER>", "<HR>"} + tail);
    // "" is empty but not null, so the box is ticked. The tick alone decides for BACKGROUND, even
    // when there is no file name to put in it.
    QTest::newRow("background picture ticked, file box empty")
        << "自動作成" << "T" << "" << QString()
        << Lines(QStringList{"<HTML>", "<HEAD>", "<TITLE>T</TITLE>", "</HEAD>",
                             "<BODY BACKGROUND=\"\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#00FF00\" "
                             "VLINK=\"#FF0000\">",
                             "<CENTER>", "<H1>T</H1>", "</CENTER>", "<HR>"} + tail);
    // The field goes in at the caret, which stands where the body tag will come, so both share one
    // line. The heading takes the latest prompt answer, "名前", while the title already written
    // keeps "T".
    QTest::newRow("another answer meanwhile becomes the heading")
        << "自動作成" << "T" << QString() << "名前"
        << Lines(QStringList{"<HTML>", "<HEAD>", "<TITLE>T</TITLE>", "</HEAD>",
                             "<INPUT TYPE=\"text\" NAME=\"名前\">" + body, "<CENTER>", "<H1>名前</H1>", "</CENTER>",
                             "<HR>"} + tail);
}

void TestAutoPage::generatedPage()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, picture);
    QFETCH(QString, otherAnswer);
    QFETCH(QString, expected);

    EditorFixture f;
    f.Start();
    // Selects "former", 6 characters from position 3. A title prompt normally offers the selection
    // as its default, so the empty default checked below shows that the old text went before the
    // prompt came.
    f.SetDocument("<P>former document</P>", 3, 6);
    f.platform.AnswerMessage(MessageAnswer::Yes);
    if (title.isNull())
        f.platform.CancelInput();
    else
        f.platform.AnswerInput(title);
    // "key:" is 4 characters long, so mid(4) leaves the palette key: "key:all" clicks "all". Any
    // other entry is taken as a menu item.
    if (entry.startsWith(u"key:"))
        QVERIFY(f.ClickPalette(entry.mid(4)));
    else
        QVERIFY(f.Trigger(entry));

    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, kConfirm);
    QCOMPARE(f.platform.messages[0].title, QStringLiteral("自動作成"));
    QCOMPARE(f.platform.messages[0].buttons, MessageButtons::YesNo);
    QCOMPARE(f.platform.messages[0].icon, MessageIcon::Question);
    // Has to be counted before the text field below is inserted, since that raises a prompt of its
    // own.
    QCOMPARE(f.platform.prompts.size(), 1);
    QCOMPARE(f.platform.prompts[0].title, QStringLiteral("タイトル"));
    QCOMPARE(f.platform.prompts[0].prompt, QStringLiteral("タイトル名を入力してください"));
    QCOMPARE(f.platform.prompts[0].defaultText, QString());  // the document was emptied first
    QCOMPARE(f.state().AutoCreating, 1);
    BodyColorDialog* d = Fcolor(f);
    QVERIFY(d && d->isVisible());
    QVERIFY(!PaletteVisible(f.editor()));  // hidden until the dialog closes

    if (!otherAnswer.isNull()) {
        // Must happen before Command7 is clicked, because the body tag and heading are only
        // written then.
        f.platform.AnswerInput(otherAnswer);
        QVERIFY(f.Trigger("一行入力フィールド"));
    }
    if (!picture.isNull()) {
        d->Check1->click();
        d->Text6->setText(picture);
    }
    d->Command7->click();

    QCOMPARE(f.text1().Text(), expected);
    QCOMPARE(f.text1().SelStart(), expected.size());
    QCOMPARE(f.state().AutoCreating, 0);
    // Polls with the event loop running, so the dialog need not be gone the moment click()
    // returns.
    QTRY_VERIFY(!f.editor().fcolor);
    QVERIFY(PaletteVisible(f.editor()));
    QCOMPARE(f.state().Modified, 1);
}

void TestAutoPage::answeringNoChangesNothing()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("keep me", 2, 3);
    // Hidden beforehand so that the check at the end can tell an untouched palette from one that
    // was hidden and shown again.
    HidePalette(f.editor());
    f.platform.AnswerMessage(MessageAnswer::No);
    QVERIFY(f.Trigger("自動作成"));
    QCOMPARE(f.text1().Text(), QStringLiteral("keep me"));
    QCOMPARE(f.text1().SelStart(), 2);
    QCOMPARE(f.text1().SelLength(), 3);
    QCOMPARE(f.state().AutoCreating, 0);
    QVERIFY(!PaletteVisible(f.editor()));  // not touched: still hidden
    QVERIFY(f.platform.prompts.isEmpty());
    QVERIFY(!f.editor().fcolor);
}

void TestAutoPage::undoBringsBackTheFormerDocument()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("former\r\ndocument");
    f.platform.AnswerMessage(MessageAnswer::Yes);
    f.platform.AnswerInput("T");
    QVERIFY(f.Trigger("自動作成"));
    Fcolor(f)->Command7->click();
    QVERIFY(f.text1().Text().endsWith(u"</HTML>"));

    // The page was written in a few steps; undoing them all gives back the
    // former document, which the replacement must not have thrown away.
    int steps = 0;
    // The cap of 10 ends the loop should Undo never run out; the step count checked afterwards
    // would then fail.
    while (f.text1().CanUndo() && steps < 10) {
        QVERIFY(f.Trigger("元に戻す"));
        ++steps;
    }
    QCOMPARE(f.text1().Text(), QStringLiteral("former\r\ndocument"));
    QCOMPARE(steps, 3);  // the start of the page, the head block, the rest

    // Confirming and then cancelling the rest: one Undo is enough.
    f.SetDocument("other");
    f.platform.AnswerMessage(MessageAnswer::Yes);
    f.platform.CancelInput();
    QVERIFY(f.ClickPalette("all"));
    Fcolor(f)->Command1->click();
    // With the title cancelled there is no head block, and Command1 adds nothing, so only the
    // first line stands. It replaced "other" in a single undo step; if emptying the document were
    // a step of its own, one Undo would leave it empty.
    QCOMPARE(f.text1().Text(), QStringLiteral("<HTML>\r\n"));
    QVERIFY(f.Trigger("元に戻す"));
    QCOMPARE(f.text1().Text(), QStringLiteral("other"));
}

void TestAutoPage::cancelledBodyColorsKeepTheAutomaticMode()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("");
    f.platform.AnswerMessage(MessageAnswer::Yes);
    f.platform.AnswerInput("A");
    QVERIFY(f.Trigger("自動作成"));
    Fcolor(f)->Command1->click();
    QTRY_VERIFY(!f.editor().fcolor);
    // Cancelling the colours neither removes what was written nor ends the automatic mode, which
    // is why the title prompt below opens the colour dialog again.
    QCOMPARE(f.state().AutoCreating, 1);
    QCOMPARE(f.text1().Text(), QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>A</TITLE>\r\n</HEAD>\r\n"));

    // The next title prompt, however started, works in the automatic mode.
    f.platform.AnswerInput("B");
    QVERIFY(f.ClickPalette("titol"));
    QVERIFY(Fcolor(f));
    QVERIFY(!PaletteVisible(f.editor()));
    Fcolor(f)->Command7->click();
    QCOMPARE(f.state().AutoCreating, 0);
    // The second head block is added after the first, which stays, so the page holds both titles.
    // The heading uses the later answer, "B".
    QVERIFY(f.text1().Text().startsWith(
        u"<HTML>\r\n<HEAD>\r\n<TITLE>A</TITLE>\r\n</HEAD>\r\n<HEAD>\r\n<TITLE>B</TITLE>\r\n</HEAD>\r\n<BODY "));
    QVERIFY(f.text1().Text().contains(u"<H1>B</H1>"));
}

void TestAutoPage::insertTitle_data()
{
    QTest::addColumn<QString>("answer");  // null = cancelled
    QTest::addColumn<int>("toolboxOn");
    QTest::addColumn<QString>("expected");
    // The 4 characters from position 1 are selected, and the tag with its CR LF takes their place
    // between "x" and "y".
    QTest::newRow("selection offered and confirmed") << "見出し文" << 1 << "x<TITLE>見出し文</TITLE>\r\ny";
    QTest::newRow("other title replaces the selection") << "別" << 0 << "x<TITLE>別</TITLE>\r\ny";
    QTest::newRow("cancelled inserts nothing") << QString() << 1 << "x見出し文y";
    QTest::newRow("cancelled, palette switched off") << QString() << 0 << "x見出し文y";
}

void TestAutoPage::insertTitle()
{
    QFETCH(QString, answer);
    QFETCH(int, toolboxOn);
    QFETCH(QString, expected);
    EditorFixture f;
    f.Start();
    f.SetDocument("x見出し文y", 1, 4);
    f.state().ToolboxOn = toolboxOn;
    // A leftover from an earlier prompt: a cancelled prompt must clear it, not leave "earlier"
    // behind.
    f.state().InputText = "earlier";
    // Shown in every row, even with ToolboxOn 0, so that those rows prove the palette ends up
    // hidden when it is switched off.
    ShowPalette(f.editor());
    if (answer.isNull())
        f.platform.CancelInput();
    else
        f.platform.AnswerInput(answer);
    QVERIFY(f.Trigger("タイトル"));
    QCOMPARE(f.platform.prompts[0].defaultText, QStringLiteral("見出し文"));
    QCOMPARE(f.text1().Text(), expected);
    QCOMPARE(f.state().InputText, answer.isNull() ? QString("") : answer);
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn == 1);
    // Outside the automatic mode a title is only inserted; the colour dialog does not follow.
    QVERIFY(!f.editor().fcolor);
}

QTEST_MAIN(TestAutoPage)
#include "tst_auto_page.moc"
