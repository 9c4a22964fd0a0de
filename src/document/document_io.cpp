#include "document/document_io.h"

#include "document/codec_pieces.h"
#include "document/save_temp_file.h"

#include <QDir>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kHeldByteBase = 0xDC00;  // a held byte b is U+DC00 + b, b >= 0x80

enum class Access { Read, Write };

// The system's reason for errno, in Japanese.
QString ReasonText(int error, Access access)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("ディスクの空き領域が足りません。");
    case EACCES:
    case EPERM:
        return access == Access::Read ? QStringLiteral("読み込む権限がありません。")
                                      : QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用の場所には保存できません。");
    case ENOENT:
    case ENOTDIR:
        return access == Access::Read ? QStringLiteral("ファイルが見つかりません。")
                                      : QStringLiteral("保存先のフォルダーが見つかりません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環していて、ファイルにたどり着けません。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎて保存できません。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return QStringLiteral("ファイルの内容が届くのを待つ種類のファイルなので、読み込めません。");
    default:
        return QStringLiteral("エラーが起きました（%1）。").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString TooLargeText()
{
    return QStringLiteral("ファイルが大きすぎて開けません（%1 MB まで）。").arg(kMaxDocumentBytes >> 20);
}

// The folder part of a native path ("." for a bare name).
QByteArray FolderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return native.left(slash);
}

// The file a write to path changes: a symbolic link is followed to the end of
// its chain (the link itself is kept), even when its target does not exist
// yet. errno is ELOOP when the chain does not end.
bool FollowLinks(QByteArray& native)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        QByteArray next(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(native.constData(), next.data(), size_t(next.size()));
        if (n <= 0)
            return true;
        next.truncate(n);
        native = next.startsWith('/') ? next : FolderOf(native) + '/' + next;
    }
    errno = ELOOP;
    return false;
}

ssize_t ReadSome(int fd, char* into, size_t count)
{
    ssize_t n;
    do
        n = ::read(fd, into, count);
    while (n < 0 && errno == EINTR);
    return n;
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

ssize_t ReadSomeAt(int fd, char* into, size_t count, off_t at)
{
    ssize_t n;
    do
        n = ::pread(fd, into, count, at);
    while (n < 0 && errno == EINTR);
    return n;
}

constexpr qsizetype kReadChunk = qsizetype(1) << 20;
// From this size on, a file is read in pieces side by side: copying the
// bytes out of the system's cache and the first touch of fresh memory are
// most of a read, and they divide among threads.
constexpr qsizetype kReadInPieces = qsizetype(16) << 20;
constexpr qsizetype kReadPiece = qsizetype(4) << 20;

// Reads the first `size` bytes of the file into bytes, several pieces at
// once. Gives how many arrived without a gap (fewer when the file has
// shrunk since its size was taken), or -1 with errno set.
qsizetype ReadInPieces(int fd, QByteArray& bytes, qsizetype size, ReadProgress* progress)
{
    const qsizetype count = std::min<qsizetype>(8, size / kReadPiece);
    bytes.resize(size);
    std::vector<qsizetype> got(size_t(count), 0);
    std::vector<int> errors(size_t(count), 0);
    codec::RunSideBySide(size_t(count), [&](size_t k) {
        const qsizetype from = size * qsizetype(k) / count;
        const qsizetype to = size * qsizetype(k + 1) / count;
        while (from + got[k] < to) {
            if (progress && progress->cancelled)
                return;
            const qsizetype at = from + got[k];
            const ssize_t n = ReadSomeAt(fd, bytes.data() + at, size_t(std::min(kReadChunk, to - at)), off_t(at));
            if (n < 0)
                errors[k] = errno;
            if (n <= 0)
                return;
            got[k] += n;
            if (progress)
                progress->bytesRead += n;
        }
    });
    qsizetype whole = 0;
    for (qsizetype k = 0; k < count; ++k) {
        if (errors[size_t(k)]) {
            errno = errors[size_t(k)];
            return -1;
        }
        const qsizetype length = size * (k + 1) / count - size * k / count;
        whole += got[size_t(k)];
        if (got[size_t(k)] < length)
            break;
    }
    bytes.truncate(whole);
    return whole;
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

QString PathFromNative(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        // One well-formed UTF-8 sequence, or else the lead byte is held.
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, code = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, code = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, code = b & 0x07, least = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            out += QChar(char16_t(kHeldByteBase + b));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        i += length;
    }
    return out;
}

QByteArray NativePath(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = path[i].unicode();
        if (c >= kHeldByteBase + 0x80 && c <= kHeldByteBase + 0xFF) {
            out += char(c - kHeldByteBase);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && path[i + 1].isLowSurrogate()) {
            out += QStringView(path).sliced(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(path[i]).toUtf8();
        }
    }
    return out;
}

QString DisplayPath(const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    for (QChar& c : shown)
        if (c.unicode() >= kHeldByteBase + 0x80 && c.unicode() <= kHeldByteBase + 0xFF)
            c = QChar(QChar::ReplacementCharacter);
    return shown;
}

QString AbsolutePath(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    QByteArray here(4096, Qt::Uninitialized);
    if (!::getcwd(here.data(), size_t(here.size())))
        return path;
    here.truncate(qsizetype(std::strlen(here.constData())));
    if (!here.endsWith('/'))
        here += '/';
    return PathFromNative(here) + path;
}

FileBytesResult ReadFileBytes(const QString& path, ReadProgress* progress)
{
    using Status = FileBytesResult::Status;
    FileBytesResult result;
    const auto failed = [&result](Status status, int error = 0) {
        result.status = status;
        result.error = error;
        result.bytes.clear();
        return std::move(result);
    };
    const QByteArray native = NativePath(path);
    // The kind is checked before the file is opened: opening a device can
    // act on it, and a FIFO would wait for a writer.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return failed(Status::Failed, errno);
    if (!S_ISREG(st.st_mode))
        return failed(Status::NotRegular);
    if (st.st_size > kMaxDocumentBytes)
        return failed(Status::TooLarge);
    Fd file;
    file.fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0)
        return failed(Status::Failed, errno);
    // Replaced between the check and the open: look again at what was opened.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return failed(Status::NotRegular);
    result.opened = true;
    // O_NONBLOCK stays: a file on a disk reads as ever, and a special file
    // that would wait for data (like /proc/kmsg) says so instead.
    if (progress)
        progress->bytesTotal = st.st_size;

    // The size is only a hint: the limit counts what actually comes in, and
    // what comes after the size is read on to the end.
    QByteArray& bytes = result.bytes;
    bytes.reserve(qsizetype(st.st_size) + 1);
    if (st.st_size >= kReadInPieces) {
        const qsizetype whole = ReadInPieces(file.fd, bytes, qsizetype(st.st_size), progress);
        if (whole < 0)
            return failed(Status::Failed, errno);
        if (::lseek(file.fd, off_t(whole), SEEK_SET) < 0)
            return failed(Status::Failed, errno);
    }
    constexpr qsizetype kChunk = kReadChunk;
    for (;;) {
        if (progress && progress->cancelled)
            return failed(Status::Cancelled);
        // Whole chunks, also past the limit: some files (/proc/self/pagemap)
        // refuse reads of a size that is not a multiple of their record.
        const qsizetype had = bytes.size();
        const qsizetype room = kChunk;
        bytes.resize(had + room);
        const ssize_t n = ReadSome(file.fd, bytes.data() + had, size_t(room));
        if (n < 0)
            return failed(Status::Failed, errno);
        bytes.truncate(had + n);
        if (n == 0)
            break;
        if (bytes.size() > kMaxDocumentBytes)
            return failed(Status::TooLarge);
        if (progress)
            progress->bytesRead = bytes.size();
    }
    result.status = Status::Read;
    return result;
}

DocumentReadResult ReadDocumentFile(const QString& path, std::optional<TextEncoding> encoding, ReadProgress* progress)
{
    using Status = FileBytesResult::Status;
    DocumentReadResult result;
    const FileBytesResult read = ReadFileBytes(path, progress);
    // Opening a file clears away what killed saves of it left beside it.
    if (read.opened) {
        QByteArray written = NativePath(path);
        if (FollowLinks(written))
            RemoveSaveLeftovers(written);
    }
    switch (read.status) {
    case Status::Read: break;
    case Status::Failed: result.error = ReasonText(read.error, Access::Read); return result;
    case Status::NotRegular: result.error = QStringLiteral("通常のファイルではありません。"); return result;
    case Status::TooLarge: result.error = TooLargeText(); return result;
    case Status::Cancelled: result.cancelled = true; return result;
    }
    result.document = encoding ? DecodeDocument(read.bytes, *encoding) : DecodeDocument(read.bytes);
    if (result.document.encoding == TextEncoding::Iso2022Jp)
        DecodeIso2022Jp(read.bytes, &result.escapes);
    result.ok = true;
    return result;
}

DocumentWriteResult WriteDocumentFile(const QString& path, const QByteArray& bytes)
{
    DocumentWriteResult result;
    const auto fail = [&result](int error) {
        result.error = ReasonText(error, Access::Write);
        return result;
    };
    if (path.isEmpty()) {
        result.error = QStringLiteral("ファイル名がありません。");
        return result;
    }
    QByteArray target = NativePath(path);
    if (!FollowLinks(target))
        return fail(errno);

    // A rename over a device node, a FIFO or a socket would replace it with a
    // regular file: refuse every existing target that is not a regular file.
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(st.st_mode)) {
            result.error = QStringLiteral("通常のファイルではないため、保存できません。");
            return result;
        }
        // The new file would replace a write-protected one: respect the
        // protection. A read-only disk is told as such.
        if (::access(target.constData(), W_OK) != 0) {
            if (errno == EROFS)
                return fail(EROFS);
            if (errno == EACCES) {
                result.error = QStringLiteral("ファイルが書き込み禁止になっています。");
                return result;
            }
            return fail(errno);
        }
    } else if (errno != ENOENT) {
        return fail(errno);
    }
    const QByteArray folder = FolderOf(target);
    struct stat folderSt {};
    if (::stat(folder.constData(), &folderSt) != 0)
        return fail(errno);
    if (!S_ISDIR(folderSt.st_mode))
        return fail(ENOTDIR);

    RemoveSaveLeftovers(target);

    // A new file beside the target, written whole and flushed to the disk
    // before it takes the target's place. It stays locked until it is
    // renamed or removed, so that no cleaner takes it for a leftover.
    Fd temp;
    Fd lockHolder;
    QByteArray tempPath;
    temp.fd = CreateSaveTemp(target, tempPath, lockHolder.fd);
    if (temp.fd < 0)
        return fail(errno);
    // Declared after lockHolder: the file is removed while still locked.
    struct RemoveUnlessKept {
        const QByteArray& path;
        bool keep = false;
        ~RemoveUnlessKept()
        {
            if (!keep)
                ::unlink(path.constData());
        }
    } cleanup{tempPath};

    if (exists) {
        // The file keeps its permissions and, where allowed, its owner.
        if (::fchown(temp.fd, st.st_uid, st.st_gid) != 0) {
            // Not the owner's to give: the file becomes the writer's own.
        }
        ::fchmod(temp.fd, st.st_mode & 07777);
    }
    if (!WriteAll(temp.fd, bytes.constData(), bytes.size()))
        return fail(errno);
    if (::fsync(temp.fd) != 0)
        return fail(errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(tempPath.constData(), target.constData()) != 0)
        return fail(errno);
    cleanup.keep = true;
    // The rename itself reaches the disk with the folder.
    Fd dir;
    dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    result.ok = true;
    return result;
}
