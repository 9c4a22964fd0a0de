/*
 * Turns a document's text, marks, facts and caret into checksummed binary records, and replays a
 * run of such records into the document they describe. A journal is a file mark, then one
 * snapshot, then edit, facts and caret records in the order they happened. Body builds a record
 * and Fields takes it apart, so the two must list the same fields in the same order. A snapshot
 * can be built whole or in pieces, with the same bytes either way. Reading stops at the first
 * record that is incomplete, fails its checksum or cannot be applied, and keeps what came before
 * it.
 */
#include "journal/journal_format.h"

#include "document/encoding_table.h"
#include "journal/gap_text.h"

#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace journal {

namespace {

// The second form: the text as the text area holds it, with its marks.
constexpr char kMark[8] = {'P', 'O', 'M', 'U', 'R', 'O', 'J', '2'};
// Four bytes of body length, then four of the body's CRC, both little-endian. Neither counts the
// head itself.
constexpr qsizetype kRecordHead = 8;
// A mark takes four bytes of index and two of value, without padding, whatever the size of
// TextMark in memory.
constexpr qsizetype kMarkBytes = 6;

// The first byte of each body. These letters are on disk, so changing one makes existing journals
// unreadable.
enum RecordType : char { Snapshot = 'S', Edit = 'E', Facts = 'F', Caret = 'C' };

// Carries a CRC on over more bytes, so a body checked in pieces gives the same value as one
// checked whole. Empty input returns start unchanged: zlib is not called, as it would answer a
// null pointer with its initial value.
quint32 ContinueCrc(quint32 start, QByteArrayView bytes)
{
    uLong crc = start;
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype left = bytes.size();
    while (left > 0) {
        // zlib takes its length as a uInt, which may be narrower than qsizetype, so long input
        // goes in steps of at most 1 GiB.
        const uInt n = uInt(qMin<qsizetype>(left, 1 << 30));
        crc = crc32(crc, data, n);
        data += n;
        left -= n;
    }
    return quint32(crc);
}

quint32 Crc(QByteArrayView bytes) { return ContinueCrc(quint32(crc32(0L, Z_NULL, 0)), bytes); }

void PutMarks(std::span<const TextMark> marks, char* to)
{
    for (const TextMark& m : marks) {
        qToLittleEndian<quint32>(quint32(m.index), to);
        qToLittleEndian<quint16>(m.value, to + 4);
        to += kMarkBytes;
    }
}

// Gathers one record: room for the head is left first, fields are appended behind it, and Finish
// fills the head in once the length and CRC are known.
class Body {
public:
    explicit Body(char type, qsizetype reserve = 64)
    {
        bytes_.reserve(kRecordHead + 1 + reserve);
        bytes_.resize(kRecordHead);
        bytes_.append(type);
    }
    void Int(qint64 v)
    {
        char b[8];
        qToLittleEndian<qint64>(v, b);
        bytes_.append(b, 8);
    }
    void Byte(quint8 v) { bytes_.append(char(v)); }
    // The count is in UTF-16 units, not bytes: "ab" is stored as 2 followed by four bytes.
    void Text(QStringView s)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(s.size()), b);
        bytes_.append(b, 4);
        // An empty text may have no storage at all (a null pointer to copy from).
        if (s.isEmpty())
            return;
        const qsizetype at = bytes_.size();
        bytes_.resize(at + s.size() * 2);
        qToLittleEndian<quint16>(s.utf16(), s.size(), bytes_.data() + at);
    }
    void Marks(std::span<const TextMark> marks)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(marks.size()), b);
        bytes_.append(b, 4);
        const qsizetype at = bytes_.size();
        bytes_.resize(at + qsizetype(marks.size()) * kMarkBytes);
        PutMarks(marks, bytes_.data() + at);
    }
    void Facts(const DocumentFacts& f)
    {
        Byte(quint8(f.encoding));
        Byte(quint8(f.lineEnd));
        Byte(quint8(f.finalBreak));
        // Two flags share the byte, so it ranges from 0 to 3; the reader refuses anything higher.
        Byte(quint8((f.escapes.kanji1978 ? 1 : 0) | (f.escapes.romanReturn ? 2 : 0)));
        Text(f.savedPath);
        Text(f.currentFile);
        char b[4];
        qToLittleEndian<quint32>(quint32(f.spellings.size()), b);
        bytes_.append(b, 4);
        for (const CodeSpelling& spelling : f.spellings) {
            qToLittleEndian<quint16>(quint16(spelling.character), b);
            qToLittleEndian<quint16>(spelling.code, b + 2);
            bytes_.append(b, 4);
        }
    }
    // Moves the bytes out, so it is the last call on a Body.
    QByteArray Finish()
    {
        const QByteArrayView body = QByteArrayView(bytes_).sliced(kRecordHead);
        qToLittleEndian<quint32>(quint32(body.size()), bytes_.data());
        qToLittleEndian<quint32>(Crc(body), bytes_.data() + 4);
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
};

// Reads the fields of one record body; any read past its end fails the record.
class Fields {
public:
    explicit Fields(QByteArrayView body) : body_(body) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return at_ == body_.size(); }
    qint64 Int()
    {
        if (!Need(8))
            return 0;
        const qint64 v = qFromLittleEndian<qint64>(body_.data() + at_);
        at_ += 8;
        return v;
    }
    quint8 Byte()
    {
        if (!Need(1))
            return 0;
        return quint8(body_[at_++]);
    }
    QString Text()
    {
        // The count is checked against the bytes left before anything is allocated, so a damaged
        // count cannot ask for a huge string.
        if (!Need(4))
            return {};
        const quint32 n = qFromLittleEndian<quint32>(body_.data() + at_);
        at_ += 4;
        if (!Need(qsizetype(n) * 2))
            return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        qFromLittleEndian<quint16>(body_.data() + at_, n, s.data());
        at_ += qsizetype(n) * 2;
        return s;
    }
    // Marks in order; whether each fits its character is for the text to say.
    std::vector<TextMark> Marks()
    {
        std::vector<TextMark> marks;
        if (!Need(4))
            return marks;
        const quint32 n = qFromLittleEndian<quint32>(body_.data() + at_);
        at_ += 4;
        if (!Need(qsizetype(n) * kMarkBytes))
            return marks;
        marks.reserve(n);
        for (quint32 i = 0; i < n; ++i, at_ += kMarkBytes)
            marks.push_back({qsizetype(qFromLittleEndian<quint32>(body_.data() + at_)),
                             qFromLittleEndian<quint16>(body_.data() + at_ + 4)});
        return marks;
    }
    // Reads all fields before judging them. On false, f may be partly filled or hold values
    // outside its enums, so callers read into a local and drop it.
    bool Facts(DocumentFacts& f)
    {
        const quint8 encoding = Byte();
        const quint8 lineEnd = Byte();
        const quint8 finalBreak = Byte();
        const quint8 escapes = Byte();
        f.savedPath = Text();
        f.currentFile = Text();
        f.spellings.clear();
        if (Need(4)) {
            const quint32 n = qFromLittleEndian<quint32>(body_.data() + at_);
            at_ += 4;
            if (Need(qsizetype(n) * 4)) {
                for (quint32 i = 0; i < n; ++i, at_ += 4)
                    f.spellings.push_back({char16_t(qFromLittleEndian<quint16>(body_.data() + at_)),
                                           qFromLittleEndian<quint16>(body_.data() + at_ + 2)});
            }
        }
        // These bytes become enum values below, so numbers beyond the known ones fail the record
        // here.
        if (encoding >= kEncodingTable.size() || lineEnd > quint8(LineEnd::Lf)
            || finalBreak > quint8(BreakKind::Paragraph) || escapes > 3)
            ok_ = false;
        f.escapes.kanji1978 = escapes & 1;
        f.escapes.romanReturn = escapes & 2;
        f.encoding = TextEncoding(encoding);
        f.lineEnd = LineEnd(lineEnd);
        f.finalBreak = BreakKind(finalBreak);
        return ok_;
    }

private:
    // Failure sticks: after one short read, every later one yields zero or empty without moving,
    // so callers need to test ok() only once, after the last field. Comparing with the bytes left
    // avoids adding n to the position, which could overflow.
    bool Need(qsizetype n)
    {
        if (!ok_ || n < 0 || body_.size() - at_ < n)
            ok_ = false;
        return ok_;
    }
    QByteArrayView body_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

}  // namespace

QByteArrayView FileMark() { return QByteArrayView(kMark, sizeof kMark); }

QByteArray SnapshotRecord(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs,
                          QStringView text, std::span<const TextMark> marks)
{
    // The fixed fields after the type byte take 40 of the 64 bytes, leaving room for six
    // spellings. More of them only make the array grow.
    Body b(Snapshot, 64 + 2 * (facts.savedPath.size() + facts.currentFile.size() + text.size())
                         + kMarkBytes * qsizetype(marks.size()));
    b.Int(lastChangeMs);
    b.Int(caret);
    b.Facts(facts);
    b.Text(text);
    b.Marks(marks);
    return b.Finish();
}

// Makes the head of a snapshot whose text and marks follow separately. The pieces must come in
// order, add up to exactly textLength units, and be followed by one AddMarksToSnapshot with
// markCount marks, even if that is zero; then FinishSnapshot.
SnapshotInPieces StartSnapshot(const DocumentFacts& facts, qint64 caret, qint64 lastChangeMs,
                               qsizetype textLength, qsizetype markCount)
{
    Body b(Snapshot, 64 + 2 * (facts.savedPath.size() + facts.currentFile.size()));
    b.Int(lastChangeMs);
    b.Int(caret);
    b.Facts(facts);
    // Written last so that the empty text's count, a zero for now, is the final four bytes of the
    // head, where the real length is put below.
    b.Text(QStringView());
    SnapshotInPieces s;
    s.head = b.Finish();
    // The text's length goes in its field and in the record's length, which
    // counts the marks after the text as well.
    const qsizetype bodyLength = s.head.size() - kRecordHead + textLength * 2 + 4 + markCount * kMarkBytes;
    // With 3 characters and 1 mark, the body grows by 6 bytes of text, 4 of mark count and 6 of
    // mark: 16 beyond what the head holds.
    qToLittleEndian<quint32>(quint32(bodyLength), s.head.data());
    qToLittleEndian<quint32>(quint32(textLength), s.head.data() + s.head.size() - 4);
    // Taken after the text length is in place, as that field is part of the body. The running
    // value stays in s.crc; the head's own CRC field is still that of the empty text.
    s.crc = Crc(QByteArrayView(s.head).sliced(kRecordHead));
    return s;
}

// Returns the bytes to write and takes them into the running CRC, so each piece must be added
// once. A surrogate pair may fall across two pieces, since units are simply laid end to end.
QByteArray AddToSnapshot(SnapshotInPieces& snapshot, QStringView piece)
{
    QByteArray bytes(piece.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(piece.utf16(), piece.size(), bytes.data());
    snapshot.crc = ContinueCrc(snapshot.crc, bytes);
    return bytes;
}

QByteArray AddMarksToSnapshot(SnapshotInPieces& snapshot, std::span<const TextMark> marks)
{
    QByteArray bytes(4 + qsizetype(marks.size()) * kMarkBytes, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(marks.size()), bytes.data());
    PutMarks(marks, bytes.data() + 4);
    snapshot.crc = ContinueCrc(snapshot.crc, bytes);
    return bytes;
}

// Only now is the head's CRC right, so a head written out before the pieces has to be written
// again after this.
void FinishSnapshot(SnapshotInPieces& snapshot)
{
    qToLittleEndian<quint32>(snapshot.crc, snapshot.head.data() + 4);
}

QByteArray EditRecord(qint64 timeMs, qint64 position, qint64 removed, QStringView inserted,
                      std::span<const TextMark> marks)
{
    // The 32 bytes are exact: three integers of 8 and two counts of 4.
    Body b(Edit, 32 + 2 * inserted.size() + kMarkBytes * qsizetype(marks.size()));
    b.Int(timeMs);
    b.Int(position);
    b.Int(removed);
    b.Text(inserted);
    b.Marks(marks);
    return b.Finish();
}

QByteArray FactsRecord(const DocumentFacts& facts)
{
    Body b(Facts);
    b.Facts(facts);
    return b.Finish();
}

QByteArray CaretRecord(qint64 caret)
{
    Body b(Caret);
    b.Int(caret);
    return b.Finish();
}

// Rebuilds the document by replaying records in file order. Without the file mark or a usable
// snapshot the result is a default JournalContents; otherwise it holds the state after the last
// good record.
JournalContents ReadJournal(QByteArrayView bytes)
{
    JournalContents out;
    if (!bytes.startsWith(FileMark()))
        return out;
    qsizetype at = FileMark().size();
    GapText text;
    bool haveSnapshot = false;
    bool damaged = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < kRecordHead) {
            damaged = true;
            break;
        }
        const quint32 length = qFromLittleEndian<quint32>(bytes.data() + at);
        const quint32 crc = qFromLittleEndian<quint32>(bytes.data() + at + 4);
        // A zero length must be refused by itself: the CRC of nothing is 0, so eight zero bytes
        // would pass the checksum and leave no type byte to read.
        if (length < 1 || qsizetype(length) > bytes.size() - at - kRecordHead) {
            damaged = true;
            break;
        }
        const QByteArrayView body = bytes.sliced(at + kRecordHead, length);
        if (Crc(body) != crc) {
            damaged = true;
            break;
        }
        Fields f(body.sliced(1));
        const char type = body[0];
        // Stays false for an unknown type, a second snapshot, leftover bytes in the body, or an
        // edit that GapText refuses, all of which end the replay even though the checksum matched.
        bool applied = false;
        if (!haveSnapshot) {
            // Nothing means anything before the snapshot.
            if (type == Snapshot) {
                const qint64 time = f.Int();
                const qint64 caret = f.Int();
                DocumentFacts facts;
                f.Facts(facts);
                const QString snapshot = f.Text();
                const std::vector<TextMark> marks = f.Marks();
                if (f.ok() && f.AtEnd() && text.Append(snapshot, marks)) {
                    out.lastChangeMs = time;
                    out.caret = caret;
                    out.facts = facts;
                    haveSnapshot = applied = true;
                }
            }
        } else if (type == Edit) {
            const qint64 time = f.Int();
            const qint64 position = f.Int();
            const qint64 removed = f.Int();
            const QString inserted = f.Text();
            const std::vector<TextMark> marks = f.Marks();
            if (f.ok() && f.AtEnd() && text.Replace(position, removed, inserted, marks)) {
                // Keeps the latest time seen, in case the system clock was set back between edits.
                out.lastChangeMs = qMax(out.lastChangeMs, time);
                applied = true;
            }
        } else if (type == Facts) {
            DocumentFacts facts;
            if (f.Facts(facts) && f.AtEnd()) {
                out.facts = facts;
                applied = true;
            }
        } else if (type == Caret) {
            const qint64 caret = f.Int();
            if (f.ok() && f.AtEnd()) {
                out.caret = caret;
                applied = true;
            }
        }
        if (!applied) {
            damaged = true;
            break;
        }
        // Moves on only past applied records, so after a break it still marks the end of the last
        // good one, which becomes wholeBytes.
        at += kRecordHead + length;
        ++out.records;
    }
    if (!haveSnapshot)
        return JournalContents{};
    out.text = text.ToString();
    out.marks = text.Marks();
    // Caret records are taken as they come, and later edits do not shift them. A caret of 10 in a
    // text that ended up 4 long becomes 4.
    out.caret = qBound<qint64>(0, out.caret, out.text.size());
    out.wholeBytes = at;
    out.status = damaged ? JournalContents::Status::Cut : JournalContents::Status::Whole;
    return out;
}

// Takes the contents by value so that a caller can move them in. The caret, paths, encoding and
// escapes are not carried over, so they must be read from the contents beforehand.
DocumentText DocumentOf(JournalContents contents)
{
    DocumentText document;
    document.text = std::move(contents.text);
    document.lineEnd = contents.facts.lineEnd;
    document.marks = std::move(contents.marks);
    document.finalBreak = contents.facts.finalBreak;
    document.spellings = std::move(contents.facts.spellings);
    return document;
}

}  // namespace journal
