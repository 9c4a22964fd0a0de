#include "document/document_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

enum class Access { Read, Write };

// The system's reason for errno, in Japanese for the reasons a user meets.
QString ReasonText(int error, const QString& fallback, Access access = Access::Write)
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
        return QStringLiteral("保存先のフォルダーが見つかりません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    default:
        return fallback.isEmpty() ? QStringLiteral("原因不明のエラーです。") : fallback;
    }
}

// The file a write to path changes: a symbolic link is followed to the end of
// its chain (the link itself is kept), even when its target does not exist yet.
QString WriteTarget(const QString& path)
{
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return target;
        target = next;
    }
    return target;
}

}  // namespace

DocumentReadResult ReadDocumentFile(const QString& path, std::optional<TextEncoding> encoding)
{
    DocumentReadResult result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.error = QStringLiteral("ファイルが見つかりません。");
        return result;
    }
    if (!info.isFile()) {
        result.error = QStringLiteral("通常のファイルではありません。");
        return result;
    }
    if (info.size() > kMaxDocumentBytes) {
        result.error = QStringLiteral("ファイルが大きすぎて開けません（%1 MB まで）。")
                           .arg(kMaxDocumentBytes >> 20);
        return result;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = ReasonText(errno, file.errorString(), Access::Read);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = ReasonText(errno, file.errorString(), Access::Read);
        return result;
    }
    result.document = encoding ? DecodeDocument(bytes, *encoding) : DecodeDocument(bytes);
    if (result.document.encoding == TextEncoding::Iso2022Jp)
        DecodeIso2022Jp(bytes, &result.escapes);
    result.ok = true;
    return result;
}

DocumentWriteResult WriteDocumentFile(const QString& path, const QByteArray& bytes)
{
    DocumentWriteResult result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("ファイル名がありません。");
        return result;
    }
    const QString target = WriteTarget(path);
    // A rename over a device node, a FIFO or a socket would replace it with a
    // regular file: refuse every existing target that is not a regular file.
    struct stat st {};
    const QByteArray native = QFile::encodeName(target);
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            result.error = QStringLiteral("同じ名前のフォルダーがあります。");
            return result;
        }
        if (!S_ISREG(st.st_mode)) {
            result.error = QStringLiteral("通常のファイルではないため、保存できません。");
            return result;
        }
    } else if (errno != ENOENT) {
        result.error = ReasonText(errno, QString());
        return result;
    }
    const QFileInfo targetInfo(target);
    if (!targetInfo.absoluteDir().exists()) {
        result.error = QStringLiteral("保存先のフォルダーが見つかりません。");
        return result;
    }

    // The new file would replace a write-protected one: respect the protection.
    if (targetInfo.exists() && !targetInfo.isWritable()) {
        result.error = QStringLiteral("ファイルが書き込み禁止になっています。");
        return result;
    }

    QSaveFile file(target);
    // Without this, a folder the user may not create files in would be
    // written in place, and a failure would destroy the old file.
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = ReasonText(errno, file.errorString());
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        const int error = errno;
        const QString text = file.errorString();
        file.cancelWriting();
        result.error = ReasonText(error, text);
        return result;
    }
    errno = 0;
    if (!file.commit()) {
        result.error = ReasonText(errno, file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}
