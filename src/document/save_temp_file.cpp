#include "document/save_temp_file.h"

#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView kSuffix = ".tmp";

// Splits a native path into its folder ("." for a bare name) and its name.
void SplitPath(const QByteArray& native, QByteArray& folder, QByteArray& name)
{
    const qsizetype slash = native.lastIndexOf('/');
    folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
    name = native.mid(slash + 1);
}

// Whether digits is a 32-bit value as QByteArray::number(value, 36) writes it.
bool IsBase36Value(QByteArrayView digits)
{
    if (digits.isEmpty() || digits.size() > 7 || (digits.size() > 1 && digits[0] == '0'))
        return false;
    uint64_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else
            return false;
        value = value * 36 + uint64_t(digit);
    }
    return value <= UINT32_MAX;
}

void LockWaiting(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes name from the folder if it is a leftover that nobody holds.
void RemoveIfLeftover(int folder, const char* name)
{
    struct stat byName {};
    if (::fstatat(folder, name, &byName, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(byName.st_mode))
        return;  // a link, a folder, a FIFO or a device is not ours
    // A save gives its file the target's permissions, which may allow
    // writing only; opening to write does not change the file.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(folder, name, O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(folder, name, O_WRONLY | kFlags);
    if (fd < 0)
        return;
    struct stat opened {};
    // Held by a save that is writing it, or on a file system without
    // locks: not a leftover.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(opened, byName)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Under the lock the size is settled: a save writes only while it
        // holds the lock. An empty file may be one a save has just created
        // and not yet locked; only an old one is left over.
        const bool fresh = ::fstat(fd, &opened) == 0 && opened.st_size == 0
                           && int64_t(std::time(nullptr)) - int64_t(opened.st_mtime) < kFreshLeftoverSeconds;
        // The name must still be this file: a finished save renames its
        // file away, and the name could then be another save's.
        struct stat now {};
        if (!fresh && opened.st_nlink > 0 && ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0
            && SameFile(now, opened))
            ::unlinkat(folder, name, 0);
    }
    ::close(fd);
}

}  // namespace

QByteArray SaveTempPath(const QByteArray& nativeTarget, uint32_t value)
{
    return nativeTarget + '.' + QByteArray::number(value, 36) + kSuffix.toByteArray();
}

bool IsSaveTempName(QByteArrayView name, QByteArrayView fileName)
{
    if (fileName.isEmpty() || !name.startsWith(fileName) || !name.endsWith(kSuffix))
        return false;
    const QByteArrayView rest = name.sliced(fileName.size());
    if (rest.size() < 1 + kSuffix.size() || rest[0] != '.')
        return false;
    return IsBase36Value(rest.sliced(1, rest.size() - 1 - kSuffix.size()));
}

int CreateSaveTemp(const QByteArray& nativeTarget, QByteArray& tempPath, int& holder)
{
    holder = -1;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = SaveTempPath(nativeTarget, QRandomGenerator::global()->generate());
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0) {
        errno = EEXIST;
        return -1;
    }
    // Until the lock is taken the file stays empty. A cleaner that looks at
    // it meanwhile holds the lock only for a moment, and keeps the file. A
    // file system that has no locks gives none to a cleaner either: the
    // file is written unlocked.
    LockWaiting(fd);
    holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (holder < 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void RemoveSaveLeftovers(const QByteArray& nativeTarget)
{
    QByteArray folderPath, fileName;
    SplitPath(nativeTarget, folderPath, fileName);
    if (fileName.isEmpty())
        return;
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    // The listing has its own descriptor; the checks and removals go
    // through `folder`, so a folder swapped for a link meanwhile is not followed.
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (IsSaveTempName(QByteArrayView(entry->d_name), fileName))
            RemoveIfLeftover(folder, entry->d_name);
    }
    ::closedir(listing);
    ::close(folder);
}
