/*
 * Makes, checks and opens the folder that holds the journals, and tidies single files in it. One
 * rule, NotPrivateReason, decides from a stat result whether a folder will do. It is applied to
 * the path before use, and again to the opened descriptor, which stays tied to the same folder
 * whatever later happens to the path. The reasons are texts to show to the user.
 */
#include "journal/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace journal {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

FolderCheck Unusable(const QString& reason) { return {FolderCheck::Result::Unusable, reason}; }

// Makes the folder and its missing parents with mode 0700, as the XDG base
// directory rule asks for folders it makes; false with errno set when one
// cannot be made.
bool MakeFolders(const QString& folder)
{
    // Drops a trailing slash, without which the parent of "/a/b/" would come out as "/a/b" itself.
    const QString clean = QDir::cleanPath(folder);
    struct stat info;
    // Ends the recursion at the nearest name that exists, whatever it is; if that is no folder,
    // the mkdir below it fails.
    if (::lstat(Native(clean).constData(), &info) == 0)
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !MakeFolders(parent))
        return false;
    // EEXIST is fine: another process may have made the folder since the lstat, and the caller
    // checks what stands there.
    if (::mkdir(Native(clean).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return true;
}

}  // namespace

QString NotPrivateReason(const struct stat& info)
{
    // Seen only when info comes from lstat; fstat on an opened folder describes the folder itself.
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("シンボリックリンクです");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("フォルダーではありません");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("ほかのユーザーのフォルダーです");
    // Only write permission counts: 0755 passes, 0775 does not.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("ほかのユーザーも書き込めます");
    return QString();
}

FolderCheck CheckPrivateFolder(const QString& folder)
{
    struct stat info;
    if (::lstat(Native(folder).constData(), &info) != 0)
        return Unusable(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISLNK(info.st_mode) && !S_ISDIR(info.st_mode))
        return Unusable(QStringLiteral("フォルダーを作れません"));
    const QString reason = NotPrivateReason(info);
    if (!reason.isEmpty())
        return {FolderCheck::Result::NotPrivate, reason};
    return {};
}

FolderCheck MakePrivateFolder(const QString& folder)
{
    struct stat info;
    // A folder that already exists keeps its mode and is only checked.
    if (::lstat(Native(folder).constData(), &info) != 0) {
        if (!MakeFolders(folder))
            return Unusable(QStringLiteral("フォルダーを作れません"));
        // The mode asked of mkdir is narrowed by the umask, never widened;
        // a umask that took the owner's rights away is undone here.
        const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return CheckPrivateFolder(folder);
}

int OpenPrivateFolder(const QString& folder, QString* reason)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // Saved before close can change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        *reason =
            error == ELOOP ? QStringLiteral("シンボリックリンクです") : QString::fromLocal8Bit(std::strerror(error));
        return -1;
    }
    *reason = NotPrivateReason(info);
    if (!reason->isEmpty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RemoveIfNotRegular(const QString& path)
{
    const QByteArray native = Native(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || S_ISREG(info.st_mode))
        return;
    // rmdir refuses a folder with anything in it, so its contents stay.
    if (S_ISDIR(info.st_mode))
        ::rmdir(native.constData());
    else
        ::unlink(native.constData());
}

void MakeOwnerOnly(const QString& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the check below then
    // leaves anything but a regular file alone.
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(fd, 0600);
    ::close(fd);
}

}  // namespace journal
