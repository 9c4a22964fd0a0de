// The journal's records: what a whole journal gives back, what a journal cut
// off or damaged gives back, and the gap text that replays the edits.
#include "journal/gap_text.h"
#include "journal/journal_format.h"

#include <QRandomGenerator>
#include <QTest>

using namespace journal;

namespace {

const DocumentFacts kFacts{QStringLiteral("/home/u/ページ.htm"), QStringLiteral("/home/u/ページ.htm"),
                           TextEncoding::Utf8, LineEnd::Lf};

struct Edit { qint64 position, removed; QString inserted; };

// A journal of a snapshot and edits, with the text each step leaves.
struct Built {
    QByteArray bytes;
    QList<qsizetype> recordStarts;  // where each record begins
    QStringList texts;              // the text after each record
};

Built Build(const QString& snapshot, const QList<Edit>& edits)
{
    Built b;
    b.bytes = FileMark().toByteArray();
    b.recordStarts << b.bytes.size();
    b.bytes += SnapshotRecord(kFacts, 3, 1000, snapshot);
    QString text = snapshot;
    b.texts << text;
    qint64 time = 2000;
    for (const Edit& e : edits) {
        b.recordStarts << b.bytes.size();
        b.bytes += EditRecord(time++, e.position, e.removed, e.inserted);
        text.replace(e.position, e.removed, e.inserted);
        b.texts << text;
    }
    return b;
}

const QString kHeld = QString(QChar(0xDC84));  // an undecodable byte held in the text

}  // namespace

class TestJournalFormat : public QObject {
    Q_OBJECT
private slots:
    void replaysEdits_data();
    void replaysEdits();
    void factsAndCaretRecords();
    void snapshotInPiecesIsTheSameRecord();
    void cutInsideTheLastRecord_data();
    void cutInsideTheLastRecord();
    void damagedJournals_data();
    void damagedJournals();
    void gapTextFollowsRandomEdits();
};

void TestJournalFormat::replaysEdits_data()
{
    QTest::addColumn<QString>("snapshot");
    QTest::addColumn<QList<Edit>>("edits");
    QTest::newRow("CR LF page, typing and deleting")
        << QStringLiteral("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>")
        << QList<Edit>{{16, 0, QStringLiteral("あ")}, {17, 0, QStringLiteral("い\r\n")}, {16, 1, {}}};
    QTest::newRow("LF page, a break removed")
        << QStringLiteral("a\nb\nc") << QList<Edit>{{1, 1, {}}, {2, 0, QStringLiteral("\n\n")}};
    QTest::newRow("held bytes, surrogate pairs, U+2029 kept as characters")
        << (kHeld + QStringLiteral("x\u2029y\U0001F600"))
        << QList<Edit>{{0, 1, kHeld + kHeld}, {6, 0, QStringLiteral("\u2028")}};
    QTest::newRow("empty document filled, then emptied")
        << QString() << QList<Edit>{{0, 0, QStringLiteral("abc")}, {0, 3, {}}};
    QTest::newRow("whole text replaced") << QStringLiteral("old text")
                                         << QList<Edit>{{0, 8, QStringLiteral("new\r\ntext")}};
}

void TestJournalFormat::replaysEdits()
{
    QFETCH(QString, snapshot);
    QFETCH(QList<Edit>, edits);
    const Built b = Build(snapshot, edits);
    const JournalContents read = ReadJournal(b.bytes);
    QCOMPARE(read.status, JournalContents::Status::Whole);
    QCOMPARE(read.text, b.texts.constLast());
    QCOMPARE(read.facts, kFacts);
    QCOMPARE(read.records, edits.size() + 1);
    QCOMPARE(read.lastChangeMs, edits.isEmpty() ? 1000 : 2000 + edits.size() - 1);
    QCOMPARE(read.wholeBytes, b.bytes.size());
}

void TestJournalFormat::factsAndCaretRecords()
{
    QByteArray bytes = FileMark().toByteArray() + SnapshotRecord(kFacts, 0, 5, QStringLiteral("0123456789"));
    DocumentFacts saved{QStringLiteral("/tmp/b.htm"), QStringLiteral("/tmp/c.htm"), TextEncoding::EucJp,
                        LineEnd::CrLf};
    bytes += FactsRecord(saved) + CaretRecord(7) + CaretRecord(40);
    const JournalContents read = ReadJournal(bytes);
    QCOMPARE(read.facts, saved);
    QCOMPARE(read.caret, 10);  // a caret past the end stands at the end
    QCOMPARE(read.lastChangeMs, 5);
}

void TestJournalFormat::snapshotInPiecesIsTheSameRecord()
{
    const QString text = QStringLiteral("<P>一二三</P>\r\n") + kHeld + QStringLiteral("end");
    for (qsizetype split : {qsizetype(0), qsizetype(5), text.size()}) {
        SnapshotInPieces pieces = StartSnapshot(kFacts, 4, 99, text.size());
        QByteArray bytes = AddToSnapshot(pieces, QStringView(text).first(split));
        bytes += AddToSnapshot(pieces, QStringView(text).sliced(split));
        FinishSnapshot(pieces);
        QCOMPARE(pieces.head + bytes, SnapshotRecord(kFacts, 4, 99, text));
    }
}

void TestJournalFormat::cutInsideTheLastRecord_data()
{
    QTest::addColumn<qsizetype>("offset");
    const Built b = Build(QStringLiteral("<P>段落</P>\r\n"),
                          {{0, 0, QStringLiteral("x")}, {3, 2, QStringLiteral("終わりの編集")}});
    const qsizetype lastLength = b.bytes.size() - b.recordStarts.constLast();
    for (qsizetype offset = 0; offset < lastLength; ++offset)
        QTest::addRow("last record cut after %lld of %lld bytes", qlonglong(offset), qlonglong(lastLength))
            << offset;
}

void TestJournalFormat::cutInsideTheLastRecord()
{
    QFETCH(qsizetype, offset);
    const Built b = Build(QStringLiteral("<P>段落</P>\r\n"),
                          {{0, 0, QStringLiteral("x")}, {3, 2, QStringLiteral("終わりの編集")}});
    const qsizetype cut = b.recordStarts.constLast() + offset;
    const JournalContents read = ReadJournal(QByteArrayView(b.bytes).first(cut));
    QCOMPARE(read.status, offset == 0 ? JournalContents::Status::Whole : JournalContents::Status::Cut);
    QCOMPARE(read.text, b.texts[b.texts.size() - 2]);
    QCOMPARE(read.wholeBytes, b.recordStarts.constLast());
}

void TestJournalFormat::damagedJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const Built b = Build(QStringLiteral("abc"), {{3, 0, QStringLiteral("d")}, {0, 1, {}}});
    QByteArray garbage(4096, Qt::Uninitialized);
    QRandomGenerator random(14);
    for (char& c : garbage)
        c = char(random.bounded(256));
    QTest::newRow("garbage") << garbage << int(JournalContents::Status::Unreadable) << QString();
    QTest::newRow("empty file") << QByteArray() << int(JournalContents::Status::Unreadable) << QString();
    QTest::newRow("mark only") << FileMark().toByteArray() << int(JournalContents::Status::Unreadable)
                               << QString();
    QTest::newRow("mark and garbage") << FileMark().toByteArray() + garbage
                                      << int(JournalContents::Status::Unreadable) << QString();
    QByteArray flipped = b.bytes;
    flipped[b.recordStarts[0] + 12] = char(flipped[b.recordStarts[0] + 12] ^ 0x20);
    QTest::newRow("snapshot damaged") << flipped << int(JournalContents::Status::Unreadable) << QString();
    QByteArray editFlipped = b.bytes;
    editFlipped[b.recordStarts[2] + 10] = char(editFlipped[b.recordStarts[2] + 10] ^ 1);
    QTest::newRow("last edit damaged") << editFlipped << int(JournalContents::Status::Cut)
                                       << QStringLiteral("abcd");
    QTest::newRow("garbage after whole records") << b.bytes + garbage << int(JournalContents::Status::Cut)
                                                 << QStringLiteral("bcd");
    QByteArray huge = b.bytes;
    huge[b.recordStarts[1]] = char(0xFF);
    huge[b.recordStarts[1] + 3] = char(0x7F);
    QTest::newRow("length beyond the file") << huge << int(JournalContents::Status::Cut)
                                            << QStringLiteral("abc");
    const QByteArray outside = Build(QStringLiteral("abc"), {}).bytes + EditRecord(1, 9, 0, QStringLiteral("x"));
    QTest::newRow("edit outside the text") << outside << int(JournalContents::Status::Cut)
                                           << QStringLiteral("abc");
    const QByteArray noSnapshot = FileMark().toByteArray() + EditRecord(1, 0, 0, QStringLiteral("x"));
    QTest::newRow("edit before any snapshot") << noSnapshot << int(JournalContents::Status::Unreadable)
                                              << QString();
}

void TestJournalFormat::damagedJournals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, text);
    const JournalContents read = ReadJournal(bytes);
    QCOMPARE(int(read.status), status);
    QCOMPARE(read.text, text);
}

void TestJournalFormat::gapTextFollowsRandomEdits()
{
    QRandomGenerator random(7);
    QString model = QStringLiteral("start of the text\r\n");
    GapText gap(model);
    for (int i = 0; i < 5000; ++i) {
        const qsizetype position = random.bounded(int(model.size() + 1));
        const qsizetype removed = random.bounded(int(qMin<qsizetype>(4, model.size() - position) + 1));
        const QString inserted = QString(random.bounded(6), QChar(u'a' + random.bounded(26)));
        model.replace(position, removed, inserted);
        QVERIFY(gap.Replace(position, removed, inserted));
    }
    QCOMPARE(gap.ToString(), model);
    QVERIFY(!gap.Replace(model.size() + 1, 0, QStringLiteral("x")));
    QVERIFY(!gap.Replace(0, model.size() + 1, {}));
    QCOMPARE(gap.ToString(), model);
}

QTEST_APPLESS_MAIN(TestJournalFormat)
#include "tst_journal_format.moc"
