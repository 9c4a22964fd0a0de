/*
 * Reads a file whole and decodes it, turning each refusal into a message; ok is set only after the
 * last check has passed.
 */
#include "shell/document_io.h"

#include <QFile>
#include <QFileInfo>

DocumentReadResult ReadDocumentFile(const QString& path)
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
        // Shifting right by 20 turns bytes into megabytes: 512 << 20 shows as 512.
        result.error = QStringLiteral("ファイルが大きすぎて開けません（%1 MB まで）。")
                           .arg(kMaxDocumentBytes >> 20);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns bytes alone, so only error() tells a failed read from an empty file.
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.document = DecodeDocument(bytes);
    result.ok = true;
    return result;
}
