#pragma once

#include "shell/document_codec.h"

#include <QString>

// Reading a document file from disk. Only regular files are read (a FIFO or a
// device would never end), and a file too large to hold is refused.
inline constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

struct DocumentReadResult {
    bool ok = false;
    DecodedDocument document;
    QString error;  // why it could not be read, in Japanese, when !ok
};

DocumentReadResult ReadDocumentFile(const QString& path);
