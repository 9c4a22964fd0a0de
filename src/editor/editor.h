#pragma once

#include "platform/common_dialog.h"
#include "platform/platform.h"
#include "editor/shared_state.h"

#include <QPointer>
#include <QWidget>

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

    // The other windows while they are open (null when closed). Each window's
    // own module casts to its class; a new opening after a close starts anew.
    QPointer<QWidget> form3;   // About box
    QPointer<QWidget> form4;   // font dialog
    QPointer<QWidget> form5;   // colour picker
    QPointer<QWidget> form6;   // image dialog
    QPointer<QWidget> form7;   // background music dialog
    QPointer<QWidget> form8;   // link dialog
    QPointer<QWidget> form9;   // replace dialog
    QPointer<QWidget> form10;  // dynamic document dialog
    QPointer<QWidget> form12;  // find dialog
    QPointer<QWidget> form13;  // start-up file dialog
    QPointer<QWidget> fcolor;  // body colours dialog

    QPointer<QObject> documentLoad;  // the reading of a document file, while it runs

    MainWindow& MainForm() const { return *form1; }
    TextArea& Text1() const;
};

// A command of the editor, as menu items and buttons run it.
using Command = void (*)(Editor&);
