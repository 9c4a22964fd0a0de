#include "shell/document_files.h"

#include "dialogs/font_dialog.h"
#include "shell/about_dialog.h"

#include "editor/palette_guard.h"
#include "check/check_commands.h"
#include "editor/palette_visibility.h"
#include "document/document_io.h"
#include "document/file_stamp.h"
#include "shell/document_format.h"
#include "shell/document_loader.h"
#include "editor/editor.h"
#include "shell/main_window.h"
#include "editor/text_area.h"
#include "shell/file_watch.h"
#include "shell/journal_hooks.h"
#include "shell/new_template.h"
#include "shell/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>

const QString kNotFoundText = QStringLiteral(
    "起動したときに開くファイルが見つかりませんでした\r\nファイルの場所をお確かめください");

namespace {

const QString kSaveQuestion = QStringLiteral("このファイルは変更されています\r\n保存しますか");
const QString kOpenQuestion = QStringLiteral("保存しますか？");
const QString kOpenFilter = QStringLiteral("HTML形式(*.htm*)|*.htm*|すべてのファイル(*.*)|*.*|");
const QString kSaveFilter = QStringLiteral("HTML形式(*.htm)|*.htm|すべてのファイル(*.*)|*.*");

// The document after a successful read: its text, file and encoding. A
// large one goes in with its progress shown; false when the user gave it up
// there, which leaves the text area empty.
bool TakeDocument(Editor& editor, LoadedDocument& loaded, const QString& path)
{
    editor.state.DocumentEncoding = loaded.read.document.encoding;
    const DocumentFill fill(editor, path);
    const bool complete = editor.Text1().SetDocument(std::move(loaded.read.document), fill.Step());
    editor.state.DocumentLineEnd = editor.Text1().DocumentLineEnd();
    editor.state.DocumentEscapes = loaded.read.escapes;
    return complete;
}

// A document that belongs to no file takes the format of new documents.
void ForgetEncoding(Editor& editor)
{
    editor.state.DocumentEncoding = editor.state.NewEncoding;
    editor.Text1().SetDocumentLineEnd(editor.state.NewLineEnd);
    editor.state.DocumentLineEnd = editor.Text1().DocumentLineEnd();
    editor.state.DocumentEscapes = {};
}

QString ShownPath(const QString& path) { return DisplayPath(path); }

// The text shown in place of a start-up file that could not be read: the
// not-found text when there is no such file, else the reason, as Open gives it.
QString UnreadStartupText(const QString& path, const QString& reason)
{
    struct stat st {};
    if (path.isEmpty() || (::stat(NativePath(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)))
        return kNotFoundText;
    return QStringLiteral("起動したときに開くファイルを開けませんでした\r\n%1\r\n%2").arg(ShownPath(path), reason);
}

// Puts the caret at column of line (both from 0), or as near as the text allows.
void PutCaret(TextArea& text, int line, int column)
{
    text.SetSelStart(text.ToDocumentPosition(text.WidgetPositionOf(line, column)));
    text.ensureCursorVisible();
}

// The character at index, whole when it is a surrogate pair.
QString CharacterAt(const QString& text, qsizetype index)
{
    if (index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate())
        return text.mid(index, 2);
    return text.mid(index, 1);
}

qsizetype LineNumberAt(const QString& text, qsizetype index)
{
    return QStringView(text).first(index).count(QChar(kLineBreak)) + 1;
}

// Writes the text area to path in the document's encoding. A character the
// encoding cannot hold asks whether to save in UTF-8; No writes nothing. A
// failure is reported with the path and the reason. Returns whether the file
// was written.
bool WriteDocument(Editor& editor, const QString& path)
{
    SharedState& state = editor.state;
    // Another program's change to the file is not overwritten unasked.
    if (!FileWatchOf(editor).MayOverwrite(path))
        return false;
    DocumentText document = editor.Text1().Document();
    const QString& text = document.text;
    TextEncoding encoding = state.DocumentEncoding;
    EncodedDocument encoded = EncodeDocument(document, encoding, &state.DocumentEscapes());
    if (!encoded.Ok()) {
        const qsizetype at = encoded.unencodableAt;
        const QString question =
            QStringLiteral("%1 行目の「%2」は %3 では保存できません。\r\nUTF-8 で保存しますか？")
                .arg(LineNumberAt(text, at))
                .arg(CharacterAt(text, at), EncodingName(encoding));
        if (editor.platform.MessageBox(question, QStringLiteral("保存"), MessageButtons::YesNo,
                                       MessageIcon::Question) != MessageAnswer::Yes)
            return false;
        encoding = TextEncoding::Utf8;
        encoded = EncodeDocument(document, encoding, &state.DocumentEscapes());
        if (!encoded.Ok()) {
            editor.platform.MessageBox(
                QStringLiteral("ファイルを保存できませんでした。\r\n%1\r\n%2 行目に保存できない文字があります。")
                    .arg(ShownPath(path))
                    .arg(LineNumberAt(text, encoded.unencodableAt)),
                QStringLiteral("保存"), MessageButtons::Ok, MessageIcon::Critical);
            return false;
        }
    }
    // A page that declares another charset than it is written in.
    switch (CheckDeclaredCharset(editor, text, encoding)) {
    case DeclarationCheck::Cancelled:
        return false;
    case DeclarationCheck::Rewritten:
        document = editor.Text1().Document();
        encoded = EncodeDocument(document, encoding, &state.DocumentEscapes());
        break;
    case DeclarationCheck::Unchanged:
        break;
    }
    const DocumentWriteResult written = WriteDocumentFile(path, encoded.bytes);
    if (!written.ok) {
        editor.platform.MessageBox(QStringLiteral("ファイルを保存できませんでした。\r\n%1\r\n%2")
                                       .arg(ShownPath(path), written.error),
                                   QStringLiteral("保存"), MessageButtons::Ok, MessageIcon::Critical);
        return false;
    }
    state.DocumentEncoding = encoding;
    // The file is now as this write left it; its notifications say nothing new.
    FileWatchOf(editor).Track(path, StampOfFile(path), encoding);
    NoteRecentFile(editor, path, RecentUse::Saved);
    CheckAfterSave(editor);
    return true;
}

// Save As; true when the document was written.
bool SaveAs(Editor& editor)
{
    SharedState& state = editor.state;
    // The palette comes back afterwards even when it is switched off.
    PaletteGuard palette(editor);
    palette.ShowOnExit();
    editor.cd.Filter = kSaveFilter;
    // The document's own file is proposed, not the last file picked in any
    // dialog; an untitled document proposes no name, in the last document's folder.
    editor.cd.FileName = state.SavedPath;
    editor.cd.InitDir = state.CurrentFile().isEmpty() ? QString() : QFileInfo(state.CurrentFile).absolutePath();
    bool saved = false;
    if (editor.cd.ShowSave()) {
        const QString chosen = editor.cd.FileName;
        saved = WriteDocument(editor, chosen);
        if (saved) {
            SettleJournal(editor);
            state.Modified = false;
            state.SavedPath = chosen;
            state.CurrentFile = chosen;
        }
    }
    return saved;
}

enum class Asked { Go, Stop };
// Cancelled: given up while the file was read, the document as it was;
// Emptied: given up while it went into the text area, which is empty now.
enum class ReadOutcome { Read, NotRead, Cancelled, Emptied };

// The save question before an operation that replaces or ends the document.
Asked AskToSave(Editor& editor, const QString& text, const QString& title, MessageButtons buttons)
{
    if (editor.state.Modified != 1)
        return Asked::Go;
    switch (editor.platform.MessageBox(text, title, buttons, MessageIcon::Question)) {
    case MessageAnswer::Yes:
        return SaveAs(editor) ? Asked::Go : Asked::Stop;
    case MessageAnswer::No:
        // The user gives the changes up: the journal goes with them.
        SettleJournal(editor);
        return Asked::Go;
    default:
        return Asked::Stop;
    }
}

// The windows that go before the program ends. Closing the palette switches
// it off.
void CloseWindowsForExit(Editor& editor)
{
    ClosePalette(editor);
    if (editor.form3)
        editor.form3->close();
    if (editor.form4)
        editor.form4->close();
}

// A read given up by the user: the document named by path was not taken.
void ReportCancelledRead(Editor& editor, const QString& path, const QString& outcome)
{
    editor.platform.MessageBox(
        QStringLiteral("ファイルの読み込みを中止しました。\r\n%1\r\n%2").arg(ShownPath(path), outcome),
        QStringLiteral("開く"), MessageButtons::Ok, MessageIcon::Information);
}

// The end of ReadDocument, with the file's outcome; before is the file's
// stamp from before the read. At start-up a file that could not be read
// leaves the reason in the text area, else the not-found text.
ReadOutcome TakeReadDocument(Editor& editor, LoadedDocument& loaded, const FileStamp& before, bool atStartup)
{
    SharedState& state = editor.state;
    if (loaded.read.cancelled)
        return ReadOutcome::Cancelled;
    // The old document is settled: its journal ends before the file comes in.
    SettleJournal(editor);
    if (loaded.read.ok) {
        if (!TakeDocument(editor, loaded, state.CurrentFile))
            return ReadOutcome::Emptied;
        state.SavedPath = state.CurrentFile;
        FileWatchOf(editor).Track(state.SavedPath, before, std::nullopt);
        NoteRecentFile(editor, state.SavedPath, RecentUse::Opened);
    } else {
        editor.Text1().SetText(atStartup ? UnreadStartupText(state.CurrentFile, loaded.read.error) : kNotFoundText);
        ForgetEncoding(editor);
        FileWatchOf(editor).Forget();
    }
    state.Modified = false;
    return loaded.read.ok ? ReadOutcome::Read : ReadOutcome::NotRead;
}

// An empty untitled document, as after New.
void StartEmptyDocument(Editor& editor)
{
    editor.Text1().SetText(QString());
    ForgetEncoding(editor);
    editor.state.SavedPath = QString();
    editor.state.Modified = false;
    FileWatchOf(editor).Forget();
}

}  // namespace


bool ReadDocument(Editor& editor)
{
    const FileStamp before = StampOfFile(editor.state.CurrentFile);
    LoadedDocument loaded = LoadDocument(editor, editor.state.CurrentFile);
    const ReadOutcome outcome = TakeReadDocument(editor, loaded, before, true);
    if (outcome == ReadOutcome::Cancelled || outcome == ReadOutcome::Emptied) {
        StartEmptyDocument(editor);
        ReportCancelledRead(editor, editor.state.CurrentFile, QStringLiteral("空の新しい文書にしました。"));
    }
    return outcome == ReadOutcome::Read;
}

void StartReadingDocument(Editor& editor)
{
    // Nothing is shown in place of the file while it comes in.
    editor.Text1().SetText(QString());
    editor.state.Modified = false;
    const FileStamp before = StampOfFile(editor.state.CurrentFile);
    StartDocumentLoad(editor, editor.state.CurrentFile, [&editor, before](LoadedDocument& loaded) {
        if (const ReadOutcome outcome = TakeReadDocument(editor, loaded, before, true);
            outcome == ReadOutcome::Cancelled || outcome == ReadOutcome::Emptied) {
            StartEmptyDocument(editor);
            ReportCancelledRead(editor, editor.state.CurrentFile, QStringLiteral("空の新しい文書にしました。"));
        }
    });
}

void DropFiles(Editor& editor, const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The drop is finished first: a question asked inside it would keep the
    // program the files came from waiting for its answer.
    QTimer::singleShot(0, editor.form1, [&editor, last = paths.constLast()] {
        if (AskToSave(editor, kOpenQuestion, QString(), MessageButtons::YesNo) == Asked::Stop)
            return;
        const QString before = editor.state.CurrentFile;
        editor.state.CurrentFile = last;
        const FileStamp stamp = StampOfFile(last);
        LoadedDocument loaded = LoadDocument(editor, last);
        switch (TakeReadDocument(editor, loaded, stamp, false)) {
        case ReadOutcome::Read:
            break;
        case ReadOutcome::NotRead:
            // The not-found text is not the old file's: an overwrite save
            // must not write it there.
            editor.state.SavedPath = QString();
            break;
        case ReadOutcome::Cancelled:
            // Given up: the document stays as it was.
            editor.state.CurrentFile = before;
            ReportCancelledRead(editor, last, QStringLiteral("文書はそのままです。"));
            break;
        case ReadOutcome::Emptied:
            StartEmptyDocument(editor);
            ReportCancelledRead(editor, last, QStringLiteral("空の新しい文書にしました。"));
            break;
        }
    });
}

void NewDocument(Editor& editor)
{
    SharedState& state = editor.state;
    PaletteGuard palette(editor);
    if (AskToSave(editor, kSaveQuestion, QStringLiteral("新規作成"), MessageButtons::YesNoCancel)
        == Asked::Stop)
        return;
    SettleJournal(editor);
    editor.Text1().SetText(QString());
    ForgetEncoding(editor);
    PutNewTemplate(editor);
    state.Modified = false;
    state.SavedPath = QString();
    FileWatchOf(editor).Forget();
}

namespace {

// The reading half of Open: path into the text area, or a message why not.
void ReadChosenFile(Editor& editor, const QString& path)
{
    SharedState& state = editor.state;
    const QString before = state.CurrentFile;
    state.CurrentFile = path;
    const FileStamp stamp = StampOfFile(state.CurrentFile);
    LoadedDocument loaded = LoadDocument(editor, state.CurrentFile);
    if (loaded.read.cancelled) {
        state.CurrentFile = before;
        ReportCancelledRead(editor, path, QStringLiteral("文書はそのままです。"));
        return;
    }
    if (!loaded.read.ok) {
        editor.platform.MessageBox(QStringLiteral("ファイルを開けませんでした。\r\n%1\r\n%2")
                                       .arg(ShownPath(state.CurrentFile), loaded.read.error),
                                   QStringLiteral("開く"), MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    SettleJournal(editor);
    if (!TakeDocument(editor, loaded, state.CurrentFile)) {
        StartEmptyDocument(editor);
        ReportCancelledRead(editor, state.CurrentFile, QStringLiteral("空の新しい文書にしました。"));
        return;
    }
    state.SavedPath = state.CurrentFile;
    state.Modified = false;
    FileWatchOf(editor).Track(state.SavedPath, stamp, std::nullopt);
    NoteRecentFile(editor, state.SavedPath, RecentUse::Opened);
}

}  // namespace

void OpenDocument(Editor& editor)
{
    PaletteGuard palette(editor);
    if (AskToSave(editor, kOpenQuestion, QString(), MessageButtons::YesNo) == Asked::Stop)
        return;
    editor.cd.Filter = kOpenFilter;
    if (!editor.cd.ShowOpen())
        return;
    ReadChosenFile(editor, editor.cd.FileName);
}

void OpenDocumentFile(Editor& editor, const QString& path)
{
    PaletteGuard palette(editor);
    if (AskToSave(editor, kOpenQuestion, QString(), MessageButtons::YesNo) == Asked::Stop)
        return;
    ReadChosenFile(editor, path);
}

void SaveDocumentAs(Editor& editor) { SaveAs(editor); }

SaveOutcome SaveDocumentWithOutcome(Editor& editor)
{
    SharedState& state = editor.state;
    PaletteGuard palette(editor);
    SaveOutcome outcome = SaveOutcome::Saved;
    if (state.SavedPath().isEmpty()) {
        editor.platform.MessageBox(QStringLiteral("上書きできません"), QString(), MessageButtons::Ok,
                                   MessageIcon::None);
        outcome = SaveOutcome::NoTarget;
    } else if (WriteDocument(editor, state.SavedPath)) {
        SettleJournal(editor);
        state.Modified = false;
    } else {
        outcome = SaveOutcome::Failed;
    }
    return outcome;
}

void SaveDocument(Editor& editor) { SaveDocumentWithOutcome(editor); }

void ExitProgram(Editor& editor)
{
    CloseWindowsForExit(editor);
    if (AskToSave(editor, kSaveQuestion, QStringLiteral("終了"), MessageButtons::YesNoCancel)
        == Asked::Stop)
        return;
    editor.MainForm().EndProgram();
}

bool QueryCloseMainWindow(Editor& editor)
{
    CloseWindowsForExit(editor);
    return AskToSave(editor, kSaveQuestion, QStringLiteral("終了"), MessageButtons::YesNoCancel)
        == Asked::Go;
}

void ReopenDocument(Editor& editor, std::optional<TextEncoding> encoding)
{
    SharedState& state = editor.state;
    if (state.SavedPath().isEmpty())
        return;
    PaletteGuard palette(editor);
    if (AskToSave(editor, kOpenQuestion, QString(), MessageButtons::YesNo) == Asked::Stop)
        return;
    const FileStamp stamp = StampOfFile(state.SavedPath);
    LoadedDocument loaded = LoadDocument(editor, state.SavedPath, encoding);
    if (loaded.read.cancelled) {
        ReportCancelledRead(editor, state.SavedPath, QStringLiteral("文書はそのままです。"));
        return;
    }
    if (!loaded.read.ok) {
        editor.platform.MessageBox(QStringLiteral("ファイルを開けませんでした。\r\n%1\r\n%2")
                                       .arg(ShownPath(state.SavedPath), loaded.read.error),
                                   QStringLiteral("開き直す"), MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    SettleJournal(editor);
    if (!TakeDocument(editor, loaded, state.SavedPath)) {
        const QString path = state.SavedPath;
        StartEmptyDocument(editor);
        ReportCancelledRead(editor, path, QStringLiteral("空の新しい文書にしました。"));
        return;
    }
    state.Modified = false;
    FileWatchOf(editor).Track(state.SavedPath, stamp, encoding);
}

void ReloadDocument(Editor& editor, std::optional<TextEncoding> encoding)
{
    SharedState& state = editor.state;
    const QString path = state.SavedPath;
    if (path.isEmpty())
        return;
    const auto [line, column] = editor.Text1().LineAndColumn(editor.Text1().textCursor().position());
    const FileStamp stamp = StampOfFile(path);
    LoadedDocument loaded = LoadDocument(editor, path, encoding);
    if (loaded.read.cancelled) {
        ReportCancelledRead(editor, path, QStringLiteral("文書はそのままです。"));
        return;
    }
    if (!loaded.read.ok) {
        editor.platform.MessageBox(
            QStringLiteral("ファイルを開けませんでした。\r\n%1\r\n%2").arg(ShownPath(path), loaded.read.error),
            QStringLiteral("ファイルの変更"), MessageButtons::Ok, MessageIcon::Critical);
        return;
    }
    SettleJournal(editor);
    if (!TakeDocument(editor, loaded, path)) {
        StartEmptyDocument(editor);
        ReportCancelledRead(editor, path, QStringLiteral("空の新しい文書にしました。"));
        return;
    }
    state.Modified = false;
    PutCaret(editor.Text1(), line, column);
    FileWatchOf(editor).Track(path, stamp, encoding);
}
