#pragma once

#include "editor/editor.h"

#include <QString>
#include <memory>

class MainWindow;
class QApplication;

// One run of the editor: its context and its main window, loaded by the
// start-up sequence.
class Application {
public:
    Application(Platform& platform, const QString& commandLine);
    ~Application();

    Editor& editor() { return editor_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    // Shows the main window, maximized the first time and as it was at the
    // last exit after that, which brings up the palette.
    void Show();

private:
    Editor editor_;
    std::unique_ptr<MainWindow> mainWindow_;
};

// Makes Qt's own dialogs and buttons speak Japanese.
void InstallJapaneseTranslations(QApplication& app);
