#include "shell/file_watch.h"

#include "document/document_io.h"
#include "editor/editor.h"
#include "shell/document_files.h"
#include "shell/document_loader.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTitle = QStringLiteral("ファイルの変更");
const QString kMissing = QStringLiteral("ファイルが見つかりません");
const QString kReload = QStringLiteral("読み込み直す");
const QString kKeep = QStringLiteral("このまま編集する");
// How often a question that has to wait looks whether it may be asked.
constexpr int kRetryMs = 200;

// The file's name as messages show it.
QString ShownName(const QString& path) { return DisplayPath(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)); }

// The system's notifications take names as Qt encodes them; a name with
// bytes that are not UTF-8 would be watched under another name.
bool Watchable(const QString& path) { return QFile::encodeName(path) == NativePath(path); }

}  // namespace

FileWatch::FileWatch(Editor& editor) : QObject(editor.form1), editor_(editor)
{
    setObjectName(QStringLiteral("FileWatch"));
    settle_.setObjectName(QStringLiteral("FileWatchSettle"));
    retry_.setObjectName(QStringLiteral("FileWatchRetry"));
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::Look);
    connect(&retry_, &QTimer::timeout, this, &FileWatch::Look);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::Noticed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatch::Noticed);
}

void FileWatch::Track(const QString& path, const FileStamp& stamp, std::optional<TextEncoding> choice)
{
    Unwatch();
    path_ = path;
    stamp_ = stamp;
    asked_ = {};
    choice_ = choice;
    ShowMissing(false);
    if (path_.isEmpty())
        return;
    folder_ = QFileInfo(path_).absolutePath();
    if (Watchable(path_)) {
        watcher_.addPath(folder_);
        watcher_.addPath(path_);
    }
    // A change between the stamp and the watch is looked for at once.
    Noticed();
}

void FileWatch::Forget() { Track(QString(), {}, std::nullopt); }

bool FileWatch::MayOverwrite(const QString& path)
{
    if (path.isEmpty() || path != path_ || !stamp_.isFile)
        return true;
    const FileStamp now = StampOfFile(path);
    // Where no file stands, nothing is lost by the write (which refuses
    // what is not a file).
    if (!now.isFile || now == stamp_)
        return true;
    // This change has its question now; the reload question does not follow.
    asked_ = now;
    asking_ = true;
    const MessageAnswer answer = editor_.platform.MessageBox(
        QStringLiteral("「%1」は開いた後に他のプログラムによって変更されています。上書きしますか？")
            .arg(ShownName(path)),
        kTitle, MessageButtons::YesNo, MessageIcon::Question);
    asking_ = false;
    return answer == MessageAnswer::Yes;
}

void FileWatch::Noticed()
{
    if (!path_.isEmpty() && !settle_.isActive())
        settle_.start();
}

bool FileWatch::Busy() const
{
    return asking_ || DocumentLoading(editor_) || QApplication::activeModalWidget()
           || QApplication::activePopupWidget();
}

void FileWatch::Look()
{
    if (path_.isEmpty())
        return;
    if (Busy()) {
        retry_.start();
        return;
    }
    // A file replaced by rename or made anew is another file to the system:
    // the watch follows the name.
    if (Watchable(path_) && !watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
    const FileStamp now = StampOfFile(path_);
    if (!now.isFile) {
        if (!missing_) {
            // The text is now the only copy.
            editor_.state.Modified = true;
            ShowMissing(true);
        }
        return;
    }
    ShowMissing(false);
    if (now == stamp_ || now == asked_)
        return;
    asked_ = now;
    QString text =
        QStringLiteral("「%1」は他のプログラムによって変更されました。読み込み直しますか？").arg(ShownName(path_));
    const bool modified = editor_.state.Modified == 1;
    if (modified)
        text += QStringLiteral("\r\n読み込み直すと、この文書の変更は失われます。");
    asking_ = true;
    // Unsaved changes are kept unless the user presses to reload.
    const int pressed = editor_.platform.MessageBoxWithButtons(text, kTitle, MessageIcon::Question, {kReload, kKeep},
                                                               modified ? 1 : 0, 1);
    asking_ = false;
    if (pressed == 0)
        ReloadDocument(editor_, choice_);
    // What changed while the question was up is looked at afresh.
    Noticed();
}

void FileWatch::Unwatch()
{
    settle_.stop();
    retry_.stop();
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    folder_.clear();
}

void FileWatch::ShowMissing(bool missing)
{
    if (missing == missing_)
        return;
    missing_ = missing;
    if (!editor_.form1)
        return;
    StatusBar& bar = editor_.MainForm().Status();
    if (missing)
        bar.showMessage(kMissing);
    else if (bar.currentMessage() == kMissing)
        bar.clearMessage();
}

FileWatch& FileWatchOf(Editor& editor)
{
    if (auto* watch = editor.form1->findChild<FileWatch*>(QString(), Qt::FindDirectChildrenOnly))
        return *watch;
    return *new FileWatch(editor);
}
