#include "shell/document_format.h"

#include "document/encoding_detection.h"
#include "editor/editor.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/status_bar.h"

#include <QAction>

#include <array>

namespace {

struct EncodingItems {
    TextEncoding encoding;
    const char16_t* saveItem;
    const char16_t* newItem;
};

constexpr std::array kEncodingItems{
    EncodingItems{TextEncoding::Cp932, menu_items::SaveCp932, menu_items::NewCp932},
    EncodingItems{TextEncoding::EucJp, menu_items::SaveEucJp, menu_items::NewEucJp},
    EncodingItems{TextEncoding::Iso2022Jp, menu_items::SaveIso2022Jp, menu_items::NewIso2022Jp},
    EncodingItems{TextEncoding::Utf8, menu_items::SaveUtf8, menu_items::NewUtf8},
    EncodingItems{TextEncoding::Utf8Bom, menu_items::SaveUtf8Bom, menu_items::NewUtf8Bom},
    EncodingItems{TextEncoding::Utf16LeBom, menu_items::SaveUtf16Le, menu_items::NewUtf16Le},
    EncodingItems{TextEncoding::Utf16BeBom, menu_items::SaveUtf16Be, menu_items::NewUtf16Be},
};

const QString kDeclarationTitle = QStringLiteral("文字コードの確認");

void Tick(MainWindow& form1, const char16_t* item, bool ticked)
{
    form1.MenuAction(QString::fromUtf16(item))->setChecked(ticked);
}

// A charset name in the letter case of the one it replaces.
QString NameLike(const QString& name, const QString& model)
{
    return model == model.toLower() ? name.toLower() : name;
}

}  // namespace

void ShowDocumentFormat(Editor& editor)
{
    if (!editor.form1)
        return;
    const SharedState& state = editor.state;
    MainWindow& form1 = editor.MainForm();
    form1.Status().ShowFormat(state.DocumentEncoding, state.DocumentLineEnd);
    form1.ShowDocumentState();
    for (const EncodingItems& items : kEncodingItems) {
        Tick(form1, items.saveItem, state.DocumentEncoding == items.encoding);
        Tick(form1, items.newItem, state.NewEncoding == items.encoding);
    }
    Tick(form1, menu_items::LineEndCrLf, state.DocumentLineEnd == LineEnd::CrLf);
    Tick(form1, menu_items::LineEndLf, state.DocumentLineEnd == LineEnd::Lf);
    Tick(form1, menu_items::NewLineEndCrLf, state.NewLineEnd == LineEnd::CrLf);
    Tick(form1, menu_items::NewLineEndLf, state.NewLineEnd == LineEnd::Lf);
    const bool hasFile = !state.SavedPath.isEmpty();
    for (const char16_t* item : {menu_items::Reopen, menu_items::ReopenDetected, menu_items::ReopenCp932,
                                 menu_items::ReopenEucJp, menu_items::ReopenIso2022Jp, menu_items::ReopenUtf8,
                                 menu_items::ReopenUtf16Le, menu_items::ReopenUtf16Be})
        form1.MenuAction(QString::fromUtf16(item))->setEnabled(hasFile);
}

void ChooseSaveEncoding(Editor& editor, TextEncoding encoding)
{
    SharedState& state = editor.state;
    if (state.DocumentEncoding != encoding) {
        state.DocumentEncoding = encoding;
        state.Modified = 1;
    }
    ShowDocumentFormat(editor);
}

QString WithLineEnds(QStringView text, LineEnd lineEnd)
{
    QString out;
    out.reserve(text.size() + (lineEnd == LineEnd::CrLf ? text.size() / 16 : 0));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            ++i;
        } else if (c != u'\n') {
            out += c;
            continue;
        }
        out += lineEnd == LineEnd::CrLf ? QLatin1StringView("\r\n") : QLatin1StringView("\n");
    }
    return out;
}

void ChooseLineEnd(Editor& editor, LineEnd lineEnd)
{
    SharedState& state = editor.state;
    if (state.DocumentLineEnd != lineEnd) {
        TextArea& text1 = editor.Text1();
        const QString text = text1.Text();
        const QString rewritten = WithLineEnds(text, lineEnd);
        // The caret keeps its place in the text: each break before it grows
        // or shrinks by one character.
        const qsizetype caret = text1.SelStart();
        const QStringView before = QStringView(text).first(caret);
        const qsizetype crLfs = before.count(QLatin1StringView("\r\n"));
        const qsizetype breaks = before.count(u'\n');
        state.DocumentLineEnd = lineEnd;
        // One step for Undo, the style with the text.
        text1.ChangeDocumentLineEnd(lineEnd, rewritten != text ? std::optional(rewritten) : std::nullopt);
        text1.SetSelStart(lineEnd == LineEnd::Lf ? caret - crLfs : caret + (breaks - crLfs));
        state.Modified = 1;
    }
    ShowDocumentFormat(editor);
}

void ChooseNewEncoding(Editor& editor, TextEncoding encoding)
{
    editor.state.NewEncoding = encoding;
    editor.platform.WriteSetting(settings::NewEncoding.Section(), settings::NewEncoding.Key(),
                                 EncodingName(encoding));
    ShowDocumentFormat(editor);
}

void ChooseNewLineEnd(Editor& editor, LineEnd lineEnd)
{
    editor.state.NewLineEnd = lineEnd;
    editor.platform.WriteSetting(settings::NewLineEnd.Section(), settings::NewLineEnd.Key(),
                                 LineEndName(lineEnd));
    ShowDocumentFormat(editor);
}

std::optional<TextEncoding> EncodingFromName(QStringView name)
{
    for (const EncodingItems& items : kEncodingItems)
        if (EncodingName(items.encoding) == name)
            return items.encoding;
    return std::nullopt;
}

void LoadDocumentFormatSettings(Editor& editor)
{
    SharedState& state = editor.state;
    auto read = [&](const SettingKey& key, const QString& current) {
        return editor.platform.ReadSetting(key.Section(), key.Key(), current).trimmed();
    };
    if (const auto encoding = EncodingFromName(read(settings::NewEncoding, EncodingName(state.NewEncoding))))
        state.NewEncoding = *encoding;
    const QString lineEnd = read(settings::NewLineEnd, LineEndName(state.NewLineEnd));
    if (lineEnd == LineEndName(LineEnd::CrLf) || lineEnd == LineEndName(LineEnd::Lf))
        state.NewLineEnd = lineEnd == u"LF" ? LineEnd::Lf : LineEnd::CrLf;
    // A new, untouched document takes the format; a document restored after
    // a crash keeps its own.
    if (state.SavedPath.isEmpty() && state.Modified == 0) {
        state.DocumentEncoding = state.NewEncoding;
        state.DocumentLineEnd = state.NewLineEnd;
        if (editor.form1)
            editor.Text1().SetDocumentLineEnd(state.NewLineEnd);
    }
    ShowDocumentFormat(editor);
}

DeclarationCheck CheckDeclaredCharset(Editor& editor, QStringView text, TextEncoding encoding)
{
    const DeclaredCharset declared = FindDeclaredCharset(text);
    if (!declared.found() || CharsetNameMatches(declared.name, encoding))
        return DeclarationCheck::Unchanged;
    const QString label = EncodingName(encoding);
    const QString question =
        QStringLiteral("このページは文字コードを「%1」と宣言していますが、「%2」で保存しようとしています。\r\n"
                       "宣言を「%2」に書き換えて保存しますか？")
            .arg(declared.name, label);
    switch (editor.platform.MessageBox(question, kDeclarationTitle, MessageButtons::YesNoCancel,
                                       MessageIcon::Question)) {
    case MessageAnswer::Yes:
        break;
    case MessageAnswer::No:
        return DeclarationCheck::Unchanged;
    default:
        return DeclarationCheck::Cancelled;
    }
    const QString name = NameLike(CharsetNameOf(encoding), declared.name);
    TextArea& text1 = editor.Text1();
    // The selection stays on the text it was on.
    qsizetype selStart = text1.SelStart();
    const qsizetype selLength = text1.SelLength();
    const qsizetype at = text1.ToDocumentPosition(int(declared.position));
    if (selStart >= at + declared.name.size())
        selStart += name.size() - declared.name.size();
    text1.SetSelection(at, declared.name.size());
    text1.SetSelText(name);
    text1.SetSelection(selStart, selLength);
    return DeclarationCheck::Rewritten;
}
