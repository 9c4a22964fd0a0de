#include "journal/recovery.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "document/text_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>
#include <vector>

namespace {

using journal::JournalContents;

const QString kTitle = QStringLiteral("文書の復元");
const QString kRestore = QStringLiteral("復元する");
const QString kDiscard = QStringLiteral("破棄する");
const QString kLater = QStringLiteral("後で");

struct Abandoned {
    QString path;
    std::unique_ptr<QLockFile> lock;
};

// Takes the lock of a journal whose editor is gone; null while it runs.
std::unique_ptr<QLockFile> LockAbandoned(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // A lock left by an earlier run of this same process number (a
    // container that starts every run as the same process) is no one's.
    qint64 pid = 0;
    QString host, app;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &app)
        && pid == QCoreApplication::applicationPid() && lock->removeStaleLockFile() && lock->tryLock(0))
        return lock;
    return nullptr;
}

// What a gone editor left besides a journal: the lock of an editor that had
// nothing unsaved, a snapshot it had not finished writing.
void RemoveLeftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("journal-*.pjl.lock")}, QDir::Files)) {
        const QString journal = dir.filePath(name.chopped(5));
        if (QFileInfo::exists(journal))
            continue;
        if (auto lock = LockAbandoned(journal))
            QFile::remove(journal + QStringLiteral(".new"));  // the lock goes with `lock`
    }
    for (const QString& name : dir.entryList({QStringLiteral("journal-*.pjl.new")}, QDir::Files)) {
        const QString journal = dir.filePath(name.chopped(4));
        if (auto lock = LockAbandoned(journal))
            QFile::remove(journal + QStringLiteral(".new"));
    }
}

std::vector<Abandoned> FindAbandoned(const QString& folder)
{
    RemoveLeftovers(folder);
    std::vector<Abandoned> found;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("journal-*.pjl")}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files)
        if (auto lock = LockAbandoned(file.filePath()))
            found.push_back({file.filePath(), std::move(lock)});
    return found;
}

JournalContents Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return journal::ReadJournal(bytes);
}

void SetAside(const QString& path)
{
    const QFileInfo info(path);
    QString target = info.dir().filePath(QStringLiteral("broken-") + info.fileName());
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(QStringLiteral("broken-%1-").arg(n) + info.fileName());
    QFile::rename(path, target);
}

void Delete(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".new"));
}

QString Question(const JournalContents& contents)
{
    const QString name = contents.facts.savedPath.isEmpty()
        ? QStringLiteral("（無題）")
        : QDir::toNativeSeparators(contents.facts.savedPath);
    const QString when = QDateTime::fromMSecsSinceEpoch(contents.lastChangeMs)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    QStringList lines{QStringLiteral("前回、保存されないまま終了した文書があります。"), name,
                      QStringLiteral("最後の変更: ") + when};
    if (contents.status == JournalContents::Status::Cut)
        lines << QStringLiteral("（記録の終わりが壊れていたため、最後の変更の一部は戻りません。）");
    lines << QStringLiteral("復元しますか？");
    return lines.join(QStringLiteral("\r\n"));
}

// The text with every break kept as written, in the line-end style it had:
// the style the breaks themselves would give can differ once lines of the
// style have been deleted.
DocumentText InStyle(const QString& text, LineEnd style)
{
    DocumentText doc = LinedDocument(text);
    if (doc.lineEnd == style)
        return doc;
    const BreakKind given = StyleBreak(doc.lineEnd);
    const BreakKind wanted = StyleBreak(style);
    std::vector<TextMark> marks;
    size_t next = 0;
    for (qsizetype i = 0; i < doc.text.size(); ++i) {
        const bool marked = next < doc.marks.size() && doc.marks[next].index == i;
        const quint16 value = marked ? doc.marks[next++].value : 0;
        if (doc.text[i] == kLineBreak) {
            const BreakKind kind = marked ? BreakKind(value) : given;
            if (kind != wanted)
                marks.push_back({i, quint16(kind)});
        } else if (marked) {
            marks.push_back({i, value});
        }
    }
    doc.marks = std::move(marks);
    doc.lineEnd = style;
    return doc;
}

void Restore(Editor& editor, const JournalContents& contents)
{
    SharedState& state = editor.state;
    state.DocumentEncoding = contents.facts.encoding;
    TextArea& text = editor.Text1();
    text.SetDocument(InStyle(contents.text, contents.facts.lineEnd));
    state.DocumentLineEnd = text.DocumentLineEnd();
    state.SavedPath = contents.facts.savedPath;
    state.CurrentFile = contents.facts.currentFile;
    text.SetSelStart(contents.caret);
    state.Modified = 1;
}

// A journal handed over by the editor that asked: restored without asking.
bool RestoreHandedOver(Editor& editor, Journal& journal, const QString& path)
{
    auto lock = LockAbandoned(path);
    if (!lock)
        return false;
    const JournalContents contents = Read(path);
    if (contents.status == JournalContents::Status::Unreadable)
        return false;
    Restore(editor, contents);
    journal.TakeOver(path, std::move(lock));
    return true;
}

}  // namespace

bool RecoverJournals(Editor& editor, Journal& journal, bool intoThisWindow)
{
    // The hand-over is for this run only, not for the programs it starts.
    const QString handedOver = qEnvironmentVariable(kRecoverVariable);
    if (!handedOver.isEmpty()) {
        qunsetenv(kRecoverVariable);
        return RestoreHandedOver(editor, journal, handedOver);
    }
    bool restored = false;
    for (Abandoned& found : FindAbandoned(journal.folder())) {
        const JournalContents contents = Read(found.path);
        if (contents.status == JournalContents::Status::Unreadable) {
            SetAside(found.path);
            continue;
        }
        const int answer = editor.platform.MessageBoxWithButtons(
            Question(contents), kTitle, MessageIcon::Question, {kRestore, kDiscard, kLater}, 0, 2);
        if (answer == 0) {
            if (intoThisWindow && !restored) {
                Restore(editor, contents);
                journal.TakeOver(found.path, std::move(found.lock));
                restored = true;
            } else {
                found.lock.reset();
                if (!editor.platform.StartEditor(
                        {QString::fromLatin1(kRecoverVariable) + QLatin1Char('=') + found.path}))
                    editor.platform.MessageBox(
                        QStringLiteral("文書を新しいウィンドウで開けませんでした。\r\n次の起動のときにもう一度たずねます。"),
                        kTitle, MessageButtons::Ok, MessageIcon::Warning);
            }
        } else if (answer == 1) {
            Delete(found.path);
        }
    }
    return restored;
}
