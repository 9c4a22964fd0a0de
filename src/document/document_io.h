#pragma once

#include "document/document_codec.h"
#include "document/iso2022jp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reading and writing document files on disk. Only regular files are read (a
// FIFO or a device would never end), and a file too large to hold is refused.
// Only regular files, or new ones, are written, each through a temporary file
// that replaces the target when complete, so a failed write leaves the old
// file as it was.
inline constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

struct DocumentReadResult {
    bool ok = false;
    DecodedDocument document;
    Iso2022JpEscapes escapes;  // the file's own escape sequences, when read as ISO-2022-JP
    QString error;  // why it could not be read, in Japanese, when !ok
};

// Reads path in the encoding its bytes call for, or in the one given.
DocumentReadResult ReadDocumentFile(const QString& path,
                                    std::optional<TextEncoding> encoding = std::nullopt);

struct DocumentWriteResult {
    bool ok = false;
    QString error;  // why it could not be written, in Japanese, when !ok
};

// Writes bytes as the whole content of path. A symbolic link stays a link:
// the file it points to is written.
DocumentWriteResult WriteDocumentFile(const QString& path, const QByteArray& bytes);
