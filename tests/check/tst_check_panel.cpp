// The check as the user meets it: F7 in the HTML menu, the dock
// "チェック結果" and its rows, pages read from disk in their own encodings
// and line ends, rows that follow edits, the View and Settings items.
#include "check/check_panel.h"
#include "check/html_checker.h"
#include "dialogs/body_color_dialog.h"
#include "document/document_codec.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "editor_fixture.h"
#include "shell/main_window.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// The cast result is dereferenced at once, so this may be called only when the fixture has made
// its panel. The tests call it after Start().
CheckPanel& Panel(EditorFixture& f) { return *qobject_cast<CheckPanel*>(f.editor().checkPanel.data()); }

// Runs the menu item and waits for its rows.
void CheckByMenu(EditorFixture& f)
{
    // QVERIFY returns from the function it stands in, so a failure here ends this helper and the
    // calling test goes on with its next statement.
    QVERIFY(f.Trigger(QStringLiteral("文法チェック")));
    // The command must have started the check by the time it returns. Otherwise the wait below
    // would be satisfied at once and the test would read the rows of the check before.
    QVERIFY(Panel(f).Checking());
    // The wait runs the event loop, which lets the result arrive, and ends as soon as the check
    // does. The 20 seconds are only the limit for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!Panel(f).Checking(), 20000);
}

// "KEY line column" of each row, as the panel shows them now.
QStringList Rows(EditorFixture& f)
{
    // The rows keep the panel's order, so comparing the list also checks how the remarks are
    // sorted. Line and column are read at the time of the call, which is how the tests see a row
    // move after an edit.
    QStringList rows;
    CheckPanel& panel = Panel(f);
    for (int i = 0; i < panel.RowCount(); ++i) {
        const CheckPanel::Row& row = panel.RowAt(i);
        rows << QStringLiteral("%1 %2 %3").arg(row.key).arg(row.line).arg(row.column);
    }
    return rows;
}

// Reads through the view's model, so it gives the text the user sees rather than the fields of the
// row. Column 0 is the kind, 1 the place and 2 the message.
QString Shown(EditorFixture& f, int row, int column)
{
    QAbstractItemModel* model = Panel(f).View().model();
    return model->data(model->index(row, column)).toString();
}

const QString kHead = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>日本語のページ</TITLE>\n</HEAD>\n<BODY>\n");
const QString kTail = QStringLiteral("\n</BODY>\n</HTML>\n");

}  // namespace

// Each test builds its own EditorFixture, so settings, text and panel start afresh. The temporary
// folder is the one thing kept in the class.
class CheckPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Replacing the pointer
    // deletes the previous folder with its files, so no row can read a page that another one
    // wrote.
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    // Each page has Japanese text before its fault on line 6, so the column
    // counts characters, not bytes; the file is read in its encoding and
    // line-end style, and the rows point at the document's own lines.
    void pagesFromDisk_data()
    {
        // The columns must be fetched under these names and types. The encoding travels as an int
        // and is cast back to TextEncoding in the test.
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("encoding");  // TextEncoding
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QStringList>("expected");

        const QString doctype = QStringLiteral("MISSING_DOCTYPE 1 1");
        // Columns count from 1. In the first page "<P>" takes columns 1 to 3 and the four Japanese
        // characters 4 to 7, so "<B>" is at 8. Counted in bytes it would be at 12 in Shift_JIS and
        // at 16 in UTF-8, so a byte count cannot pass by chance.
        const struct {
            const char* name;
            QString page;
            QStringList expected;
        } pages[] = {
            {"unclosed element", kHead + QStringLiteral("<P>日本語の<B>太字のまま</P>") + kTail,
             {doctype, QStringLiteral("MISSING_ENDTAG_BEFORE 6 8")}},
            {"stray end tag", kHead + QStringLiteral("<P>日本語の文</I>です</P>") + kTail,
             {doctype, QStringLiteral("DISCARDING_UNEXPECTED 6 9")}},
            {"missing attribute value", kHead + QStringLiteral("<P>日本語<IMG SRC ALT=\"画像\"></P>") + kTail,
             {doctype, QStringLiteral("MISSING_ATTR_VALUE 6 7")}},
            {"unknown attribute", kHead + QStringLiteral("<P>日本語<B FOO=\"1\">太字</B></P>") + kTail,
             {doctype, QStringLiteral("PROPRIETARY_ATTRIBUTE 6 7")}},
            {"misplaced element", kHead + QStringLiteral("<TABLE><TR><TD>日本語</TD></TR><P>段落</P></TABLE>") + kTail,
             {doctype, QStringLiteral("PREVIOUS_LOCATION 6 1"), QStringLiteral("TAG_NOT_ALLOWED_IN 6 29")}},
            {"nothing to report",
             QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n") + kHead
                 + QStringLiteral("<P>日本語の段落</P>") + kTail,
             {}},
            {"HTML5 page",
             QStringLiteral("<!DOCTYPE html>\n") + kHead
                 + QStringLiteral("<nav aria-label=\"メニュー\"><a href=\"/\" aria-current=\"page\">ホーム</a></nav>"
                                  "<p><img src=\"a.jpg\" alt=\"写真\" loading=\"lazy\"><my-widget>部品</my-widget></p>")
                 + kTail,
             {}},
        };
        // Seven pages in two encodings with two line ends give 28 rows. The expected places are
        // the same in all four variants of a page.
        for (const auto& p : pages) {
            // The last one shifts every line down by one.
            for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::Utf8}) {
                for (const char* lineEnd : {"\r\n", "\n"}) {
                    QTest::addRow("%s, %s, %s", p.name, encoding == TextEncoding::Cp932 ? "Shift_JIS" : "UTF-8",
                                  *lineEnd == '\r' ? "CR LF" : "LF")
                        << p.page << int(encoding) << QString::fromLatin1(lineEnd) << p.expected;
                }
            }
        }
    }
    void pagesFromDisk()
    {
        QFETCH(QString, page);
        QFETCH(int, encoding);
        QFETCH(QString, lineEnd);
        QFETCH(QStringList, expected);
        if (page.startsWith(u"<!DOCTYPE")) {
            // Lines of the nothing-to-report page are one further down; none expected anyway.
        }
        // The pages are composed with a bare line feed, so this replacement cannot double a
        // carriage return. For the LF rows it changes nothing.
        page.replace(u'\n', lineEnd);
        // The test writes the bytes itself instead of saving from the editor, so reading the file
        // is tested independently of the save command.
        const EncodedDocument bytes = EncodeDocument(page, TextEncoding(encoding));
        QVERIFY(bytes.Ok());
        const QString path = dir_->filePath(QStringLiteral("page.htm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.bytes);
        // Closing flushes the buffered bytes. The editor opens the same path next and must find
        // the whole page there.
        file.close();

        EditorFixture f;
        f.Start();
        // The answer is set before the command runs, since the command asks for the file while
        // Trigger is still in progress.
        f.platform.AnswerOpenFile(path);
        QVERIFY(f.Trigger(QStringLiteral("開く")));
        // Checked before the rows: text read in the wrong encoding would have other characters and
        // so other columns, and the failure would then seem to lie in the check.
        QCOMPARE(f.state().DocumentEncoding, TextEncoding(encoding));
        CheckByMenu(f);
        // The panel starts hidden with default settings, so this shows that the menu command
        // opened it.
        QVERIFY(!Panel(f).isHidden());
        QCOMPARE(Rows(f), expected);
        // A page without remarks has no last row to activate: the index below would be -1. The
        // status text is what tells a finished check from one that never ran.
        if (expected.isEmpty()) {
            QCOMPARE(Panel(f).StatusText(), QStringLiteral("問題は見つかりませんでした。"));
            return;
        }
        // The row's place is the fault itself.
        const int last = Panel(f).RowCount() - 1;
        // The last row is the planted fault in each of these pages. The rows before it are the
        // doctype remark and, for the misplaced element, the place of the enclosing table.
        Panel(f).Activate(last);
        const QString text = f.text1().Text();
        // Each planted fault is a tag, so the caret must stand right before a "<". A position off
        // by one character, for instance by counting CR LF wrongly, would land on something else.
        const QString fault = text.mid(f.text1().SelStart(), 2);
        QVERIFY2(fault.startsWith(u'<'), qPrintable(fault));
        QCOMPARE(f.form1().focusWidget(), &f.text1());
        // "MISSING_ENDTAG_BEFORE 6 8" splits into key, line and column, and the cell must then
        // read "行 6, 列 8".
        const QStringList place = expected.last().split(u' ');
        QCOMPARE(Shown(f, last, 1), QStringLiteral("行 ") + place[1] + QStringLiteral(", 列 ") + place[2]);
    }

    void rowsShowKindPlaceAndMessage()
    {
        EditorFixture f;
        f.Start();
        f.SetDocument(kHead + QStringLiteral("<P>日本語<FOO>x</FOO></P>") + kTail);
        CheckByMenu(f);
        QCOMPARE(Panel(f).windowTitle(), QStringLiteral("チェック結果"));
        QCOMPARE(f.form1().dockWidgetArea(&Panel(f)), Qt::BottomDockWidgetArea);
        // "<P>日本語" fills columns 1 to 6, so "<FOO>" is at 7 and, after its five characters and the
        // "x", "</FOO>" is at 13. The unknown start tag gives two rows at the same place: an error
        // for the name and a warning that the tag is dropped.
        const QStringList expected{QStringLiteral("MISSING_DOCTYPE 1 1"), QStringLiteral("UNKNOWN_ELEMENT 6 7"),
                                   QStringLiteral("DISCARDING_UNEXPECTED 6 7"),
                                   QStringLiteral("DISCARDING_UNEXPECTED 6 13")};
        QCOMPARE(Rows(f), expected);
        QCOMPARE(Shown(f, 0, 0), QStringLiteral("警告"));
        QCOMPARE(Shown(f, 0, 2), QStringLiteral("<!DOCTYPE> 宣言がありません"));
        QCOMPARE(Shown(f, 1, 0), QStringLiteral("エラー"));
        QCOMPARE(Shown(f, 1, 1), QStringLiteral("行 6, 列 7"));
        // The page has FOO in upper case, while the message names the element in lower case.
        QCOMPARE(Shown(f, 1, 2), QStringLiteral("<foo> は HTML にない要素です"));
        // The counts add up to the four rows: one error for the unknown element and three
        // warnings.
        QCOMPARE(Panel(f).StatusText(), QStringLiteral("エラー 1 件、警告 3 件、情報 0 件"));
    }

    // A check that cannot finish says why in the panel, shows no rows (not
    // even those of the check before) and leaves the text as it was.
    void stoppedCheckSaysWhy_data()
    {
        // The limit column says which limit the test lowers before the second check. An empty
        // string leaves them all as they are.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("message");
        const QString fault = kHead + QStringLiteral("<P>日本語の文</I>です</P>") + kTail;
        // Builds one tag with thirty attributes, a0 to a29. The names differ, so the tag is large
        // without repeating an attribute.
        QString attributes = kHead + QStringLiteral("<P");
        for (int i = 0; i < 30; ++i)
            attributes += QStringLiteral(" a%1=\"日本\"").arg(i);
        attributes += QStringLiteral(">x</P>") + kTail;
        QTest::newRow("time limit") << fault << QStringLiteral("time")
                                    << QStringLiteral("時間がかかりすぎるため、検査を打ち切りました。");
        QTest::newRow("page too large") << fault << QStringLiteral("characters")
                                        << QStringLiteral("大きすぎるため検査できません。");
        QTest::newRow("tag too large") << attributes << QStringLiteral("attributes")
                                       << QStringLiteral("大きすぎるため検査できません。");
        // 100000 open elements exceed the depth the checker accepts by default, so this row needs
        // no lowered limit.
        QTest::newRow("nested too deep, with the checker's own limits")
            << kHead + QStringLiteral("<DIV>").repeated(100000) + QStringLiteral("</DIV>").repeated(100000) + kTail
            << QString() << QStringLiteral("要素の入れ子が深すぎるため検査できません。");
    }
    void stoppedCheckSaysWhy()
    {
        QFETCH(QString, page);
        QFETCH(QString, limit);
        QFETCH(QString, message);
        EditorFixture f;
        f.Start();
        // A first check that succeeds leaves two rows behind. Without them, the later test for no
        // rows would pass even if the stopped check forgot to clear the list.
        f.SetDocument(kHead + QStringLiteral("<P>日本語の<B>太字のまま</P>") + kTail);
        CheckByMenu(f);
        QCOMPARE(Panel(f).RowCount(), 2);

        HtmlChecker& checker = Panel(f).Checker();
        // The current limits are taken and only one is changed, so the others cannot be what stops
        // the check.
        CheckLimits limits = checker.Limits();
        if (limit == u"time") {
            // Held until the limit has passed: slow on any machine.
            checker.SetTimeLimit(std::chrono::milliseconds(1));
            // The wait blocks while the value is still None and returns once another thread has
            // stored a reason and notified. The check therefore cannot finish before the limit of
            // one millisecond, however small the page.
            checker.SetBeforeCheck([](const std::atomic<CheckStop>& stop) { stop.wait(CheckStop::None); });
        } else if (limit == u"characters") {
            // One less than the length of the page, so the page is over the limit by a single
            // character and the boundary itself is tested.
            limits.characters = page.size() - 1;
        } else if (limit == u"attributes") {
            // The tag has thirty attributes, again one more than allowed.
            limits.attributesInATag = 29;
        }
        checker.SetLimits(limits);
        // Selects two characters from position 3. The test compares the same numbers at the end to
        // show that a stopped check leaves the selection alone.
        f.SetDocument(page, 3, 2);
        const QString raw = f.text1().document()->toRawText();
        // CheckByMenu is not used here because it demands a check that is still running after the
        // command. This way a check that is refused at once is accepted too.
        QVERIFY(f.Trigger(QStringLiteral("文法チェック")));
        QTRY_VERIFY_WITH_TIMEOUT(!Panel(f).Checking(), 20000);
        QCOMPARE(Panel(f).StatusText(), message);
        QCOMPARE(Panel(f).RowCount(), 0);
        QCOMPARE(f.text1().document()->toRawText(), raw);
        QCOMPARE(f.text1().SelStart(), qsizetype(3));
        QCOMPARE(f.text1().SelLength(), qsizetype(2));

        // An edit afterwards does not call the message an old result.
        f.text1().SetSelText(QStringLiteral("a"));
        QCOMPARE(Panel(f).StatusText(), message);
    }

    // The page that 自動作成 writes has nothing worse than warnings.
    void automaticPageHasNoErrors()
    {
        EditorFixture f;
        f.Start();
        // Both answers are set first, because the command asks its questions while it runs.
        f.platform.AnswerMessage(MessageAnswer::Yes);
        f.platform.AnswerInput(QStringLiteral("私のページ"));
        QVERIFY(f.Trigger(QStringLiteral("自動作成")));
        // The command leaves a colour dialog behind, which the test has to answer with its button
        // before the page can be examined.
        auto* fcolor = qobject_cast<BodyColorDialog*>(f.editor().fcolor.data());
        QVERIFY(fcolor);
        fcolor->Command7->click();
        QVERIFY(f.text1().Text().startsWith(u"<HTML>\r\n<HEAD>\r\n<TITLE>私のページ"));
        CheckByMenu(f);
        // The loop below would pass on an empty list, so at least one row is required first.
        QVERIFY(Panel(f).RowCount() > 0);
        for (int i = 0; i < Panel(f).RowCount(); ++i)
            QVERIFY2(Panel(f).RowAt(i).level != CheckLevel::Error, qPrintable(Rows(f).join(u"; ")));
        QCOMPARE(Rows(f), QStringList{QStringLiteral("MISSING_DOCTYPE 1 1")});
    }

    // The check reads the text and never writes it.
    void textIsUntouched()
    {
        EditorFixture f;
        f.Start();
        // The text holds what a round trip could change: a no-break space, a tab, three styles of
        // line end, half of a surrogate pair, a character outside the basic plane and an
        // unfinished entity. The lone surrogate has no valid UTF-8 form, so text converted and
        // written back would come out different.
        const QString text = QStringLiteral("<P>日本語\u00A0\tです</I>\r\n<B>a\nb\rc") + QChar(0xDC81)
                             + QStringLiteral("😀&amp</P>\r\n");
        f.SetDocument(text, 5, 2);
        const QString before = f.text1().Text();
        // The raw text keeps no-break spaces and the document's own separators, which a plain text
        // copy would turn into ordinary spaces and line feeds.
        const QString raw = f.text1().document()->toRawText();
        // The revision grows with each change, so it also reveals an edit that was undone or that
        // put the same text back.
        const int revision = f.text1().document()->revision();
        const int modified = f.state().Modified;
        CheckByMenu(f);
        QVERIFY(Panel(f).RowCount() > 0);
        QCOMPARE(f.text1().Text(), before);
        QCOMPARE(f.text1().document()->toRawText(), raw);
        QCOMPARE(f.text1().document()->revision(), revision);
        QCOMPARE(f.state().Modified, modified);
        QCOMPARE(f.text1().SelStart(), qsizetype(5));
        QCOMPARE(f.text1().SelLength(), qsizetype(2));
        // No undo step may appear either: the user's first undo must not take back something the
        // check did.
        QVERIFY(!f.text1().CanUndo());
        QVERIFY(!Panel(f).OutOfDate());
    }

    // After an edit the rows stay on their lines and are marked out of
    // date; 再チェック checks again.
    void rowsFollowEdits_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("LF") << QStringLiteral("\n");
    }
    void rowsFollowEdits()
    {
        QFETCH(QString, lineEnd);
        EditorFixture f;
        f.Start();
        QString page = kHead + QStringLiteral("<P>日本語の<B>太字のまま</P>") + kTail;
        // replace() changes page in place and returns it, so the document gets the line ends of
        // this data row.
        f.SetDocument(page.replace(u'\n', lineEnd));
        CheckByMenu(f);
        QCOMPARE(Rows(f), (QStringList{QStringLiteral("MISSING_DOCTYPE 1 1"), QStringLiteral("MISSING_ENDTAG_BEFORE 6 8")}));
        QCOMPARE(Panel(f).StatusText(), QStringLiteral("エラー 0 件、警告 2 件、情報 0 件"));

        // Two lines above the fault, and text before it on its own line.
        f.text1().SetSelStart(0);
        f.text1().SetSelText(QStringLiteral("<!-- 一 -->") + lineEnd + QStringLiteral("<!-- 二 -->") + lineEnd);
        const qsizetype line8 = f.text1().Text().indexOf(QStringLiteral("<P>日本語の"));
        f.text1().SetSelStart(line8);
        // Two characters before the tag on its own line move it from column 8 to column 10.
        f.text1().SetSelText(QStringLiteral("追加"));
        QVERIFY(Panel(f).OutOfDate());
        QVERIFY(Panel(f).StatusText().contains(QStringLiteral("古い結果")));
        // The remark at the very start stays with the text it stood before.
        QCOMPARE(Rows(f), (QStringList{QStringLiteral("MISSING_DOCTYPE 3 1"), QStringLiteral("MISSING_ENDTAG_BEFORE 8 10")}));
        QCOMPARE(Shown(f, 1, 1), QStringLiteral("行 8, 列 10"));
        // A row out of date has a colour of its own. The test asks only that one is set, not
        // which.
        QVERIFY(Panel(f).View().model()->data(Panel(f).View().model()->index(1, 2), Qt::ForegroundRole).isValid());

        // Enter on the row puts the caret at the fault that moved.
        Panel(f).View().setFocus();
        // Return acts on the current row, so that has to be the fault before the key is sent.
        Panel(f).View().setCurrentIndex(Panel(f).View().model()->index(1, 0));
        QCOMPARE(Panel(f).View().currentIndex().row(), 1);
        QTest::keyClick(&Panel(f).View(), Qt::Key_Return);
        QCOMPARE(f.text1().Text().mid(f.text1().SelStart(), 3), QStringLiteral("<B>"));
        QCOMPARE(f.form1().focusWidget(), &f.text1());

        // Deleting the lines above moves it back; a double-click goes there too.
        f.text1().SetSelection(0, f.text1().Text().indexOf(QStringLiteral("<HTML>")));
        f.text1().SetSelText(QString());
        QCOMPARE(Rows(f).value(1), QStringLiteral("MISSING_ENDTAG_BEFORE 6 10"));
        // Moves the caret away from the fault. It stood there after the Return key, and the
        // double-click would otherwise have nothing to prove.
        f.text1().SetSelStart(0);
        QTreeView& view = Panel(f).View();
        // visualRect() is in viewport coordinates, so the mouse events go to the viewport and not
        // to the view itself.
        const QRect cell = view.visualRect(view.model()->index(1, 2));
        QSignalSpy dbl(&view, &QAbstractItemView::doubleClicked);
        // The view reports a double-click only for the item that was pressed before it, so a plain
        // click comes first.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(dbl.size(), 1);
        QCOMPARE(f.text1().Text().mid(f.text1().SelStart(), 3), QStringLiteral("<B>"));

        auto* recheck = Panel(f).findChild<QPushButton*>(QStringLiteral("Recheck"));
        QCOMPARE(recheck->text(), QStringLiteral("再チェック(&R)"));
        recheck->click();
        QTRY_VERIFY_WITH_TIMEOUT(!Panel(f).Checking(), 20000);
        QVERIFY(!Panel(f).OutOfDate());
        // The fresh check finds the fault where the followed row already was, which confirms the
        // tracking.
        QCOMPARE(Rows(f).value(1), QStringLiteral("MISSING_ENDTAG_BEFORE 6 10"));
    }

    // A new document replaces the text: rows collapse but nothing breaks.
    void rowsSurviveANewDocument()
    {
        EditorFixture f;
        f.Start();
        f.SetDocument(kHead + QStringLiteral("<P>日本語の<B>太字のまま</P>") + kTail);
        CheckByMenu(f);
        f.platform.AnswerMessage(MessageAnswer::No);
        // The new text no longer has the places the rows pointed at. The rows remain, marked as
        // old, and must still give usable positions.
        QVERIFY(f.Trigger(QStringLiteral("新作")));
        QVERIFY(Panel(f).OutOfDate());
        for (int i = 0; i < Panel(f).RowCount(); ++i)
            QVERIFY(Panel(f).RowAt(i).line >= 0);
        // Row 1 comes from the check above, which gives two rows. Activating it must leave the
        // caret inside the new text.
        Panel(f).Activate(1);
        QVERIFY(f.text1().SelStart() <= f.text1().TextLength());
    }

    void panelOpensClosesAndIsRemembered()
    {
        EditorFixture f;
        f.Start();
        // The reference is used through the whole test: closing the panel hides it and does not
        // delete it.
        CheckPanel& panel = Panel(f);
        QAction* item = f.form1().MenuAction(QStringLiteral("チェック結果"));
        QVERIFY(panel.isHidden());
        QVERIFY(!item->isChecked());

        QVERIFY(f.Trigger(QStringLiteral("チェック結果")));
        QVERIFY(!panel.isHidden());
        QVERIFY(item->isChecked());
        // The setting is written at once with each change, not at exit. The panel, the tick in the
        // menu and the stored value have to agree after every way of opening or closing.
        QCOMPARE(f.platform.settings.value(QStringLiteral("view/CheckPanel")), QStringLiteral("1"));

        // Escape inside the panel closes it.
        panel.View().setFocus();
        QTest::keyClick(&panel.View(), Qt::Key_Escape);
        QVERIFY(panel.isHidden());
        QVERIFY(!item->isChecked());
        QCOMPARE(f.platform.settings.value(QStringLiteral("view/CheckPanel")), QStringLiteral("0"));

        // F7 opens it; its close box closes it.
        CheckByMenu(f);
        QVERIFY(!panel.isHidden());
        QVERIFY(item->isChecked());
        QCOMPARE(f.platform.settings.value(QStringLiteral("view/CheckPanel")), QStringLiteral("1"));
        // close() takes the same path as the close box and returns true when the widget accepts
        // it.
        QVERIFY(panel.close());
        QVERIFY(panel.isHidden());
        QVERIFY(!item->isChecked());
        QCOMPARE(f.platform.settings.value(QStringLiteral("view/CheckPanel")), QStringLiteral("0"));

        // Two triggers from the hidden state open the panel and close it again, so the item still
        // toggles after the panel was closed by other means.
        QVERIFY(f.Trigger(QStringLiteral("チェック結果")));
        QVERIFY(f.Trigger(QStringLiteral("チェック結果")));
        QVERIFY(panel.isHidden());
    }

    void startUpRestoresTheSettings()
    {
        EditorFixture f;
        // Settings have to be in place before Start(), which reads them. The two values also show
        // that both "True" and "1" count as on.
        f.platform.settings.insert(QStringLiteral("view/CheckPanel"), QStringLiteral("True"));
        f.platform.settings.insert(QStringLiteral("edit/CheckOnSave"), QStringLiteral("1"));
        f.Start();
        QVERIFY(!Panel(f).isHidden());
        QVERIFY(f.form1().MenuAction(QStringLiteral("チェック結果"))->isChecked());
        QCOMPARE(f.state().CheckOnSave, 1);
        QVERIFY(f.form1().MenuAction(QStringLiteral("保存時に文法チェック"))->isChecked());

        // A second editor with no stored settings shows the defaults, and that nothing carries
        // over from the first.
        EditorFixture fresh;
        fresh.Start();
        QVERIFY(Panel(fresh).isHidden());
        QCOMPARE(fresh.state().CheckOnSave, 0);
        QVERIFY(!fresh.form1().MenuAction(QStringLiteral("保存時に文法チェック"))->isChecked());
    }

    // With 保存時に文法チェック ticked, every successful save checks the page.
    void checkOnSave()
    {
        EditorFixture f;
        f.Start();
        QAction* item = f.form1().MenuAction(QStringLiteral("保存時に文法チェック"));
        f.SetDocument(kHead + QStringLiteral("<P>日本語の文</I>です</P>") + kTail);
        const QString path = dir_->filePath(QStringLiteral("saved.htm"));
        f.platform.AnswerSaveFile(path);
        QVERIFY(f.Trigger(QStringLiteral("保存")));
        QVERIFY(QFile::exists(path));
        // The setting is off at first, so this save must start no check and leave the panel
        // without rows.
        QVERIFY(!Panel(f).Checking());
        QCOMPARE(Panel(f).RowCount(), 0);

        QVERIFY(f.Trigger(QStringLiteral("保存時に文法チェック")));
        QVERIFY(item->isChecked());
        QCOMPARE(f.state().CheckOnSave, 1);
        QCOMPARE(f.platform.settings.value(QStringLiteral("edit/CheckOnSave")), QStringLiteral("1"));
        // The path is known from the first save, so no file answer is set for this command.
        QVERIFY(f.Trigger(QStringLiteral("上書き保存")));
        QVERIFY(Panel(f).Checking());
        QVERIFY(!Panel(f).isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!Panel(f).Checking(), 20000);
        // Row 0 is the doctype remark. value() gives an empty string when the row is absent, so a
        // missing row fails the comparison instead of reading past the list.
        QCOMPARE(Rows(f).value(1), QStringLiteral("DISCARDING_UNEXPECTED 6 9"));

        // A save that does not happen checks nothing.
        f.platform.CancelSaveFile();
        QVERIFY(f.Trigger(QStringLiteral("保存")));
        QVERIFY(!Panel(f).Checking());

        QVERIFY(f.Trigger(QStringLiteral("保存時に文法チェック")));
        QVERIFY(!item->isChecked());
        QCOMPARE(f.platform.settings.value(QStringLiteral("edit/CheckOnSave")), QStringLiteral("0"));
        QVERIFY(f.Trigger(QStringLiteral("上書き保存")));
        QVERIFY(!Panel(f).Checking());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The tests need widgets, focus and mouse events, hence the main function that creates a full
// QApplication.
QTEST_MAIN(CheckPanelTest)
#include "tst_check_panel.moc"
