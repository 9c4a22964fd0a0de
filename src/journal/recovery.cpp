#include "journal/recovery.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/private_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTextCursor>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using journal::JournalContents;

const QString kTitle = QStringLiteral("文書の復元");
const QString kRestore = QStringLiteral("復元する");
const QString kDiscard = QStringLiteral("破棄する");
const QString kLater = QStringLiteral("後で");

// Path and lock stay together because destroying the QLockFile releases the lock.
struct Abandoned {
    QString path;
    std::unique_ptr<QLockFile> lock;
};

// Takes the lock of a journal whose editor is gone; null while it runs.
std::unique_ptr<QLockFile> LockAbandoned(const QString& path)
{
    // QLockFile reads and locks a lock already there through a link: what
    // is not a file at its name is no editor's lock.
    const QString lockPath = path + QStringLiteral(".lock");
    journal::RemoveIfNotRegular(lockPath);
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        journal::MakeOwnerOnly(lockPath);
        return lock;
    }
    // A lock left by an earlier run of this same process number (a
    // container that starts every run as the same process) is no one's.
    qint64 pid = 0;
    QString host, app;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &app)
        && pid == QCoreApplication::applicationPid() && lock->removeStaleLockFile() && lock->tryLock(0)) {
        journal::MakeOwnerOnly(lockPath);
        return lock;
    }
    return nullptr;
}

// What a gone editor left besides a journal: the lock of an editor that had
// nothing unsaved, a snapshot it had not finished writing.
void RemoveLeftovers(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("journal-*.pjl.lock")}, QDir::Files | QDir::NoSymLinks)) {
        const QString journal = dir.filePath(name.chopped(5));
        if (QFileInfo::exists(journal))
            continue;
        if (auto lock = LockAbandoned(journal))
            QFile::remove(journal + QStringLiteral(".new"));  // the lock goes with `lock`
    }
    for (const QString& name : dir.entryList({QStringLiteral("journal-*.pjl.new")}, QDir::Files | QDir::NoSymLinks)) {
        const QString journal = dir.filePath(name.chopped(4));
        if (auto lock = LockAbandoned(journal))
            QFile::remove(journal + QStringLiteral(".new"));
    }
}

std::vector<Abandoned> FindAbandoned(const QString& folder)
{
    // A folder that others can reach is not read: what lies in it may be
    // anyone's.
    std::vector<Abandoned> found;
    if (journal::CheckPrivateFolder(folder).result != journal::FolderCheck::Result::Private)
        return found;
    RemoveLeftovers(folder);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("journal-*.pjl")}, QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& file : files)
        if (auto lock = LockAbandoned(file.filePath()))
            found.push_back({file.filePath(), std::move(lock)});
    return found;
}

// A journal is read only as the regular file it is, never through a link
// (a FIFO or a device there would never end).
JournalContents Read(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info;
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    const QByteArray bytes = file.readAll();
    return journal::ReadJournal(bytes);
}

// The new name no longer matches "journal-*.pjl", so the file is kept but not offered again. If
// broken-journal-7.pjl is taken, broken-2-journal-7.pjl is tried next, then 3 and so on.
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
    // A half-written snapshot goes along, or it would stay behind without its journal.
    QFile::remove(path + QStringLiteral(".new"));
}

// Builds the message from the document's path or a placeholder, the local time of the last change,
// and an extra line when the end of the journal was lost.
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

void Restore(Editor& editor, JournalContents contents)
{
    SharedState& state = editor.state;
    state.DocumentEncoding = contents.facts.encoding;
    state.DocumentEscapes = contents.facts.escapes;
    state.SavedPath = contents.facts.savedPath;
    state.CurrentFile = contents.facts.currentFile;
    const int caret = int(contents.caret);
    TextArea& text = editor.Text1();
    // The text, its style, its final break and every mark as the journal
    // holds them: saved, the document writes the bytes it would have written.
    text.SetDocument(journal::DocumentOf(std::move(contents)));
    state.DocumentLineEnd = text.DocumentLineEnd();
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(caret);
    text.setTextCursor(cursor);
    state.Modified = true;
}

// A journal handed over by the editor that asked: restored without asking.
bool RestoreHandedOver(Editor& editor, Journal& journal, const QString& path)
{
    // On either failure the file stays where it is and nothing in the editor has been touched.
    // Only after the restore does the journal pass to this window, with the lock still held.
    auto lock = LockAbandoned(path);
    if (!lock)
        return false;
    JournalContents contents = Read(path);
    if (contents.status == JournalContents::Status::Unreadable)
        return false;
    Restore(editor, std::move(contents));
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
        JournalContents contents = Read(found.path);
        if (contents.status == JournalContents::Status::Unreadable) {
            SetAside(found.path);
            continue;
        }
        const int answer = editor.platform.MessageBoxWithButtons(
            Question(contents), kTitle, MessageIcon::Question, {kRestore, kDiscard, kLater}, 0, 2);
        // 0, 1 and 2 follow the order of the buttons above. For 2 nothing is done: the file stays,
        // its lock goes when the list is destroyed after the loop, and the next start asks again.
        if (answer == 0) {
            // One window holds one document, so after the first restore further ones go to
            // processes of their own.
            if (intoThisWindow && !restored) {
                Restore(editor, std::move(contents));
                journal.TakeOver(found.path, std::move(found.lock));
                restored = true;
            } else {
                // The new process has to take this lock itself, in RestoreHandedOver, and would
                // give up if it were still held here. Should the start fail, the journal is still
                // in the folder for the next time.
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
