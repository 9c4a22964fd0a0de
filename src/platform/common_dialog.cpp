/*
 * The file, colour and font dialogs start from the properties, are run by the platform, and write
 * the user's choice back only when it was accepted, so a cancelled dialog leaves every property as
 * it was.
 */
#include "platform/common_dialog.h"

bool CommonDialog::ShowFile(bool save)
{
    const FileDialogRequest request{Filter, FileName, Flags, InitDir};
    const std::optional<QString> chosen =
        save ? platform_.SaveFileDialog(request) : platform_.OpenFileDialog(request);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

bool CommonDialog::ShowOpen() { return ShowFile(false); }

bool CommonDialog::ShowSave() { return ShowFile(true); }

bool CommonDialog::ShowColor()
{
    const std::optional<QColor> chosen = platform_.ColorDialog(Color, Flags);
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}

bool CommonDialog::ShowFont()
{
    const FontChoice initial{FontName, FontSize, FontBold, FontItalic,
                             FontUnderline, FontStrikethru, Color};
    const std::optional<FontChoice> chosen = platform_.FontDialog(initial, Flags);
    if (!chosen)
        return false;
    FontName = chosen->name;
    FontSize = chosen->size;
    FontBold = chosen->bold;
    FontItalic = chosen->italic;
    FontUnderline = chosen->underline;
    FontStrikethru = chosen->strikeout;
    // ShowColor works on this same Color, so a colour accepted in either dialog is the one that
    // the other starts from next time.
    Color = chosen->color;
    return true;
}

bool CommonDialog::ShowPrinter(QPrinter& printer) { return platform_.PrintDialog(printer, Flags); }

bool CommonDialog::ShowHelp() { return platform_.OpenWithDefaultProgram(HelpFile); }
