// The palette guard: the palette is hidden while the guard lives and comes
// back as its exit says, whether it is switched on or off.
#include "editor/palette_guard.h"
#include "editor/palette_visibility.h"
#include "editor_fixture.h"

#include <QTest>

class TestPaletteGuard : public QObject {
    Q_OBJECT
private slots:
    void exits_data();
    void exits();
};

namespace {

enum class Exit { Restore, KeepHidden, ShowOnExit };

}  // namespace

void TestPaletteGuard::exits_data()
{
    QTest::addColumn<int>("exit");
    QTest::addColumn<int>("toolboxOn");
    QTest::addColumn<bool>("visibleAfter");
    QTest::newRow("restore, switched on") << int(Exit::Restore) << 1 << true;
    QTest::newRow("restore, switched off") << int(Exit::Restore) << 0 << false;
    QTest::newRow("kept hidden, switched on") << int(Exit::KeepHidden) << 1 << false;
    QTest::newRow("kept hidden, switched off") << int(Exit::KeepHidden) << 0 << false;
    QTest::newRow("shown on exit, switched on") << int(Exit::ShowOnExit) << 1 << true;
    QTest::newRow("shown on exit, switched off") << int(Exit::ShowOnExit) << 0 << true;
}

void TestPaletteGuard::exits()
{
    QFETCH(int, exit);
    QFETCH(int, toolboxOn);
    QFETCH(bool, visibleAfter);
    EditorFixture f;
    f.Start();
    if (toolboxOn == 0)
        QVERIFY(f.Trigger("ツールボックス"));
    QCOMPARE(f.state().ToolboxOn, toolboxOn);
    ShowPalette(f.editor());
    {
        PaletteGuard palette(f.editor());
        QVERIFY(!PaletteVisible(f.editor()));
        if (Exit(exit) == Exit::KeepHidden)
            palette.KeepHidden();
        else if (Exit(exit) == Exit::ShowOnExit)
            palette.ShowOnExit();
        QVERIFY(!PaletteVisible(f.editor()));
    }
    QCOMPARE(PaletteVisible(f.editor()), visibleAfter);
    // The guard never switches the palette on or off.
    QCOMPARE(f.state().ToolboxOn, toolboxOn);
}

QTEST_MAIN(TestPaletteGuard)
#include "tst_palette_guard.moc"
