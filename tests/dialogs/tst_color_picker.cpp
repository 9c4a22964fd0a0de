// The colour picker: sliders to colour codes, and OK filling the field of the
// slot chosen last, whichever dialog it belongs to.
#include "dialogs/body_color_dialog.h"
#include "dialogs/color_field_owner.h"
#include "dialogs/color_picker.h"
#include "dialogs/font_dialog.h"
#include "editor_fixture.h"
#include "editor/palette_visibility.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// A dialog with colour fields, standing in for the body colours or font
// dialog: it records what the picker hands it.
class FieldDialog : public QWidget, public ColorFieldOwner {
public:
    void SetColorField(int slot, const QString& code) override { fields.append({slot, code}); }
    QString ColorField(int slot) const override { return held.value(slot); }
    QList<QPair<int, QString>> fields;
    QHash<int, QString> held;  // what each field holds when the picker opens
};

ColorPickerDialog* Picker(EditorFixture& f) { return qobject_cast<ColorPickerDialog*>(f.editor().form5.data()); }

QScrollBar* Bar(ColorPickerDialog* picker, int n)
{
    return picker->findChild<QScrollBar*>(QStringLiteral("HScroll%1").arg(n));
}

void SetSliders(ColorPickerDialog* picker, int r, int g, int b)
{
    Bar(picker, 1)->setValue(r);
    Bar(picker, 2)->setValue(g);
    Bar(picker, 3)->setValue(b);
}

void Press(ColorPickerDialog* picker, const char* button)
{
    picker->findChild<QPushButton*>(QLatin1StringView(button))->click();
}

}  // namespace

class TestColorPicker : public QObject {
    Q_OBJECT
private slots:
    void opensAtInitialStateTopRight();
    void slidersGiveCode_data();
    void slidersGiveCode();
    void sliderStepsAndRelease();
    void opensShowingFieldCode_data();
    void opensShowingFieldCode();
    void okFillsTargetOfSlot_data();
    void okFillsTargetOfSlot();
    void lastBrowseDecidesTarget();
    void okAfterTargetClosedDropsCode();
    void fontBrowsePressedLastFillsFontColor();
    void cancelAndTitleBarWriteNothing_data();
    void cancelAndTitleBarWriteNothing();
};

void TestColorPicker::opensAtInitialStateTopRight()
{
    EditorFixture f;
    f.Start();
    ShowColorPicker(f.editor(), 2);
    ColorPickerDialog* picker = Picker(f);
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->windowTitle(), QStringLiteral("色参照"));
    QCOMPARE(f.state().ColorTarget, 2);
    QCOMPARE(picker->Code(), QStringLiteral("#000000"));
    QCOMPARE(picker->PreviewColor(), QColor(Qt::black));
    const QRect screen = f.platform.screen;
    QCOMPARE(picker->frameGeometry().top(), screen.top());
    QCOMPARE(picker->frameGeometry().right(), screen.right());

    // A new opening after a close starts from black again.
    SetSliders(picker, 1, 2, 3);
    picker->close();
    QTRY_VERIFY(!f.editor().form5);
    ShowColorPicker(f.editor(), 2);
    QCOMPARE(Picker(f)->Code(), QStringLiteral("#000000"));
    QCOMPARE(Bar(Picker(f), 1)->value(), 0);
}

void TestColorPicker::slidersGiveCode_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("code");
    QTest::newRow("orange") << 255 << 128 << 0 << "#FF8000";
    QTest::newRow("blue with a little red, leading zeros") << 10 << 0 << 255 << "#0A00FF";
    QTest::newRow("white") << 255 << 255 << 255 << "#FFFFFF";
    QTest::newRow("back to black") << 0 << 0 << 0 << "#000000";
}

void TestColorPicker::slidersGiveCode()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(QString, code);
    EditorFixture f;
    f.Start();
    ShowColorPicker(f.editor(), 1);
    ColorPickerDialog* picker = Picker(f);
    SetSliders(picker, 7, 7, 7);  // away from the start, so each row changes something
    SetSliders(picker, r, g, b);
    QCOMPARE(picker->Code(), code);
    QCOMPARE(picker->findChild<QLineEdit*>("Text1")->text(), code);
    QCOMPARE(picker->findChild<QLabel*>("Picture1")->palette().color(QPalette::Window), QColor(r, g, b));
}

void TestColorPicker::sliderStepsAndRelease()
{
    EditorFixture f;
    f.Start();
    ShowColorPicker(f.editor(), 1);
    ColorPickerDialog* picker = Picker(f);
    QScrollBar* red = Bar(picker, 1);
    QCOMPARE(red->maximum(), 255);

    red->triggerAction(QAbstractSlider::SliderPageStepAdd);  // a click in the track
    QCOMPARE(red->value(), 10);
    red->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // a click on the arrow
    QCOMPARE(picker->Code(), QStringLiteral("#0B0000"));
    red->setValue(250);
    red->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(red->value(), 255);
    red->setValue(5);
    red->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(red->value(), 0);

    // Dragging the thumb changes nothing until it is released.
    QScrollBar* green = Bar(picker, 2);
    green->setSliderDown(true);
    green->setSliderPosition(200);
    QCOMPARE(picker->Code(), QStringLiteral("#000000"));
    QCOMPARE(picker->PreviewColor(), QColor(Qt::black));
    green->setSliderDown(false);
    QCOMPARE(picker->Code(), QStringLiteral("#00C800"));
    QCOMPARE(picker->PreviewColor(), QColor(0, 200, 0));
}

void TestColorPicker::opensShowingFieldCode_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QColor>("sliders");  // the colour the sliders show
    QTest::newRow("body colour code") << 3 << "#12AB9f" << QColor(0x12, 0xAB, 0x9F);
    QTest::newRow("font colour code") << 6 << "#FF8000" << QColor(255, 128, 0);
    QTest::newRow("text that is no code: shown, sliders at black") << 2 << "red" << QColor(Qt::black);
    QTest::newRow("empty field") << 6 << "" << QColor(Qt::black);
}

void TestColorPicker::opensShowingFieldCode()
{
    QFETCH(int, slot);
    QFETCH(QString, held);
    QFETCH(QColor, sliders);
    EditorFixture f;
    f.Start();
    FieldDialog fcolor;
    FieldDialog form4;
    f.editor().fcolor = &fcolor;
    f.editor().form4 = &form4;
    (slot == 6 ? form4 : fcolor).held.insert(slot, held);

    ShowColorPicker(f.editor(), slot);
    ColorPickerDialog* picker = Picker(f);
    QCOMPARE(picker->Code(), held);
    QCOMPARE(picker->PreviewColor(), sliders);
    QCOMPARE(QColor(Bar(picker, 1)->value(), Bar(picker, 2)->value(), Bar(picker, 3)->value()), sliders);
    // OK without a change gives the field back what it held.
    Press(picker, "Command1");
    QCOMPARE((slot == 6 ? form4 : fcolor).fields, (QList<QPair<int, QString>>{{slot, held}}));
}

void TestColorPicker::okFillsTargetOfSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("typed");  // typed into the code box; empty = none
    QTest::addColumn<bool>("bodyColors");
    for (int slot = 1; slot <= 5; ++slot)
        QTest::addRow("body colours slot %d", slot) << slot << QString() << true;
    QTest::newRow("font colour slot 6") << 6 << QString() << false;
    QTest::newRow("typed code goes in unchanged") << 3 << " red \"赤\"" << true;
    QTest::newRow("typed code into the font dialog") << 6 << "#12" << false;
}

void TestColorPicker::okFillsTargetOfSlot()
{
    QFETCH(int, slot);
    QFETCH(QString, typed);
    QFETCH(bool, bodyColors);
    EditorFixture f;
    f.Start();
    FieldDialog fcolor;
    FieldDialog form4;
    f.editor().fcolor = &fcolor;
    f.editor().form4 = &form4;

    ShowColorPicker(f.editor(), slot);
    ColorPickerDialog* picker = Picker(f);
    SetSliders(picker, 255, 128, 0);
    if (!typed.isEmpty())
        picker->findChild<QLineEdit*>("Text1")->setText(typed);
    Press(picker, "Command1");

    const QString code = typed.isEmpty() ? QStringLiteral("#FF8000") : typed;
    FieldDialog& filled = bodyColors ? static_cast<FieldDialog&>(fcolor) : form4;
    FieldDialog& other = bodyColors ? form4 : static_cast<FieldDialog&>(fcolor);
    QCOMPARE(filled.fields, (QList<QPair<int, QString>>{{slot, code}}));
    QVERIFY(other.fields.isEmpty());
    QTRY_VERIFY(!f.editor().form5);
    QCOMPARE(f.state().ColorTarget, slot);
}

void TestColorPicker::lastBrowseDecidesTarget()
{
    EditorFixture f;
    f.Start();
    FieldDialog fcolor;
    FieldDialog form4;
    f.editor().fcolor = &fcolor;
    f.editor().form4 = &form4;

    ShowColorPicker(f.editor(), 3);
    ColorPickerDialog* first = Picker(f);
    SetSliders(first, 0, 0, 255);
    ShowColorPicker(f.editor(), 6);
    QCOMPARE(Picker(f), first);                       // the same window, brought forward
    QCOMPARE(first->Code(), QStringLiteral("#0000FF"));  // sliders where they stood
    Press(first, "Command1");
    QCOMPARE(form4.fields, (QList<QPair<int, QString>>{{6, "#0000FF"}}));
    QVERIFY(fcolor.fields.isEmpty());
}

void TestColorPicker::okAfterTargetClosedDropsCode()
{
    EditorFixture f;
    f.Start();
    auto* fcolor = new FieldDialog;
    f.editor().fcolor = fcolor;
    ShowColorPicker(f.editor(), 2);
    delete fcolor;  // the body colours dialog was closed meanwhile
    QVERIFY(!f.editor().fcolor);
    Press(Picker(f), "Command1");
    QTRY_VERIFY(!f.editor().form5);

    // A slot that names no field writes nothing either.
    FieldDialog form4;
    f.editor().form4 = &form4;
    ShowColorPicker(f.editor(), 0);
    Press(Picker(f), "Command1");
    QVERIFY(form4.fields.isEmpty());
}

void TestColorPicker::fontBrowsePressedLastFillsFontColor()
{
    // The real dialogs: the picker opened from the body colours dialog, then
    // the font dialog's browse button pressed before OK.
    EditorFixture f;
    f.Start();
    ShowBodyColorDialog(f.editor());
    auto* fcolor = qobject_cast<BodyColorDialog*>(f.editor().fcolor.data());
    fcolor->Command3->click();
    ColorPickerDialog* picker = Picker(f);
    SetSliders(picker, 255, 128, 0);
    ShowFontDialog(f.editor());
    auto* form4 = qobject_cast<FontDialog*>(f.editor().form4.data());
    QVERIFY(form4);
    const QString fontColorBefore = form4->Text2->text();
    form4->Command1->click();
    QCOMPARE(Picker(f), picker);
    Press(picker, "Command1");
    QCOMPARE(form4->Text2->text(), QStringLiteral("#FF8000"));
    QCOMPARE(fcolor->Text2->text(), QStringLiteral("#000000"));
    QVERIFY(fontColorBefore != form4->Text2->text());

    // Cancel leaves the target field unchanged.
    fcolor->Command5->click();
    SetSliders(Picker(f), 1, 1, 1);
    Press(Picker(f), "Command2");
    QCOMPARE(fcolor->Text4->text(), QStringLiteral("#00FF00"));
}

void TestColorPicker::cancelAndTitleBarWriteNothing_data()
{
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<int>("toolboxOn");
    QTest::newRow("cancel, palette switched on") << false << 1;
    QTest::newRow("cancel, palette switched off") << false << 0;
    QTest::newRow("title bar, palette switched on") << true << 1;
    QTest::newRow("title bar, palette switched off") << true << 0;
}

void TestColorPicker::cancelAndTitleBarWriteNothing()
{
    QFETCH(bool, titleBar);
    QFETCH(int, toolboxOn);
    EditorFixture f;
    f.Start();
    FieldDialog fcolor;
    f.editor().fcolor = &fcolor;
    f.state().ToolboxOn = toolboxOn;
    HidePalette(f.editor());

    ShowColorPicker(f.editor(), 1);
    SetSliders(Picker(f), 1, 2, 3);
    if (titleBar)
        Picker(f)->close();
    else
        Press(Picker(f), "Command2");
    QTRY_VERIFY(!f.editor().form5);
    QVERIFY(fcolor.fields.isEmpty());
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn == 1);
    QCOMPARE(f.state().ColorTarget, 1);
}

QTEST_MAIN(TestColorPicker)
#include "tst_color_picker.moc"
