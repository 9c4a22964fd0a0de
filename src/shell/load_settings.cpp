/*
 * Brings the stored colours and font back into the text area, then has the other modules load
 * their settings and shows or hides the docks. Each value read here is asked for with the present
 * one, as text, for a fallback, and is applied only if it is usable. The font is built up in one
 * local copy, so each step keeps what the earlier ones set.
 */
#include "shell/load_settings.h"

#include "editor/color_value.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "shell/document_format.h"
#include "editor/remembered_dock.h"
#include "search/find_dialog.h"
#include "shell/main_window.h"
#include "shell/new_template.h"
#include "shell/tag_case_setting.h"
#include "shell/view_switches.h"

namespace {

QString Read(Editor& editor, const SettingKey& key, const QString& current)
{
    return editor.platform.ReadSetting(key.Section(), key.Key(), current);
}

QString TruthText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

// Tries the two words first, then a number, where zero is false and the rest true: "-1" gives
// true, "0" false, and "yes" or an empty text std::nullopt.
std::optional<bool> ParseTruthValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

void LoadSettings(Editor& editor)
{
    TextArea& text1 = editor.Text1();
    // Taken before any colour is set, so both colours are resolved against the same palette.
    const QPalette system = text1.palette();

    const QString back = ToColorValueText(text1.BackColor());
    if (const auto colour = FromColorValueText(Read(editor, settings::BackColor, back), system))
        text1.SetBackColor(*colour);

    QFont font = text1.font();
    const QString face = Read(editor, settings::FontName, font.family());
    // An empty or unchanged name leaves the font as it is.
    if (!face.isEmpty() && face != font.family()) {
        SetFontFace(font, face);
        text1.setFont(font);
    }

    const QString sizeText = Read(editor, settings::FontSize, QString::number(font.pointSizeF()));
    bool ok = false;
    // ok turns false for text that is not wholly a number, such as "12pt"; "10.5" passes.
    const double size = sizeText.trimmed().toDouble(&ok);
    // A size outside 1 to 500 points would hide the text or outgrow the window.
    if (ok && size >= 1 && size <= 500) {
        font.setPointSizeF(size);
        text1.setFont(font);
    }

    if (const auto bold = ParseTruthValue(Read(editor, settings::FontBold, TruthText(font.bold())))) {
        font.setBold(*bold);
        text1.setFont(font);
    }
    if (const auto italic = ParseTruthValue(Read(editor, settings::FontItalic, TruthText(font.italic())))) {
        font.setItalic(*italic);
        text1.setFont(font);
    }

    const QString fore = ToColorValueText(text1.ForeColor());
    if (const auto colour = FromColorValueText(Read(editor, settings::ForeColor, fore), system))
        text1.SetForeColor(*colour);

    LoadDocumentFormatSettings(editor);
    LoadSwitches(editor);
    LoadTagCaseSetting(editor);
    LoadNewTemplateSetting(editor);
    LoadFindSettings(editor);
    // The docks open as they were left (the preview's engine starts only
    // once it is shown).
    if (editor.form1) {
        // isHidden tells whether the dock itself was hidden; isVisible would be false for every
        // dock while the main window is not yet shown.
        for (const MainWindow::RememberedDockItem& item : editor.form1->RememberedDocks())
            if (const auto open = ParseTruthValue(Read(editor, item.dock->Setting(), TruthText(!item.dock->isHidden()))))
                item.dock->setVisible(*open);
    }
}
