#pragma once

#include "document/document_codec.h"
#include "document/iso2022jp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <span>
#include <vector>

// The journal file: an 8-byte mark, then records one after another. A record
// is its body's length (4 bytes), the CRC-32 of the body (4 bytes) and the
// body: a type byte and the fields. Integers are little-endian; a text is its
// length in UTF-16 code units (4 bytes) and the code units, so every
// character comes back as it was, a lone surrogate that holds an undecodable
// byte included. A file cut off anywhere reads up to its last whole record.
//
// The first record is a snapshot: the document's file, encoding (with the
// escape sequences of an ISO-2022-JP file), line-end style and final break,
// the CP932 codes it spells its own way,
// caret, the time of the last change, the whole text
// as the text area holds it (every line break one character, kLineBreak) and
// its marks, the places written otherwise than the defaults (a break of the
// other style, a literal U+2029, a CP932 code that is not the usual one).
// Edits follow (time, position, removed length, inserted text and the marks
// it brings), and the facts and caret records whenever those change.
// Positions count the characters of that text, as the text area's widget
// does; a mark is its index (4 bytes) and value (2 bytes).

namespace journal {

// What, besides the text, brings the document back as it was.
struct DocumentFacts {
    QString savedPath;
    QString currentFile;
    TextEncoding encoding = TextEncoding::Cp932;
    LineEnd lineEnd = LineEnd::CrLf;
    BreakKind finalBreak = BreakKind::Style;
    Iso2022JpEscapes escapes;  // the escape sequences an ISO-2022-JP file chose
    std::vector<CodeSpelling> spellings;  // the CP932 codes the document writes its own way
    bool operator==(const DocumentFacts&) const = default;
};

QByteArrayView FileMark();

QByteArray SnapshotRecord(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs,
                          QStringView text, std::span<const TextMark> marks = {});
// The same record for a text held in pieces: the head (everything up to the
// text's code units, CRC not yet set), then the pieces in order through
// AddToSnapshot, the marks through AddMarksToSnapshot, then FinishSnapshot
// sets the CRC in the head.
struct SnapshotInPieces {
    QByteArray head;
    quint32 crc = 0;
};
SnapshotInPieces StartSnapshot(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs,
                               qsizetype textLength, qsizetype markCount);
// The piece as stored (UTF-16 little-endian), with the CRC carried on.
QByteArray AddToSnapshot(SnapshotInPieces& snapshot, QStringView piece);
QByteArray AddMarksToSnapshot(SnapshotInPieces& snapshot, std::span<const TextMark> marks);
void FinishSnapshot(SnapshotInPieces& snapshot);
// The marks are those of the inserted text, indexes counted from its start.
QByteArray EditRecord(qint64 timeMs, qint64 position, qint64 removed, QStringView inserted,
                      std::span<const TextMark> marks = {});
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
    QString text;                  // every line break one character, kLineBreak
    std::vector<TextMark> marks;   // sorted by index
    qint64 caret = 0;              // a position in text
    qint64 lastChangeMs = 0;
    qint64 wholeBytes = 0;  // the mark and the whole records
    int records = 0;        // whole records read
};

// Reads a journal and replays its edits on the snapshot.
JournalContents ReadJournal(QByteArrayView bytes);
// The document a journal holds, as the text area takes it.
DocumentText DocumentOf(JournalContents contents);

}  // namespace journal
