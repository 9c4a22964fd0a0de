#pragma once

#include "platform/common_dialog.h"
#include "platform/platform.h"
#include "shell/shared_state.h"

#include <QPointer>

class MainWindow;
class TextArea;
class ToolPalette;

// The editor context every command works on: the desktop, the shared common
// dialog, the shared state and the windows. Built fresh by each test.
class Editor {
public:
    explicit Editor(Platform& platform) : platform(platform), cd(platform) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    Platform& platform;
    CommonDialog cd;
    SharedState state;

    MainWindow* form1 = nullptr;       // the main window, for the whole run
    QPointer<ToolPalette> form2;       // the tool palette while it exists

    MainWindow& MainForm() const { return *form1; }
    TextArea& Text1() const;
};

// A command of the editor, as menu items and buttons run it.
using Command = void (*)(Editor&);
