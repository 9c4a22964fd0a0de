/*
 * Builds the text that a new HTML5 document starts with and keeps the user's choice between that
 * and the classic start. The choice lives in editor.state.NewTemplate: LoadNewTemplateSetting
 * fills it from the settings, ChooseNewTemplate changes it and stores it, and PutNewTemplate reads
 * it. PutNewTemplate also takes the encoding and line end from the shared state, so these must be
 * set before it is called.
 */
#include "shell/new_template.h"

#include "document/encoding_detection.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"

#include <span>

namespace {

// Both storing and loading take the name from here, so a stored choice is found again at the next
// load.
QString TemplateName(TemplateKind kind)
{
    return kind == TemplateKind::Html5 ? QStringLiteral("html5") : QStringLiteral("classic");
}

}  // namespace

QString Html5TemplateText(TextEncoding encoding, LineEnd lineEnd)
{
    const QString lines[] = {
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html lang=\"ja\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta charset=\"%1\">").arg(CharsetNameOf(encoding)),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<title></title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QString(),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    const QString lineBreak = lineEnd == LineEnd::Lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString text = lines[0];
    for (const QString& line : std::span(lines).subspan(1))
        text += lineBreak + line;
    return text;
}

void ChooseNewTemplate(Editor& editor, TemplateKind kind)
{
    editor.state.NewTemplate = kind;
    editor.platform.WriteSetting(settings::NewTemplate.Section(), settings::NewTemplate.Key(), TemplateName(kind));
}

void LoadNewTemplateSetting(Editor& editor)
{
    // The current template's name goes in as the value to fall back on.
    const QString value = editor.platform
                              .ReadSetting(settings::NewTemplate.Section(), settings::NewTemplate.Key(),
                                           TemplateName(editor.state.NewTemplate))
                              .trimmed();
    // Case is ignored, so "HTML5" selects Html5; a value matching neither name assigns nothing.
    for (const TemplateKind kind : {TemplateKind::Classic, TemplateKind::Html5})
        if (value.compare(TemplateName(kind), Qt::CaseInsensitive) == 0)
            editor.state.NewTemplate = kind;
}

void PutNewTemplate(Editor& editor)
{
    SharedState& state = editor.state;
    if (state.NewTemplate != TemplateKind::Html5)
        return;
    const QString text = Html5TemplateText(state.DocumentEncoding, state.DocumentLineEnd);
    TextArea& text1 = editor.Text1();
    text1.SetText(text);
    text1.SetDocumentLineEnd(state.DocumentLineEnd);
    // The caret on the empty line between the body's tags.
    const QString body = QStringLiteral("<body>");
    // Steps over the tag and the break after it: with <body> at offset 100 the caret goes to 107
    // for LF and 108 for CR LF, where CR and LF count as two characters.
    const qsizetype bodyLine = text.indexOf(body) + body.size() + (state.DocumentLineEnd == LineEnd::Lf ? 1 : 2);
    text1.SetSelStart(bodyLine);
}
