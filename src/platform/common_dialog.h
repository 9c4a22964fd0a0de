#pragma once

#include "platform/platform.h"

#include <QColor>
#include <QString>

class QPrinter;

// The one common dialog object of the main window. Its properties persist
// between uses: the file name last chosen is proposed by the next file dialog,
// and flags set by one command stay set for the next. Each Show returns false
// when the user cancels.
class CommonDialog {
public:
    explicit CommonDialog(Platform& platform) : platform_(platform) {}

    QString Filter;
    QString FileName;
    QString InitDir;  // the folder a file dialog opens in when FileName is empty
    int Flags = 0;
    QColor Color;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    QString HelpFile;
    int HelpCommand = 0;

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();
    bool ShowPrinter(QPrinter& printer);
    // Opens HelpFile; there is no separate help viewer, so every help command
    // shows the document from its contents.
    bool ShowHelp();

private:
    bool ShowFile(bool save);
    Platform& platform_;
};
