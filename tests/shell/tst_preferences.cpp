// The Settings menu: the start-up file dialog, the editor font and the
// background colour, each applied and stored so that the next start has them.
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "platform/qt_platform.h"
#include "editor/color_value.h"
#include "shell/document_files.h"
#include "shell/editor_preferences.h"
#include "shell/main_window.h"
#include "shell/startup_file_dialog.h"
#include "editor/text_area.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Menu entries are triggered on an EditorFixture whose platform takes scripted dialog answers, so
// an answer or a cancel is queued before the action that asks for it. The same platform records
// the requests it got and the setting keys written, and the tests compare these afterwards. A
// restart is played by a second fixture that receives a copy of the first one's settings before
// its Start. The last test leaves the fixture out and drives the QtPlatform font dialog from a
// timer.
const QString kOfile = QStringLiteral("user/ofile");

// Returns null when the menu entry can't be triggered. Otherwise the pointer comes from form13,
// which clears itself some time after the dialog closes, so a pointer kept from before a close
// must not be used again.
StartupFileDialog* OpenStartupDialog(EditorFixture& f)
{
    if (!f.Trigger(QStringLiteral("起動時に表示されるファイル")))
        return nullptr;
    return f.editor().form13.data();
}

// Whether the location part (frame, path field, browse button) is usable.
bool LocationEnabled(const StartupFileDialog& d)
{
    // The frame is looked up by object name and used unchecked, so renaming Frame2 in the dialog
    // crashes the tests here instead of failing them.
    const bool frame = d.findChild<QGroupBox*>(QStringLiteral("Frame2"))->isEnabled();
    const bool field = d.Text1().isEnabled();
    const bool button = d.Command1().isEnabled();
    // A mixed state gives false along with the warning: with the frame enabled and the field
    // disabled, the result is false just as when all three are disabled.
    if (frame != field || field != button)
        qWarning("location controls disagree");
    return frame && field && button;
}

}  // namespace

// Qt Test runs the private slots as test functions in declaration order. Each one builds its own
// fixture or platform, so no settings carry over from one test to the next.
class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    // The _data suffix ties this slot to the test of the same name, which runs once for each row
    // added here.
    void startupDialogOpensWithTheStoredChoice_data();
    void startupDialogOpensWithTheStoredChoice();
    void startupDialogStoresOnOkOnly();
    void startupDialogClosedByCancelOrCloseBox();
    void storedStartupFileOpensAtTheNextStart();
    void editorFontAppliesAndPersists();
    void backColorAppliesAndPersists();
    void cancelledFontAndColourChangeNothing();
    void desktopFontDialogOffersTheColour();
};

void PreferencesTest::startupDialogOpensWithTheStoredChoice_data()
{
    // The column name and type must match the QFETCH in the test.
    QTest::addColumn<bool>("stored");
    QTest::newRow("nothing stored: 標準") << false;
    QTest::newRow("a file stored: 指定したファイル") << true;
}

void PreferencesTest::startupDialogOpensWithTheStoredChoice()
{
    QFETCH(bool, stored);
    EditorFixture f;
    // Without the setting the key is absent altogether, which is the state of a first start, not
    // an empty stored path.
    if (stored)
        f.platform.settings[kOfile] = QStringLiteral("/home/user/index.htm");
    f.Start();
    StartupFileDialog* d = OpenStartupDialog(f);
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QCOMPARE(d->objectName(), QStringLiteral("Form13"));
    QCOMPARE(d->windowTitle(), QStringLiteral("起動時に開くされるファイル"));
    QVERIFY(!d->isModal());
    // The row decides everything: with a stored path option 1 is checked, the location part is
    // enabled and the field shows the path; with none, option 0 is checked, the part is disabled
    // and the field is empty.
    QCOMPARE(d->Option1(0).isChecked(), !stored);
    QCOMPARE(d->Option1(1).isChecked(), stored);
    QCOMPARE(LocationEnabled(*d), stored);
    QCOMPARE(d->Text1().text(), stored ? QStringLiteral("/home/user/index.htm") : QString());
    // Opened from the menu, it leaves the palette where it was.
    QVERIFY(PaletteVisible(f.editor()));

    // The option buttons switch the location part, never its text.
    d->Option1(0).click();
    QVERIFY(!LocationEnabled(*d));
    d->Option1(1).click();
    QVERIFY(LocationEnabled(*d));
    QCOMPARE(d->Text1().text(), stored ? QStringLiteral("/home/user/index.htm") : QString());

    // Opening again brings the same window forward with what it holds.
    d->Text1().setText(QStringLiteral("typed"));
    // The same pointer and the surviving "typed" show that a second trigger reuses the open window
    // and does not reload the field from the settings. This can only happen because the dialog is
    // not modal.
    QCOMPARE(OpenStartupDialog(f), d);
    QCOMPARE(d->Text1().text(), QStringLiteral("typed"));
}

void PreferencesTest::startupDialogStoresOnOkOnly()
{
    EditorFixture f;
    f.Start();
    // Seeds the shared file dialog state, so that the name offered by the browse button can be
    // traced back to it below.
    f.editor().cd.FileName = QStringLiteral("/last/chosen.htm");
    StartupFileDialog* d = OpenStartupDialog(f);
    d->Option1(1).click();
    f.platform.AnswerOpenFile(QStringLiteral("/site/top.html"));
    d->Command1().click();
    QCOMPARE(d->Text1().text(), QStringLiteral("/site/top.html"));
    const auto browse = f.platform.fileDialogs.last();
    QVERIFY(!browse.save);
    QCOMPARE(browse.request.filter, QStringLiteral("HTML形式(*.htm)|*.htm*|すべてのファイル(*.*)|*.*"));
    QCOMPARE(browse.request.fileName, QStringLiteral("/last/chosen.htm"));
    // A cancelled browse must leave the path from the first one in the field.
    f.platform.CancelOpenFile();
    d->Command1().click();
    QCOMPARE(d->Text1().text(), QStringLiteral("/site/top.html"));
    // Up to here the option and the path have changed only inside the dialog; writing starts with
    // OK.
    QVERIFY(f.platform.settingWrites.isEmpty());

    // "標準" wins over the path still in the field.
    HidePalette(f.editor());
    d->Option1(0).click();
    d->Command2().click();
    // The list holds exactly one key, so OK writes nothing else. The value is empty although the
    // field still shows /site/top.html.
    QCOMPARE(f.platform.settingWrites, QStringList{kOfile});
    QCOMPARE(f.platform.settings.value(kOfile), QString());
    QVERIFY(PaletteVisible(f.editor()));
    // The closed dialog goes away only once events are processed, so this waits for form13 to
    // clear. Without the wait the next open could meet the old window.
    QTRY_VERIFY(!f.editor().form13);

    // A path is stored as typed, whether it exists or not, and an open
    // document and the preview target stay as they are.
    d = OpenStartupDialog(f);
    // The empty value stored above reads back as the standard choice.
    QVERIFY(!d->Option1(1).isChecked());
    d->Option1(1).click();
    d->Text1().setText(QStringLiteral("no/such/file.htm"));
    d->Command2().click();
    QCOMPARE(f.platform.settings.value(kOfile), QStringLiteral("no/such/file.htm"));
    // OK changes the setting only. The running editor's StartupFile stays empty until a new start
    // reads the setting.
    QVERIFY(f.state().StartupFile.isEmpty());
    QVERIFY(f.state().CurrentFile().isEmpty());

    QTRY_VERIFY(!f.editor().form13);
    // A new window, so the path and the checked option can only come from the stored setting.
    d = OpenStartupDialog(f);
    QCOMPARE(d->Text1().text(), QStringLiteral("no/such/file.htm"));
    QVERIFY(d->Option1(1).isChecked());
}

// Cancel closes and brings the palette back; the close box only closes.
// Neither stores anything.
void PreferencesTest::startupDialogClosedByCancelOrCloseBox()
{
    EditorFixture f;
    f.Start();
    StartupFileDialog* d = OpenStartupDialog(f);
    d->Option1(1).click();
    d->Text1().setText(QStringLiteral("a.htm"));
    HidePalette(f.editor());
    d->Command3().click();
    QVERIFY(PaletteVisible(f.editor()));
    QTRY_VERIFY(!f.editor().form13);

    d = OpenStartupDialog(f);
    // The typed a.htm and the chosen option are gone, because Cancel dropped them with the window.
    QVERIFY(d->Option1(0).isChecked());
    QCOMPARE(d->Text1().text(), QString());
    // Cancel has just brought the palette back, so it is hidden again; otherwise the check after
    // close would say nothing about the close box.
    HidePalette(f.editor());
    d->close();
    QVERIFY(!PaletteVisible(f.editor()));
    QTRY_VERIFY(!f.editor().form13);
    QVERIFY(f.platform.settingWrites.isEmpty());
}

void PreferencesTest::storedStartupFileOpensAtTheNextStart()
{
    EditorFixture first;
    first.Start();
    StartupFileDialog* d = OpenStartupDialog(first);
    d->Option1(1).click();
    // The path does not exist, so the next start shows the not-found text while StartupFile still
    // keeps the path.
    d->Text1().setText(QStringLiteral("/no/such/start.htm"));
    d->Command2().click();

    EditorFixture next;
    // The copy must come before Start, which is when the stored path is taken up.
    next.platform.settings = first.platform.settings;
    next.Start();
    QCOMPARE(next.state().StartupFile, QStringLiteral("/no/such/start.htm"));
    QCOMPARE(next.text1().Text(), kNotFoundText);
}

// The font dialog starts from the text area's font and colour; the choice
// applies without underline or strikeout, is stored in the usual order, and
// comes back at the next start.
void PreferencesTest::editorFontAppliesAndPersists()
{
    EditorFixture f;
    f.Start();
    const QFont before = f.text1().font();
    const QColor foreBefore = f.text1().ForeColor();
    FontChoice choice;
    choice.name = QStringLiteral("Noto Serif CJK JP");
    choice.size = 15.5;
    choice.bold = true;
    choice.italic = true;
    // Underline and strikeout are set on purpose, so that the checks below prove they are dropped
    // and not merely absent.
    choice.underline = true;
    choice.strikeout = true;
    choice.color = QColor(0, 0, 128);
    f.platform.AnswerFont(choice);
    f.Trigger(QStringLiteral("設定フォント"));

    const FontChoice initial = f.platform.fontDialogs.last();
    // QFontInfo gives the family really in use, whereas QFont may name one that is not installed.
    // The dialog has to start from a family that exists, as the next check confirms.
    QCOMPARE(initial.name, QFontInfo(before).family());
    QVERIFY(QFontDatabase::hasFamily(initial.name));
    QCOMPARE(initial.size, before.pointSizeF());
    QCOMPARE(initial.bold, before.bold());
    QCOMPARE(initial.color, foreBefore);
    QCOMPARE(f.platform.dialogFlags.last(), 1048835);
    QCOMPARE(f.editor().cd.Flags, 1048835);

    const QFont after = f.text1().font();
    QCOMPARE(after.family(), choice.name);
    QCOMPARE(after.pointSizeF(), 15.5);
    QVERIFY(after.bold());
    QVERIFY(after.italic());
    QVERIFY(!after.underline());
    QVERIFY(!after.strikeOut());
    QCOMPARE(f.text1().ForeColor(), choice.color);
    // Compares order as well as content: five writes, with no key for underline or strikeout.
    QCOMPARE(f.platform.settingWrites,
             (QStringList{"font/FontName", "font/FontSize", "font/FontBold", "font/FontItalic",
                          "font/ForeColor"}));
    QCOMPARE(f.platform.settings.value("font/FontName"), choice.name);
    QCOMPARE(f.platform.settings.value("font/FontSize"), QStringLiteral("15.5"));
    QCOMPARE(f.platform.settings.value("font/FontBold"), QStringLiteral("True"));
    QCOMPARE(f.platform.settings.value("font/FontItalic"), QStringLiteral("True"));
    // The colour is stored as a decimal number with red in the lowest byte and blue in the third:
    // blue 128 gives 128 * 65536 = 8388608.
    QCOMPARE(f.platform.settings.value("font/ForeColor"), QStringLiteral("8388608"));
    QVERIFY(PaletteVisible(f.editor()));

    EditorFixture next;
    next.platform.settings = f.platform.settings;
    next.Start();
    QCOMPARE(next.text1().font().family(), choice.name);
    QCOMPARE(next.text1().font().pointSizeF(), 15.5);
    QVERIFY(next.text1().font().bold());
    QVERIFY(next.text1().font().italic());
    QCOMPARE(next.text1().ForeColor(), choice.color);
}

void PreferencesTest::backColorAppliesAndPersists()
{
    EditorFixture f;
    f.Start();
    const QColor before = f.text1().BackColor();
    // Switches the palette off through its own menu entry, so that the check at the end can tell
    // whether the colour dialog wrongly brings it back.
    f.Trigger(QStringLiteral("ツールボックス"));
    f.platform.AnswerColor(QColor(255, 255, 204));
    f.Trigger(QStringLiteral("背景色"));
    QCOMPARE(f.platform.colorDialogs.last(), before);
    QCOMPARE(f.text1().BackColor(), QColor(255, 255, 204));
    QCOMPARE(f.platform.settingWrites, QStringList{"back/BackColor"});
    // 204 * 65536 + 255 * 256 + 255 = 13434879, with blue highest and red lowest.
    QCOMPARE(f.platform.settings.value("back/BackColor"), QStringLiteral("13434879"));
    QVERIFY(!PaletteVisible(f.editor()));  // switched off: stays away

    EditorFixture next;
    next.platform.settings = f.platform.settings;
    next.Start();
    QCOMPARE(next.text1().BackColor(), QColor(255, 255, 204));
}

void PreferencesTest::cancelledFontAndColourChangeNothing()
{
    EditorFixture f;
    f.Start();
    const QFont font = f.text1().font();
    const QColor fore = f.text1().ForeColor();
    const QColor back = f.text1().BackColor();
    // The cancel has to be queued first, since the trigger asks for its answer at once.
    f.platform.CancelFont();
    f.Trigger(QStringLiteral("設定フォント"));
    f.platform.CancelColor();
    f.Trigger(QStringLiteral("背景色"));
    QCOMPARE(f.text1().font(), font);
    QCOMPARE(f.text1().ForeColor(), fore);
    QCOMPARE(f.text1().BackColor(), back);
    QVERIFY(f.platform.settingWrites.isEmpty());
    QVERIFY(PaletteVisible(f.editor()));
}

// The desktop's font dialog: Qt's has no colour, so ours adds a colour button
// when the effects are asked for, and OK returns the colour with the font.
void PreferencesTest::desktopFontDialogOffersTheColour()
{
    QtPlatform platform;
    FontChoice initial;
    initial.name = QStringLiteral("Noto Sans CJK JP");
    initial.size = 12;
    initial.color = QColor(0, 128, 0);
    bool colorShown = false;
    // Runs while FontDialog is blocking, so it reports through colorShown. A failed QVERIFY in
    // here leaves only the lambda, not the test function.
    const auto choose = [&colorShown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        colorShown = dialog->findChild<QToolButton*>(QStringLiteral("FontColor")) != nullptr;
        QFont font(QStringLiteral("Noto Serif CJK JP"));
        font.setPointSize(20);
        font.setBold(true);
        // The QFontDialog is a child of the modal dialog, not that dialog itself, so the font is
        // set on the child and OK is pressed on the outer button box.
        dialog->findChild<QFontDialog*>()->setCurrentFont(font);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };

    // FontDialog does not return until its dialog closes, so the click is queued beforehand and
    // fires from the dialog's own event loop.
    QTimer::singleShot(0, choose);
    const auto chosen = platform.FontDialog(initial, kEditorFontDialogFlags);
    QVERIFY(colorShown);
    QVERIFY(chosen);
    QCOMPARE(chosen->name, QStringLiteral("Noto Serif CJK JP"));
    QCOMPARE(chosen->size, 20.0);
    QVERIFY(chosen->bold);
    // The colour button is never pressed, so the initial colour must come back unchanged with the
    // new font.
    QCOMPARE(chosen->color, initial.color);

    // Flags of 0 do not ask for the effects, so the colour button must be missing. The lambda sets
    // colorShown again, so the true from the first run does not linger.
    QTimer::singleShot(0, choose);
    QVERIFY(platform.FontDialog(initial, 0));
    QVERIFY(!colorShown);

    // Closing the dialog without OK yields no choice, which callers must be able to tell from an
    // unchanged font.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!platform.FontDialog(initial, kEditorFontDialogFlags));
}

// Supplies main with the application object that the widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
