#pragma once

#include "scripted_platform.h"
#include "shell/application.h"

#include <memory>

class MainWindow;
class QToolButton;
class TextArea;
class PaletteWindow;

// A fresh editor on a scripted desktop, started as the program starts, for
// one test. Prepare `platform` (settings, answers) before Start.
struct EditorFixture {
    ScriptedPlatform platform;
    std::unique_ptr<Application> app;

    // Runs the start-up sequence and, when show is true, shows the main
    // window maximized as the program does.
    void Start(const QString& commandLine = QString(), bool show = true);

    Editor& editor() { return app->editor(); }
    SharedState& state() { return app->editor().state; }
    MainWindow& form1() { return app->mainWindow(); }
    TextArea& text1();
    PaletteWindow* palette();

    // Triggers a menu item by name; fails the test if it is missing or disabled.
    bool Trigger(const QString& menuItem);
    // Clicks a button of the palette or the main toolbar by key.
    bool ClickPalette(const QString& key);
    bool ClickToolbar(const QString& key);
    // Triggers a menu item and returns the dialog it opened in the editor's
    // slot; stops the test program when none opened.
    template <class Dialog>
    Dialog& OpenByMenu(const QString& menuItem, QPointer<Dialog> Editor::*slot)
    {
        Trigger(menuItem);
        Dialog* dialog = (editor().*slot).data();
        if (!dialog)
            qFatal("%s opened no %s", qPrintable(menuItem), Dialog::staticMetaObject.className());
        return *dialog;
    }
    // Puts text into the text area as a new document and selects a range.
    void SetDocument(const QString& text, qsizetype selStart = 0, qsizetype selLength = 0);
    // After a command that inserted text in place of the selection
    // [selStart, selStart + selLength) of before: the text area holds
    // expected, the caret stands right after the inserted text with nothing
    // selected, and the document is marked modified.
    void VerifyInsertedAtCaret(const QString& before, qsizetype selStart, qsizetype selLength,
                               const QString& expected);
};

// The rows of a test run once per way a dialog closes by its buttons: a
// column "closeBy" holding the object name of its OK or its cancel button.
void AddCloseButtonRows(const char* ok, const char* cancel);
