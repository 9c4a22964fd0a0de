// The colour picker: sliders to colour codes, and OK filling the field of the
// slot chosen last, whichever dialog it belongs to.
#include "dialogs/auto_page.h"
#include "dialogs/body_color_dialog.h"
#include "dialogs/color_picker.h"
#include "dialogs/font_dialog.h"
#include "editor_fixture.h"
#include "editor/palette_visibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The real dialogs whose colour fields the picker fills: the body colours
// dialog (slots 1 to 5, with their previews) and the font dialog (slot 6).
struct Targets {
    BodyColorDialog* fcolor = nullptr;
    FontDialog* form4 = nullptr;

    // The code in the field of every slot whose dialog is open.
    QMap<int, QString> Fields() const
    {
        QMap<int, QString> fields;
        if (fcolor) {
            const QLineEdit* boxes[] = {fcolor->Text1, fcolor->Text2, fcolor->Text3, fcolor->Text4, fcolor->Text5};
            for (int slot = 1; slot <= 5; ++slot)
                fields[slot] = boxes[slot - 1]->text();
        }
        if (form4)
            fields[6] = form4->Text2->text();
        return fields;
    }
    // Presses the browse button of a slot's colour field, which opens the
    // picker for it.
    void Browse(int slot) const
    {
        if (slot == 6) {
            form4->Command1->click();
            return;
        }
        QPushButton* buttons[] = {fcolor->Command2, fcolor->Command3, fcolor->Command4, fcolor->Command5,
                                  fcolor->Command6};
        buttons[slot - 1]->click();
    }
    // The body colours dialog's preview colour of every slot.
    QMap<int, QColor> Previews() const
    {
        QMap<int, QColor> previews;
        if (!fcolor)
            return previews;
        previews[1] = fcolor->Picture1->palette().color(QPalette::Window);
        const QLabel* labels[] = {fcolor->Label5, fcolor->Label6, fcolor->Label7, fcolor->Label8};
        for (int slot = 2; slot <= 5; ++slot)
            previews[slot] = labels[slot - 2]->palette().color(QPalette::WindowText);
        return previews;
    }
};

// Opens the body colours dialog and, when font is true, the font dialog.
Targets OpenTargets(EditorFixture& f, bool font = true)
{
    OpenBodyColorDialog(f.editor());
    if (font)
        ShowFontDialog(f.editor());
    return {f.editor().fcolor.data(), f.editor().form4.data()};
}

ColorPickerDialog* Picker(EditorFixture& f) { return f.editor().form5.data(); }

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
    void opensAtInitialStateWhereThePlatformPlacesIt();
    void typedCodeMovesSliders_data();
    void typedCodeMovesSliders();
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

void TestColorPicker::opensAtInitialStateWhereThePlatformPlacesIt()
{
    EditorFixture f;
    f.Start();
    ShowColorPicker(f.editor(), 2, QString());
    ColorPickerDialog* picker = Picker(f);
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->windowTitle(), QStringLiteral("色参照"));
    QCOMPARE(f.state().ColorTarget, 2);
    QCOMPARE(picker->Code(), QStringLiteral("#000000"));
    QCOMPARE(picker->PreviewColor(), QColor(Qt::black));
    // No position is forced on it: the platform (the window manager) places
    // it as any new window, not in the screen's top right corner.
    QVERIFY(!picker->testAttribute(Qt::WA_Moved));
    QVERIFY(picker->frameGeometry().topRight() != f.platform.screen.topRight());

    // A new opening after a close starts from black again.
    SetSliders(picker, 1, 2, 3);
    picker->close();
    QTRY_VERIFY(!f.editor().form5);
    ShowColorPicker(f.editor(), 2, QString());
    QCOMPARE(Picker(f)->Code(), QStringLiteral("#000000"));
    QCOMPARE(Bar(Picker(f), 1)->value(), 0);
}

void TestColorPicker::typedCodeMovesSliders_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QColor>("sliders");  // where the sliders stand afterwards
    const QColor start(1, 2, 3);
    QTest::newRow("upper case") << "#FF8000" << QColor(255, 128, 0);
    QTest::newRow("lower and mixed case") << "#12ab9F" << QColor(0x12, 0xAB, 0x9F);
    QTest::newRow("blanks around the code") << " #00FF00 " << QColor(0, 255, 0);
    QTest::newRow("white") << "#FFFFFF" << QColor(255, 255, 255);
    QTest::newRow("too short: sliders stay") << "#FF80" << start;
    QTest::newRow("no hash: sliders stay") << "FF8000" << start;
    QTest::newRow("not hex: sliders stay") << "#GG8000" << start;
    QTest::newRow("colour name: sliders stay") << "red" << start;
    QTest::newRow("emptied: sliders stay") << "" << start;
}

void TestColorPicker::typedCodeMovesSliders()
{
    QFETCH(QString, typed);
    QFETCH(QColor, sliders);
    EditorFixture f;
    f.Start();
    const Targets targets = OpenTargets(f, false);
    targets.Browse(2);
    ColorPickerDialog* picker = Picker(f);
    SetSliders(picker, 1, 2, 3);
    auto* code = picker->findChild<QLineEdit*>("Text1");
    code->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(code, Qt::Key_Delete);
    else
        QTest::keyClicks(code, typed);

    QCOMPARE(QColor(Bar(picker, 1)->value(), Bar(picker, 2)->value(), Bar(picker, 3)->value()), sliders);
    QCOMPARE(picker->PreviewColor(), sliders);
    // The box keeps what was typed, with the caret after it.
    QCOMPARE(code->text(), typed);
    QCOMPARE(code->cursorPosition(), typed.size());

    // The sliders still write their code when moved afterwards.
    Bar(picker, 3)->setValue(0x40);
    const QString moved = u'#' + QColor(sliders.red(), sliders.green(), 0x40).name().mid(1).toUpper();
    QCOMPARE(code->text(), moved);
    // OK gives the field the code and the preview its colour.
    Press(picker, "Command1");
    QCOMPARE(targets.Fields().value(2), moved);
    QCOMPARE(targets.Previews().value(2), QColor(sliders.red(), sliders.green(), 0x40));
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
    ShowColorPicker(f.editor(), 1, QString());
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
    ShowColorPicker(f.editor(), 1, QString());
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
    QTest::newRow("empty field: black") << 6 << "" << QColor(Qt::black);
}

void TestColorPicker::opensShowingFieldCode()
{
    QFETCH(int, slot);
    QFETCH(QString, held);
    QFETCH(QColor, sliders);
    EditorFixture f;
    f.Start();
    const Targets targets = OpenTargets(f);
    if (slot == 6)
        targets.form4->SetColorField(slot, held);
    else
        targets.fcolor->SetColorField(slot, held);

    targets.Browse(slot);
    ColorPickerDialog* picker = Picker(f);
    const QString shown = held.isEmpty() ? QStringLiteral("#000000") : held;
    QCOMPARE(picker->Code(), shown);
    QCOMPARE(picker->PreviewColor(), sliders);
    QCOMPARE(QColor(Bar(picker, 1)->value(), Bar(picker, 2)->value(), Bar(picker, 3)->value()), sliders);
    // OK without a change gives the field back what it held.
    Press(picker, "Command1");
    QCOMPARE(targets.Fields().value(slot), shown);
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
    const Targets targets = OpenTargets(f);
    QMap<int, QString> fields = targets.Fields();
    QMap<int, QColor> previews = targets.Previews();

    targets.Browse(slot);
    ColorPickerDialog* picker = Picker(f);
    SetSliders(picker, 255, 128, 0);
    if (!typed.isEmpty())
        picker->findChild<QLineEdit*>("Text1")->setText(typed);
    Press(picker, "Command1");

    // Only the field of the slot changes, in the dialog it belongs to.
    fields[slot] = typed.isEmpty() ? QStringLiteral("#FF8000") : typed;
    QCOMPARE(targets.Fields(), fields);
    // The preview shows the code the field now holds, when it names a colour.
    const QColor named = QColor::fromString(fields[slot].trimmed());
    if (bodyColors && named.isValid())
        previews[slot] = named;
    QCOMPARE(targets.Previews(), previews);
    QTRY_VERIFY(!f.editor().form5);
    QCOMPARE(f.state().ColorTarget, slot);
}

void TestColorPicker::lastBrowseDecidesTarget()
{
    EditorFixture f;
    f.Start();
    const Targets targets = OpenTargets(f);
    QMap<int, QString> fields = targets.Fields();

    targets.Browse(3);
    ColorPickerDialog* first = Picker(f);
    SetSliders(first, 0, 0, 255);
    targets.Browse(6);
    QCOMPARE(Picker(f), first);                       // the same window, brought forward
    QCOMPARE(first->Code(), QStringLiteral("#0000FF"));  // sliders where they stood
    Press(first, "Command1");
    fields[6] = QStringLiteral("#0000FF");
    QCOMPARE(targets.Fields(), fields);
}

void TestColorPicker::okAfterTargetClosedDropsCode()
{
    EditorFixture f;
    f.Start();
    Targets targets = OpenTargets(f, false);
    targets.Browse(2);
    targets.fcolor->close();  // the body colours dialog was closed meanwhile
    QVERIFY(!f.editor().fcolor);
    Press(Picker(f), "Command1");
    QTRY_VERIFY(!f.editor().form5);

    // A slot that names no field writes nothing either.
    targets = OpenTargets(f);
    const QMap<int, QString> fields = targets.Fields();
    targets.Browse(1);
    targets.Browse(6);
    ShowColorPicker(f.editor(), 0, QString());
    Press(Picker(f), "Command1");
    QCOMPARE(targets.Fields(), fields);
}

void TestColorPicker::fontBrowsePressedLastFillsFontColor()
{
    // The real dialogs: the picker opened from the body colours dialog, then
    // the font dialog's browse button pressed before OK.
    EditorFixture f;
    f.Start();
    ShowBodyColorDialog(f.editor());
    BodyColorDialog* fcolor = f.editor().fcolor.data();
    fcolor->Command3->click();
    ColorPickerDialog* picker = Picker(f);
    SetSliders(picker, 255, 128, 0);
    ShowFontDialog(f.editor());
    FontDialog* form4 = f.editor().form4.data();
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
    const Targets targets = OpenTargets(f, false);
    const QMap<int, QString> fields = targets.Fields();
    const QMap<int, QColor> previews = targets.Previews();
    f.state().ToolboxOn = toolboxOn;
    HidePalette(f.editor());

    targets.Browse(1);
    SetSliders(Picker(f), 1, 2, 3);
    if (titleBar)
        Picker(f)->close();
    else
        Press(Picker(f), "Command2");
    QTRY_VERIFY(!f.editor().form5);
    QCOMPARE(targets.Fields(), fields);
    QCOMPARE(targets.Previews(), previews);
    QCOMPARE(PaletteVisible(f.editor()), toolboxOn == 1);
    QCOMPARE(f.state().ColorTarget, 1);
}

QTEST_MAIN(TestColorPicker)
#include "tst_color_picker.moc"
