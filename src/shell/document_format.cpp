#include "shell/document_format.h"

#include "document/encoding_detection.h"
#include "document/encoding_table.h"
#include "editor/editor.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "shell/status_bar.h"

namespace {

const QString kDeclarationTitle = QStringLiteral("文字コードの確認");

// A charset name in the letter case of the one it replaces.
QString NameLike(const QString& name, const QString& model)
{
    // Only an all-lowercase model changes the name: "UTF-8" replacing "shift_jis" becomes "utf-8",
    // but replacing "Shift_JIS" it stays "UTF-8".
    return model == model.toLower() ? name.toLower() : name;
}

}  // namespace

void ChooseSaveEncoding(Editor& editor, TextEncoding encoding)
{
    SharedState& state = editor.state;
    if (state.DocumentEncoding != encoding) {
        state.DocumentEncoding = encoding;
        state.Modified = true;
    }
}

QString WithLineEnds(QStringView text, LineEnd lineEnd)
{
    QString out;
    // Room for one extra character in 16, so 1600 characters reserve 1700. It is only an estimate;
    // the string grows if there are more breaks.
    out.reserve(text.size() + (lineEnd == LineEnd::CrLf ? text.size() / 16 : 0));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            // Steps onto the line feed so that the pair yields one break. A carriage return on its
            // own is copied as ordinary text: "a\r\nb\nc" becomes "a\nb\nc" for Lf and
            // "a\r\nb\r\nc" for CrLf.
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
        state.Modified = true;
    }
}

void ChooseNewEncoding(Editor& editor, TextEncoding encoding)
{
    editor.state.NewEncoding = encoding;
    editor.platform.WriteSetting(settings::NewEncoding.Section(), settings::NewEncoding.Key(), EncodingName(encoding));
}

void ChooseNewLineEnd(Editor& editor, LineEnd lineEnd)
{
    editor.state.NewLineEnd = lineEnd;
    editor.platform.WriteSetting(settings::NewLineEnd.Section(), settings::NewLineEnd.Key(), LineEndName(lineEnd));
}

std::optional<TextEncoding> EncodingFromName(QStringView name)
{
    for (const EncodingRow& row : kEncodingTable)
        if (name == QStringView(row.label))
            return row.encoding;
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
    if (state.SavedPath().isEmpty() && !state.Modified) {
        state.DocumentEncoding = state.NewEncoding;
        state.DocumentLineEnd = state.NewLineEnd;
        if (editor.form1)
            editor.Text1().SetDocumentLineEnd(state.NewLineEnd);
    }
}

DeclarationCheck CheckDeclaredCharset(Editor& editor, QStringView text, TextEncoding encoding)
{
    const DeclaredCharset declared = FindDeclaredCharset(text);
    if (!declared.Found() || CharsetNameMatches(declared.name, encoding))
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
    // (Document().text holds no splits of long lines: its places are the unsplit ones.)
    const qsizetype at = text1.ToDocumentPosition(text1.FromUnsplitPosition(declared.position));
    if (selStart >= at + declared.name.size())
        selStart += name.size() - declared.name.size();
    text1.SetSelection(at, declared.name.size());
    text1.SetSelText(name);
    text1.SetSelection(selStart, selLength);
    return DeclarationCheck::Rewritten;
}
