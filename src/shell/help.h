#pragma once

#include <QString>

class Editor;

// Help menu: opens the help document at its contents with the desktop's
// default program and returns at once.
void ShowHelpFile(Editor& editor);

// The help document: installed beside the program (<bin>/../share/pomuro/help),
// else the one in the source tree the program was built from.
QString HelpFilePath(const QString& programFolder);
