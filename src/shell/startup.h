#pragma once

#include <QString>

class Editor;

// The command-line text after the program name: the arguments joined by
// single blanks, taken whole as one path.
QString CommandLineText(int argc, char** argv);
// The start-up sequence, run before the main window is first shown.
void RunStartupSequence(Editor& editor, const QString& commandLine);
