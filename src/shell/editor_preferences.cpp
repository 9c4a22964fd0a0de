#include "shell/editor_preferences.h"

#include "editor/palette_guard.h"
#include "editor/color_value.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "editor/settings_keys.h"
#include "shell/startup_file_dialog.h"
#include "editor/text_area.h"

#include <QFontInfo>

namespace {

void Write(Editor& editor, const SettingKey& key, const QString& value)
{
    editor.platform.WriteSetting(key.Section(), key.Key(), value);
}

QString TruthText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

void ShowStartupFileDialog(Editor& editor)
{
    if (StartupFileDialog* open = editor.form13.data()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new StartupFileDialog(editor);
    editor.form13 = dialog;
    dialog->show();
}

void ChooseEditorFont(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    CommonDialog& cd = editor.cd;
    const QFont current = text1.font();
    // The face the text area shows: a preferred face that is not installed
    // here is stood in for by the first installed one behind it.
    cd.FontName = QFontInfo(current).family();
    cd.FontSize = current.pointSizeF();
    cd.FontBold = current.bold();
    cd.FontItalic = current.italic();
    cd.Color = text1.ForeColor();
    PaletteGuard palette(editor);
    cd.Flags = kEditorFontDialogFlags;
    if (!cd.ShowFont())
        return;

    // Underline and strikeout from the dialog are not the editor's to show.
    QFont font = current;
    if (!cd.FontName.isEmpty())
        SetFontFace(font, cd.FontName);
    if (cd.FontSize > 0)
        font.setPointSizeF(cd.FontSize);
    font.setBold(cd.FontBold);
    font.setItalic(cd.FontItalic);
    text1.setFont(font);
    if (cd.Color.isValid())
        text1.SetForeColor(cd.Color);

    // What the text area took, in the order the store has always had it.
    const QFont taken = text1.font();
    Write(editor, settings::FontName, taken.family());
    Write(editor, settings::FontSize, QString::number(taken.pointSizeF()));
    Write(editor, settings::FontBold, TruthText(taken.bold()));
    Write(editor, settings::FontItalic, TruthText(taken.italic()));
    Write(editor, settings::ForeColor, ToColorValueText(text1.ForeColor()));
}

void ChooseEditorBackColor(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    PaletteGuard palette(editor);
    editor.cd.Color = text1.BackColor();
    if (!editor.cd.ShowColor())
        return;
    text1.SetBackColor(editor.cd.Color);
    Write(editor, settings::BackColor, ToColorValueText(text1.BackColor()));
}
