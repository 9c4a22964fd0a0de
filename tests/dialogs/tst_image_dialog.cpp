// The image dialog: control states in, exact tag out; the option check boxes
// and what they enable; the initial state of each opening.
#include "dialogs/image_dialog.h"
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the image dialog through the editor's own menu, sets its controls, and checks the text,
// state and enabling that result. Each test builds its own EditorFixture and calls Start before
// touching the document; Open then gives the dialog held in the editor's form6 slot. Qt Test runs
// a test once for each row of the function with the same name plus _data. Pressing Command3
// inserts the tag and empties the slot, so later checks read the fixture and not the closed
// dialog.
class TestImageDialog : public QObject {
    Q_OBJECT
private slots:
    void tag_data();
    void tag();
    void okReplacesSelectionAndKeepsFileName();
    void browsedPictureGivesItsSize_data();
    void browsedPictureGivesItsSize();
    void optionEnablesItsControls_data();
    void optionEnablesItsControls();
    void eachOpeningStartsFromTheInitialState_data();
    void eachOpeningStartsFromTheInitialState();
};

namespace {

ImageDialog& Open(EditorFixture& f) { return f.OpenByMenu<ImageDialog>("画像", &Editor::form6); }

// Types text into the box or combo box of the dialog with that object name.
void Type(ImageDialog& dialog, const QString& name, const QString& text)
{
    // The text is set as typed and not looked up in the list, so a value that is not listed, or an
    // empty one, can be entered too.
    if (auto* combo = dialog.findChild<QComboBox*>(name)) {
        combo->setEditText(text);
        return;
    }
    auto* box = dialog.findChild<QLineEdit*>(name);
    // A failed check returns from this helper only: the null box is not touched and the calling
    // test is marked failed, but it runs on.
    QVERIFY2(box, qPrintable(name));
    box->setText(text);
}

// The file, the alternative text, the options ticked, what is typed after, the options unticked again, and the tag OK inserts.
struct TagRow {
    // The defaults let a row name only the members it needs. Designated initialisers must keep to
    // this declaration order, so moving a member means reordering the rows too.
    QString file{};
    QString alt{};
    // Indexes into Check1: 0 is border, 1 alignment, 2 margins, 3 size.
    QList<int> tick{};
    QStringList typed{};  // "Box=text", typed after ticking
    QList<int> untick{};
    QString expected{};
};

}  // namespace

void TestImageDialog::tag_data()
{
    QTest::addColumn<TagRow>("row");

    // The tag ends in a space after the closing bracket, and ALT is left out when the alternative
    // text is empty.
    QTest::newRow("file only") << TagRow{.file = "a.gif", .expected = "<IMG SRC=\"a.gif\"> "};
    // SRC, unlike ALT, is written even when it has no value.
    QTest::newRow("empty file name") << TagRow{.expected = "<IMG SRC=\"\"> "};
    // The attributes do not follow the order of the check boxes: size, index 3, is written before
    // the margins, index 2, and alignment comes last.
    QTest::newRow("all options at their initial values")
        << TagRow{.file = "img/top.gif",
                  .alt = "トップ",
                  .tick = {0, 1, 2, 3},
                  .expected = "<IMG SRC=\"img/top.gif\" ALT=\"トップ\" BORDER=\"0\" WIDTH=\"0\" HEIGHT=\"0\" "
                              "VSPACE=\"0\" HSPACE=\"0\" ALIGN=top> "};
    // The box numbers run against the attribute order: Text6 holds the height and Text7 the width,
    // so 10 and 20 come out as WIDTH 20, HEIGHT 10.
    QTest::newRow("width from 幅 before height from 高さ")
        << TagRow{.file = "a.gif",
                  .tick = {3},
                  .typed = {"Text6=10", "Text7=20"},
                  .expected = "<IMG SRC=\"a.gif\" WIDTH=\"20\" HEIGHT=\"10\"> "};
    QTest::newRow("vertical margin before horizontal")
        << TagRow{.file = "a.gif",
                  .tick = {2},
                  .typed = {"Text4=1", "Text5=2"},
                  .expected = "<IMG SRC=\"a.gif\" VSPACE=\"1\" HSPACE=\"2\"> "};
    QTest::newRow("alignment chosen is unquoted")
        << TagRow{.file = "a.gif",
                  .tick = {1},
                  .typed = {"Combo1=right"},
                  .expected = "<IMG SRC=\"a.gif\" ALIGN=right> "};
    // BORDER disappears although Text2 still holds 3, while the size option stays ticked and gives
    // the typed 9 and the untouched initial 0.
    QTest::newRow("a value typed then unticked is left out")
        << TagRow{.file = "a.gif",
                  .tick = {0, 3},
                  .typed = {"Text2=3", "Text7=9"},
                  .untick = {0},
                  .expected = "<IMG SRC=\"a.gif\" WIDTH=\"9\" HEIGHT=\"0\"> "};
    QTest::newRow("letters in a number box go in as typed")
        << TagRow{.file = "a.gif",
                  .tick = {0},
                  .typed = {"Text2=abc"},
                  .expected = "<IMG SRC=\"a.gif\" BORDER=\"abc\"> "};
    // The entry "Combo1=" splits into the name and an empty value, which leaves ALIGN= with
    // nothing behind it.
    QTest::newRow("values are neither trimmed nor escaped")
        << TagRow{.file = " a b.gif ",
                  .alt = "say \"hi\" & <go>",
                  .tick = {1},
                  .typed = {"Combo1="},
                  .expected = "<IMG SRC=\" a b.gif \" ALT=\"say \"hi\" & <go>\" ALIGN=> "};
    // setText works on a disabled box as well, so this row shows that the tick, not the content of
    // the box, decides whether an attribute is written.
    QTest::newRow("a value typed into an unticked option is left out")
        << TagRow{.file = "a.gif", .typed = {"Text4=7"}, .expected = "<IMG SRC=\"a.gif\"> "};
}

void TestImageDialog::tag()
{
    QFETCH(TagRow, row);
    // The names are bound by position and must stay in the order of TagRow's members.
    const auto& [file, alt, tick, typed, untick, expected] = row;

    EditorFixture f;
    f.Start();
    // The caret stands between the two brackets, so a tag inserted at the wrong place, or a lost
    // neighbouring character, shows in the comparison.
    f.SetDocument("[]", 1);
    ImageDialog& dialog = Open(f);
    dialog.Text1->setText(file);
    dialog.Text3->setText(alt);
    for (int i : tick)
        dialog.Check1[i]->click();
    // Only the first equals sign divides an entry: "Text2=3" gives the name Text2 and the value 3,
    // and further equals signs would stay in the value.
    for (const QString& entry : typed)
        Type(dialog, entry.section('=', 0, 0), entry.section('=', 1));
    for (int i : untick)
        dialog.Check1[i]->click();
    dialog.Command3->click();

    QCOMPARE(f.text1().Text(), "[" + expected + "]");
    // The caret ends behind the tag and its space. For a.gif the inserted text has 18 characters,
    // so with the opening bracket the caret is at 19.
    QCOMPARE(f.text1().SelStart(), qsizetype(1 + expected.size()));
    QVERIFY(!f.editor().form6);
}

void TestImageDialog::okReplacesSelectionAndKeepsFileName()
{
    EditorFixture f;
    f.Start();
    f.SetDocument("before OLD after", 7, 3);
    // The focus starts away from the text area, so the focus check below cannot pass merely
    // because nothing moved it.
    f.form1().menuBar()->setFocus();
    ImageDialog& dialog = Open(f);
    dialog.Text1->setText("../../web/a.gif");
    dialog.Command3->click();

    // Two spaces follow the tag: one belongs to the tag, the other stood after OLD in the
    // document.
    QCOMPARE(f.text1().Text(), QStringLiteral("before <IMG SRC=\"../../web/a.gif\">  after"));
    QCOMPARE(f.state().InputText, QStringLiteral("../../web/a.gif"));
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(f.form1().focusWidget(), &f.text1());
    // One undo takes the whole insertion back.
    f.text1().Undo();
    QCOMPARE(f.text1().Text(), QStringLiteral("before OLD after"));
}

void TestImageDialog::browsedPictureGivesItsSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");  // empty: a file that is no picture
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // Width and height differ so that swapped boxes would be noticed.
    QTest::newRow("PNG") << "logo.png" << QByteArray("png") << "37" << "21";
    QTest::newRow("JPEG") << "photo.jpg" << QByteArray("jpg") << "37" << "21";
    QTest::newRow("SVG") << "icon.svg" << QByteArray("svg") << "37" << "21";
    // The expected 5 and 6 are the values the test puts into the boxes before browsing. The name
    // ends in .png, so the content and not the extension has to decide.
    QTest::newRow("not a picture: boxes kept") << "notes.png" << QByteArray() << "5" << "6";
}

void TestImageDialog::browsedPictureGivesItsSize()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // QImage cannot write SVG, so that file is written as text, like the one that is no picture.
    if (format.isEmpty() || format == "svg") {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(format.isEmpty() ? "not a picture"
                                    : "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"37\" height=\"21\"/>");
    } else {
        QImage picture(37, 21, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, format.constData()));
    }
    EditorFixture f;
    f.Start();
    // With the document in the same folder as the picture, the chosen path is expected to shrink
    // to the bare file name.
    f.state().SavedPath = dir.filePath("index.htm");
    ImageDialog& dialog = Open(f);
    dialog.Text7->setText("5");
    dialog.Text6->setText("6");
    // The answer has to be in place before the click, because the click is what asks for a file.
    f.platform.AnswerOpenFile(path);
    dialog.Command1->click();
    QCOMPARE(dialog.Text1->text(), file);
    QCOMPARE(dialog.Text7->text(), width);   // 幅
    QCOMPARE(dialog.Text6->text(), height);  // 高さ
    // Their enabling is the size option's, as before.
    QVERIFY(!dialog.Text7->isEnabled() && !dialog.Text6->isEnabled());
}

void TestImageDialog::optionEnablesItsControls_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("controls");

    QTest::newRow("border") << 0 << QStringList{"Frame1", "Text2"};
    QTest::newRow("alignment") << 1 << QStringList{"Frame2", "Combo1"};
    QTest::newRow("margins") << 2 << QStringList{"Frame3", "Text4", "Text5"};
    QTest::newRow("size") << 3 << QStringList{"Frame4", "Text7", "Text6"};
}

void TestImageDialog::optionEnablesItsControls()
{
    QFETCH(int, index);
    QFETCH(QStringList, controls);
    // The controls of all four options together, so that ticking one option is also seen to leave
    // the other three alone.
    const QStringList all{"Frame1", "Text2", "Frame2", "Combo1", "Frame3", "Text4",
                          "Text5",  "Frame4", "Text6", "Text7"};

    EditorFixture f;
    f.Start();
    ImageDialog& dialog = Open(f);
    auto enabled = [&](const QString& name) {
        auto* control = dialog.findChild<QWidget*>(name);
        // QVERIFY2 fails with a plain return, which a lambda that returns a bool cannot use, so a
        // missing control ends the run instead.
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control->isEnabled();
    };
    for (const QString& name : all)
        QVERIFY2(!enabled(name), qPrintable(name));

    dialog.Check1[index]->click();
    // For the margins, index 2, exactly Frame3, Text4 and Text5 must be enabled and the other
    // seven controls must not be.
    for (const QString& name : all)
        QCOMPARE(enabled(name), controls.contains(name));

    // Unticking disables them again and keeps what was typed.
    const QString typed = QStringLiteral("12");
    // Frames hold no text, and Type would fail on them.
    for (const QString& name : controls)
        if (!name.startsWith("Frame"))
            Type(dialog, name, typed);
    dialog.Check1[index]->click();
    for (const QString& name : all)
        QVERIFY2(!enabled(name), qPrintable(name));
    // Frames and the combo box are not QLineEdits, so the lookup gives null for them and only the
    // number boxes are compared.
    for (const QString& name : controls) {
        if (auto* box = dialog.findChild<QLineEdit*>(name))
            QCOMPARE(box->text(), typed);
    }
}

void TestImageDialog::eachOpeningStartsFromTheInitialState_data()
{
    // The OK button is named first and the cancel button second; the rows fill the closeBy column
    // fetched below.
    AddCloseButtonRows("Command3", "Command2");
}

void TestImageDialog::eachOpeningStartsFromTheInitialState()
{
    QFETCH(QString, closeBy);
    EditorFixture f;
    f.Start();
    ImageDialog* dialog = &Open(f);
    dialog->Text1->setText("x.gif");
    dialog->Text3->setText("alt");
    // Every option is ticked and several values are changed, so anything carried over into the
    // next opening would show.
    for (QCheckBox* check : dialog->Check1)
        check->click();
    dialog->Text2->setText("5");
    dialog->Combo1->setCurrentIndex(4);
    dialog->findChild<QPushButton*>(closeBy)->click();
    // The slot must be empty before the menu is used again, or the second half would not be
    // looking at a fresh dialog.
    QVERIFY(!f.editor().form6);

    dialog = &Open(f);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("画像"));
    QCOMPARE(dialog->Text1->text(), QString());
    QCOMPARE(dialog->Text3->text(), QString());
    for (QCheckBox* check : dialog->Check1)
        QVERIFY(!check->isChecked());
    for (QLineEdit* box : {dialog->Text2, dialog->Text4, dialog->Text5, dialog->Text6, dialog->Text7}) {
        QCOMPARE(box->text(), QStringLiteral("0"));
        QVERIFY(!box->isEnabled());
        QVERIFY(box->alignment() & Qt::AlignRight);
    }
    QCOMPARE(dialog->Combo1->currentText(), QStringLiteral("top"));
    QCOMPARE(dialog->Combo1->count(), 5);
    QCOMPARE(dialog->Combo1->itemText(4), QStringLiteral("right"));
    QVERIFY(dialog->Combo1->isEditable() && !dialog->Combo1->isEnabled());
}

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestImageDialog)
#include "tst_image_dialog.moc"
