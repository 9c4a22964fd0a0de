#include "shell/load_settings.h"

#include "check/check_panel.h"
#ifdef POMURO_PREVIEW
#include "preview/preview_panel.h"
#endif

#include "editor/color_value.h"
#include "editor/editor.h"
#include "editor/editor_font.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "shell/document_format.h"
#include "check/check_panel.h"
#include "search/find_dialog.h"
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
    const QPalette system = text1.palette();

    const QString back = ToColorValueText(text1.BackColor());
    if (const auto colour = FromColorValueText(Read(editor, settings::BackColor, back), system))
        text1.SetBackColor(*colour);

    QFont font = text1.font();
    const QString face = Read(editor, settings::FontName, font.family());
    if (!face.isEmpty() && face != font.family()) {
        SetFontFace(font, face);
        text1.setFont(font);
    }

    const QString sizeText = Read(editor, settings::FontSize, QString::number(font.pointSizeF()));
    bool ok = false;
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
    // The check results panel opens as it was left.
    if (CheckPanel* panel = editor.checkPanel) {
        if (const auto open = ParseTruthValue(Read(editor, settings::CheckPanel, TruthText(!panel->isHidden()))))
            panel->setVisible(*open);
    }
#ifdef POMURO_PREVIEW
    // So does the live preview; its engine starts only once it is shown.
    if (PreviewPanel* panel = editor.previewPanel) {
        if (const auto open = ParseTruthValue(Read(editor, settings::Preview, TruthText(!panel->isHidden()))))
            panel->setVisible(*open);
    }
#endif
}
