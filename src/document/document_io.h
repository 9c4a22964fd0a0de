#pragma once

#include "document/document_codec.h"

#include <QByteArray>
#include <QString>

// Reading and writing document files on disk. Only regular files are read (a
// FIFO or a device would never end), and a file too large to hold is refused.
// Only regular files, or new ones, are written, each through a temporary file
// that replaces the target when complete, so a failed write leaves the old
// file as it was.
inline constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

struct DocumentReadResult {
    bool ok = false;
    DecodedDocument document;
    QString error;  // why it could not be read, in Japanese, when !ok
};

DocumentReadResult ReadDocumentFile(const QString& path);

struct DocumentWriteResult {
    bool ok = false;
    QString error;  // why it could not be written, in Japanese, when !ok
};

// Writes bytes as the whole content of path. A symbolic link stays a link:
// the file it points to is written.
DocumentWriteResult WriteDocumentFile(const QString& path, const QByteArray& bytes);
