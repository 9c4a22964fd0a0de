#pragma once

class Editor;
class MainWindow;

// Furnishes the main window: makes the commands' actions, places them in the
// menu tree, on the toolbar and (as the palette is made) on the palette, and
// binds what the window shows to the shared state's signals, once. Commands
// then change the state and leave the showing to these bindings.
void BindMainWindow(Editor& editor, MainWindow& window);
