#pragma once

#include "document/document_codec.h"
#include "document/iso2022jp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <optional>

// Reading and writing document files on disk. Only regular files are read (a
// FIFO or a device would never end), and a file too large to hold is refused;
// the limit counts the bytes actually read, since some files report size 0 and
// never end. Only regular files, or new ones, are written, each through a
// temporary file that is flushed to the disk and then renamed over the target,
// so a failed write leaves the old file as it was. Reading and writing a file
// both clear away the temporary files that killed saves of it left beside it
// (save_temp_file.h).
inline constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

// File names are bytes to the system. A name is held as its UTF-8 text, and
// each byte that is not part of valid UTF-8 as the lone surrogate
// U+DC80 + (byte - 0x80), so that every name can be opened and saved again.
QString PathFromNative(QByteArrayView bytes);
QByteArray NativePath(const QString& path);
// The name as a person reads it: a held byte shows as U+FFFD.
QString DisplayPath(const QString& path);
// path made absolute against the current folder, otherwise as it was (no
// "." or ".." removed, no link followed); the empty path stays empty.
QString AbsolutePath(const QString& path);

// Shared between a read running on another thread and the one watching it.
struct ReadProgress {
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesTotal{0};  // the size the file reports; 0 when it reports none
    std::atomic<bool> cancelled{false};
};

// The bytes of a file as Open reads them: only a regular file (its kind is
// checked before it is opened, since opening a device can act on it, and
// again after), up to kMaxDocumentBytes counted as they come in. Safe to
// run on any thread; progress, when given, is updated as the bytes come in
// and asked between chunks whether to stop.
struct FileBytesResult {
    enum class Status { Read, Failed, NotRegular, TooLarge, Cancelled };
    Status status = Status::Failed;
    int error = 0;        // the system's errno, when Failed
    bool opened = false;  // the regular file was opened
    QByteArray bytes;     // the whole file, when Read; else empty
};
FileBytesResult ReadFileBytes(const QString& path, ReadProgress* progress = nullptr);

struct DocumentReadResult {
    bool ok = false;
    bool cancelled = false;  // the read was given up on request
    DecodedDocument document;
    Iso2022JpEscapes escapes;  // the file's own escape sequences, when read as ISO-2022-JP
    QString error;  // why it could not be read, in Japanese, when !ok
};

// Reads and decodes path, in the encoding its bytes call for or in the one
// given. Safe to run on any thread; progress, when given, is updated as the
// bytes come in and asked between chunks whether to stop.
DocumentReadResult ReadDocumentFile(const QString& path, std::optional<TextEncoding> encoding = std::nullopt,
                                    ReadProgress* progress = nullptr);

struct DocumentWriteResult {
    bool ok = false;
    QString error;  // why it could not be written, in Japanese, when !ok
};

// Writes bytes as the whole content of path. A symbolic link stays a link:
// the file it points to is written, and keeps its permissions.
DocumentWriteResult WriteDocumentFile(const QString& path, const QByteArray& bytes);
