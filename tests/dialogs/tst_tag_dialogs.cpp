// What the tag dialogs share: the palette comes back on every close when
// it is switched on and never when it is off; an open dialog is brought
// forward with its contents; the browse buttons fill their boxes; several
// dialogs and the colour picker work side by side on the document as it
// stands; every box is named for assistive technology; no caption is clipped.
#include "dialogs/bgm_dialog.h"
#include "dialogs/color_picker.h"
#include "dialogs/font_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/media_dialog.h"
#include "dialogs/refresh_dialog.h"
#include "dialogs/ruby_dialog.h"
#include "editor_fixture.h"
#include "editor/palette_visibility.h"
#include "editor/editor.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestTagDialogs : public QObject {
    Q_OBJECT
private slots:
    void closeRunsRestoreToolbox_data();
    void closeRunsRestoreToolbox();
    void openingAgainBringsTheOpenDialogForward_data();
    void openingAgainBringsTheOpenDialogForward();
    void browseFillsTheBox_data();
    void browseFillsTheBox();
    void twoDialogsAndThePickerAtOnce();
    void everyBoxIsNamedAndNoCaptionClipped_data();
    void everyBoxIsNamedAndNoCaptionClipped();
};

namespace {

// The open window of an editor slot, whatever its class.
template <auto Slot>
QWidget* OpenWindow(Editor& editor)
{
    return (editor.*Slot).data();
}

struct DialogCase {
    const char* name;
    const char* menuItem;
    const char* key;
    QWidget* (*window)(Editor&);
    const char* ok;
    const char* cancel;
    const char* box;  // a text box to type into
    bool menuHidesPalette;
};

const DialogCase kDialogs[] = {
    {"image", "画像", "img", OpenWindow<&Editor::form6>, "Command3", "Command2", "Text1", true},
    {"font", "フォント", "font", OpenWindow<&Editor::form4>, "Command2", "Command3", "Text2", true},
    {"link", "リンク", "link", OpenWindow<&Editor::form8>, "Command2", "Command3", "Text1", true},
    {"bgm", "BGM", "bgm", OpenWindow<&Editor::form7>, "Command3", "Command2", "Text1", true},
    {"dynamic document", "ダイナミックドキュメント", "ref", OpenWindow<&Editor::form10>, "Command3", "Command2", "Text2", false},
    {"video", "HTML5動画", "video", OpenWindow<&Editor::formVideo>, "Command3", "Command2", "Text1", true},
    {"audio", "HTML5音声", "audio", OpenWindow<&Editor::formAudio>, "Command3", "Command2", "Text1", true},
    {"ruby", "HTML5ルビ", "ruby", OpenWindow<&Editor::formRuby>, "Command1", "Command2", "Text2", true},
};

QWidget* Dialog(EditorFixture& f, const DialogCase& c) { return c.window(f.editor()); }

void AddDialogColumn()
{
    QTest::addColumn<int>("dialog");
}

}  // namespace

void TestTagDialogs::closeRunsRestoreToolbox_data()
{
    AddDialogColumn();
    QTest::addColumn<bool>("fromPalette");
    QTest::addColumn<bool>("toolboxOn");
    QTest::addColumn<QString>("closeBy");  // a button, the title bar or a key

    for (int d = 0; d < int(std::size(kDialogs)); ++d) {
        for (const char* closeBy : {"ok", "cancel", "title bar", "Enter", "Escape"}) {
            // A switched-off palette is not there to be clicked.
            for (auto [fromPalette, on] : {std::pair{false, true}, {true, true}, {false, false}}) {
                QTest::addRow("%s, %s, palette %s, %s", kDialogs[d].name, fromPalette ? "palette key" : "menu",
                              on ? "on" : "off", closeBy)
                    << d << fromPalette << on << QString::fromLatin1(closeBy);
            }
        }
    }
}

void TestTagDialogs::closeRunsRestoreToolbox()
{
    QFETCH(int, dialog);
    QFETCH(bool, fromPalette);
    QFETCH(bool, toolboxOn);
    QFETCH(QString, closeBy);
    const DialogCase& c = kDialogs[dialog];

    EditorFixture f;
    f.Start();
    f.SetDocument("");
    if (!toolboxOn)
        QVERIFY(f.Trigger("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, toolboxOn ? 1 : 0);
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);

    if (fromPalette)
        QVERIFY(f.ClickPalette(c.key));
    else
        QVERIFY(f.Trigger(c.menuItem));
    QWidget* window = Dialog(f, c);
    QVERIFY(window && window->isVisible());
    // Only the dynamic document dialog from the menu leaves the palette up.
    const bool hides = fromPalette || c.menuHidesPalette;
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn && !hides);

    if (closeBy == "title bar")
        QVERIFY(window->close());
    else if (closeBy == "Enter" || closeBy == "Escape")
        QTest::keyClick(window->findChild<QLineEdit*>(c.box), closeBy == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
    else
        window->findChild<QPushButton*>(closeBy == "ok" ? c.ok : c.cancel)->click();
    QVERIFY(!Dialog(f, c));
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn);
    QCOMPARE(f.state().ToolboxOn, toolboxOn ? 1 : 0);
    QCOMPARE(f.form1().IsMenuTicked("ツールボックス"), toolboxOn);
    QCOMPARE(f.text1().Text().isEmpty(), closeBy != "ok" && closeBy != "Enter");
    QTRY_VERIFY(!window->isVisible());
}

void TestTagDialogs::openingAgainBringsTheOpenDialogForward_data()
{
    AddDialogColumn();
    for (int d = 0; d < int(std::size(kDialogs)); ++d)
        QTest::newRow(kDialogs[d].name) << d;
}

void TestTagDialogs::openingAgainBringsTheOpenDialogForward()
{
    QFETCH(int, dialog);
    const DialogCase& c = kDialogs[dialog];

    EditorFixture f;
    f.Start();
    QVERIFY(f.Trigger(c.menuItem));
    QPointer<QWidget> first = Dialog(f, c);
    first->findChild<QLineEdit*>(c.box)->setText("typed");
    first->hide();  // as good as behind other windows

    QVERIFY(f.Trigger(c.menuItem));
    QCOMPARE(Dialog(f, c), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->findChild<QLineEdit*>(c.box)->text(), QStringLiteral("typed"));
    QCOMPARE(f.form1().findChildren<QWidget*>(first->objectName()).size(), qsizetype(1));

    // After a close the next opening is a new window with empty boxes, and
    // the old one is gone.
    QVERIFY(first->close());
    QVERIFY(f.Trigger(c.menuItem));
    QWidget* second = Dialog(f, c);
    QVERIFY(second && second != first);
    QCOMPARE(second->findChild<QLineEdit*>(c.box)->text(), QString());
    QTRY_VERIFY(!first);
}

void TestTagDialogs::browseFillsTheBox_data()
{
    AddDialogColumn();
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("caption");

    QTest::newRow("image, pictures")
        << 0
        << "すべての画像 (*.gif;*.jpg;*.jpeg;*.png;*.webp;*.svg)|*.gif;*.jpg;*.jpeg;*.png;*.webp;*.svg|"
           "GIF形式(*.gif)|*.gif|JPEG形式(*.jpg)|*.jpg|すべてのファイル(*.*)|*.*"
        << "参照...";
    QTest::newRow("link, pages with one entry") << 2 << "HTML形式(*.htm)|*.htm*|すべてのファイル(*.*)|*.*"
                                                << "参照...";
    QTest::newRow("bgm, sounds") << 3 << "MIDI形式(*.mid)|*.mid|WAVE形式(*.wav)|*.wav|すべてのファイル(*.*)|*.*"
                                 << "参照…";
    QTest::newRow("dynamic document, pages with two entries")
        << 4 << "HTML形式(*.htm)|*.htm|HTML形式(*.html)|*.html|すべてのファイル(*.*)|*.*" << "参照...";
    QTest::newRow("video, videos") << 5 << MediaDialog::kVideoFilter << "参照...";
    QTest::newRow("audio, sounds") << 6 << MediaDialog::kAudioFilter << "参照...";
}

void TestTagDialogs::browseFillsTheBox()
{
    QFETCH(int, dialog);
    QFETCH(QString, filter);
    QFETCH(QString, caption);
    const DialogCase& c = kDialogs[dialog];

    EditorFixture f;
    f.Start();
    QVERIFY(f.Trigger(c.menuItem));
    QWidget* window = Dialog(f, c);
    auto* browse = window->findChild<QPushButton*>("Command1");
    auto* target = window->findChild<QLineEdit*>("Text1");
    QCOMPARE(browse->text(), caption);
    if (!browse->isEnabled()) {
        // The dynamic document's file controls wait for their option.
        window->findChild<QAbstractButton*>("Check1")->click();
        QVERIFY(browse->isEnabled());
    }
    target->setText("old");

    f.platform.AnswerOpenFile("C:\\My Documents\\img\\top.gif");
    browse->click();
    QCOMPARE(target->text(), QStringLiteral("../../My Documents/img/top.gif"));
    QCOMPARE(f.platform.fileDialogs.size(), qsizetype(1));
    QCOMPARE(f.platform.fileDialogs[0].request.filter, filter);
    QVERIFY(!f.platform.fileDialogs[0].save);

    // Cancelling leaves the box as it was and says nothing.
    f.platform.CancelOpenFile();
    browse->click();
    QCOMPARE(target->text(), QStringLiteral("../../My Documents/img/top.gif"));
    QVERIFY(f.platform.messages.isEmpty());
    QVERIFY(window->isVisible());
}

void TestTagDialogs::twoDialogsAndThePickerAtOnce()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("one two", 4, 3);

    QVERIFY(f.Trigger("フォント"));
    QWidget* font = f.editor().form4;
    font->findChild<QPushButton*>("Command1")->click();
    QWidget* picker = f.editor().form5;
    QVERIFY(f.Trigger("リンク"));
    QWidget* link = f.editor().form8;
    QVERIFY(font->isVisible() && picker->isVisible() && link->isVisible());
    QVERIFY(!PaletteVisible(f.editor()));

    // The link wraps the selection as it stands when its OK is pressed.
    link->findChild<QLineEdit*>("Text1")->setText("b.html");
    link->findChild<QPushButton*>("Command2")->click();
    QCOMPARE(f.text1().Text(), QStringLiteral("one <A HREF=\"b.html\">two</A>"));
    // The palette is back although the font dialog is still open: each tag
    // dialog's close runs RestoreToolbox.
    QVERIFY(PaletteVisible(f.editor()));
    QVERIFY(font->isVisible() && picker->isVisible());

    // The user edits and selects elsewhere; the picker fills the font
    // dialog's colour box, whose OK wraps the new selection.
    f.text1().SetSelection(0, 0);
    f.text1().SetSelText("x ");
    f.text1().SetSelection(2, 3);
    picker->findChild<QLineEdit*>("Text1")->setText("#00FF00");
    picker->findChild<QPushButton*>("Command1")->click();
    QCOMPARE(font->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("#00FF00"));
    font->findChild<QComboBox*>("Combo1")->setEditText("+1");
    font->findChild<QPushButton*>("Command2")->click();
    QCOMPARE(f.text1().Text(), QStringLiteral("x <FONT SIZE=+1 COLOR=\"#00FF00\">one</FONT> <A HREF=\"b.html\">two</A>"));
    QVERIFY(!f.editor().form4 && !f.editor().form5 && !f.editor().form8);
    QVERIFY(PaletteVisible(f.editor()));
}

void TestTagDialogs::everyBoxIsNamedAndNoCaptionClipped_data()
{
    AddDialogColumn();
    for (int d = 0; d < int(std::size(kDialogs)); ++d)
        QTest::newRow(kDialogs[d].name) << d;
}

void TestTagDialogs::everyBoxIsNamedAndNoCaptionClipped()
{
    QFETCH(int, dialog);
    const DialogCase& c = kDialogs[dialog];

    EditorFixture f;
    f.Start();
    QVERIFY(f.Trigger(c.menuItem));
    QWidget* window = Dialog(f, c);
    QApplication::processEvents();

    QList<QWidget*> buddies;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy())
            buddies << label->buddy();
    QList<QWidget*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(box->parentWidget()))  // a combo box's own editor
            boxes << box;
    for (QComboBox* box : window->findChildren<QComboBox*>())
        boxes << box;
    QVERIFY(!boxes.isEmpty());
    for (QWidget* box : boxes) {
        // Named by its label, or by the frame that stands for its label.
        auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
        QVERIFY2(buddies.contains(box) || (frame && box->accessibleName() == frame->title()),
                 qPrintable(box->objectName()));
        QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(box->objectName()));
    }

    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)
            && !qobject_cast<QGroupBox*>(control))
            continue;
        const QSize needed = control->minimumSizeHint();
        QVERIFY2(control->width() >= needed.width() && control->height() >= needed.height(),
                 qPrintable(control->objectName() + " " + control->property("text").toString()
                            + control->property("title").toString()));
        QVERIFY(window->rect().contains(QRect(control->mapTo(window, QPoint()), control->size())));
    }
}

QTEST_MAIN(TestTagDialogs)
#include "tst_tag_dialogs.moc"
