/*
 * Runs the real application inside the test process on a scripted platform, and drives it through
 * its menu, palette and toolbar. Start creates the application, and the other fixture members
 * reach its windows through it, so Start comes first. A failed lookup is recorded with
 * QTest::qFail, which does not leave the calling function, so the helpers also return false for
 * the test to stop on.
 */
#include "editor_fixture.h"

#include "editor/palette_window.h"
#include "shell/document_loader.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

void EditorFixture::Start(const QString& commandLine, bool show)
{
    app = std::make_unique<Application>(platform, commandLine);
    if (show) {
        app->Show();
        // The palette comes once the main window is on the screen. A desktop
        // leaves the main window active, since the palette shows without
        // activating; the offscreen platform activates what it shows last.
        if (!QTest::qWaitForWindowExposed(&form1()))
            qWarning("the main window was not shown");
        form1().activateWindow();
        if (!QTest::qWaitForWindowActive(&form1()))
            qWarning("the main window did not become active");
        QApplication::processEvents();
    }
    // The start-up file arrives once it has been read.
    QTRY_VERIFY_WITH_TIMEOUT(!DocumentLoading(editor()), 20000);
}

TextArea& EditorFixture::text1() { return form1().Text1(); }

PaletteWindow* EditorFixture::palette() { return editor().form2; }

bool EditorFixture::Trigger(const QString& menuItem)
{
    QAction* action = form1().MenuAction(menuItem);
    if (!action) {
        QTest::qFail(qPrintable(QStringLiteral("no menu item ") + menuItem), __FILE__, __LINE__);
        return false;
    }
    // Triggering a disabled action does nothing, so without this check the test would go on as if
    // the command had run.
    if (!action->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("menu item disabled: ") + menuItem), __FILE__, __LINE__);
        return false;
    }
    // Directly connected handlers run before trigger() returns, so answers to the command's
    // questions must be scripted beforehand.
    action->trigger();
    return true;
}

bool EditorFixture::ClickPalette(const QString& key)
{
    PaletteWindow* form2 = palette();
    // A missing palette and an unknown key both end in a null button and fail alike.
    QToolButton* button = form2 ? form2->Button(key) : nullptr;
    if (!button) {
        QTest::qFail(qPrintable(QStringLiteral("no palette button ") + key), __FILE__, __LINE__);
        return false;
    }
    button->click();
    return true;
}

bool EditorFixture::ClickToolbar(const QString& key)
{
    QToolButton* button = form1().ToolbarButton(key);
    if (!button) {
        QTest::qFail(qPrintable(QStringLiteral("no toolbar button ") + key), __FILE__, __LINE__);
        return false;
    }
    button->click();
    return true;
}

void EditorFixture::SetDocument(const QString& text, qsizetype selStart, qsizetype selLength)
{
    text1().SetText(text);
    // The selection comes second because its offsets count in the new text.
    text1().SetSelection(selStart, selLength);
}

void EditorFixture::VerifyInsertedAtCaret(const QString& before, qsizetype selStart, qsizetype selLength,
                                          const QString& expected)
{
    QCOMPARE(text1().Text(), expected);
    // For "abc" with "b" selected and "a<B>b</B>c" expected, 10 - (3 - 1) = 8 characters were
    // inserted, so the caret belongs at 1 + 8 = 9.
    const qsizetype inserted = expected.size() - (before.size() - selLength);
    QCOMPARE(text1().SelStart(), selStart + inserted);
    QCOMPARE(text1().SelLength(), qsizetype(0));
    QCOMPARE(state().Modified, 1);
}

void AddCloseButtonRows(const char* ok, const char* cancel)
{
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("closed by OK") << QString::fromLatin1(ok);
    QTest::newRow("closed by cancel") << QString::fromLatin1(cancel);
}
