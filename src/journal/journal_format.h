#pragma once

#include "document/document_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The journal file: an 8-byte mark, then records one after another. A record
// is its body's length (4 bytes), the CRC-32 of the body (4 bytes) and the
// body: a type byte and the fields. Integers are little-endian; a text is its
// length in UTF-16 code units (4 bytes) and the code units, so every
// character comes back as it was, a lone surrogate that holds an undecodable
// byte included. A file cut off anywhere reads up to its last whole record.
//
// The first record is a snapshot: the document's file, encoding, line-end
// style, caret, the time of the last change and the whole text. Edits follow
// (time, position, removed length, inserted text, in document positions:
// every line break counts as its characters), and the file, encoding and
// caret records whenever those change. Positions are the document's own, as
// `Text` writes it.

namespace journal {

// What, besides the text, brings the document back as it was.
struct DocumentFacts {
    QString savedPath;
    QString currentFile;
    TextEncoding encoding = TextEncoding::Cp932;
    LineEnd lineEnd = LineEnd::CrLf;
    bool operator==(const DocumentFacts&) const = default;
};

QByteArrayView FileMark();

QByteArray SnapshotRecord(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs,
                          QStringView text);
// The same record for a text held in pieces: the head (everything up to the
// text's code units, CRC not yet set), then the pieces in order through
// AddToSnapshot, then FinishSnapshot sets the CRC in the head.
struct SnapshotInPieces {
    QByteArray head;
    quint32 crc = 0;
};
SnapshotInPieces StartSnapshot(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs,
                               qsizetype textLength);
// The piece as stored (UTF-16 little-endian), with the CRC carried on.
QByteArray AddToSnapshot(SnapshotInPieces& snapshot, QStringView piece);
void FinishSnapshot(SnapshotInPieces& snapshot);
QByteArray EditRecord(qint64 timeMs, qint64 position, qint64 removed, QStringView inserted);
QByteArray FactsRecord(const DocumentFacts& facts);
QByteArray CaretRecord(qint64 caret);

struct JournalContents {
    enum class Status {
        Whole,       // every byte belongs to a whole record
        Cut,         // whole records, then a cut-off or damaged end
        Unreadable,  // not even the snapshot can be read
    };
    Status status = Status::Unreadable;
    DocumentFacts facts;
    QString text;
    qint64 caret = 0;
    qint64 lastChangeMs = 0;
    qint64 wholeBytes = 0;  // the mark and the whole records
    int records = 0;        // whole records read
};

// Reads a journal and replays its edits on the snapshot.
JournalContents ReadJournal(QByteArrayView bytes);

}  // namespace journal
