// The journal's records: what a whole journal gives back (text and marks),
// what a journal cut off or damaged gives back, and the gap text that
// replays the edits.
#include "journal/gap_text.h"
#include "journal/journal_format.h"

#include <QRandomGenerator>
#include <QTest>

using namespace journal;

namespace {

// The final break differs in kind from the line ends, so the document rebuilt in
// marksFollowTheEdits has to carry both facts separately.
const DocumentFacts kFacts{QStringLiteral("/home/u/ページ.htm"), QStringLiteral("/home/u/ページ.htm"),
                           TextEncoding::Utf8, LineEnd::Lf, BreakKind::Paragraph, {}, {}};

using Marks = std::vector<TextMark>;
// Position and removed count UTF-16 units of the text as it stands before this edit. The indexes
// in marks count from the start of the inserted text, not of the document.
struct Edit { qint64 position, removed; QString inserted; Marks marks = {}; };

// The text with one mark value per character (0: none), edited as plainly
// as can be: what the journal must give back.
struct Model {
    // Text and values keep the same length, and values[i] belongs to text[i]. Each edit has to
    // change both alike.
    QString text;
    QList<quint16> values;
    // Each mark's index must lie inside the text, as nothing here checks it.
    Model(const QString& t, const Marks& marks) : text(t), values(t.size(), 0)
    {
        for (const TextMark& m : marks)
            values[m.index] = m.value;
    }
    void Replace(const Edit& e)
    {
        text.replace(e.position, e.removed, e.inserted);
        // The old values go before the new ones come in. The other way round, the removal at this
        // position would take the values just inserted.
        values.remove(e.position, e.removed);
        // Inserted characters start unmarked, and the edit's own marks are then set on top. Marks
        // after the edit move by the difference between inserted and removed lengths because the
        // list itself shifts.
        values.insert(e.position, e.inserted.size(), 0);
        for (const TextMark& m : e.marks)
            values[e.position + m.index] = m.value;
    }
    // Walks the values upwards and skips zeros, so the marks come out in rising index order, one
    // at most for a place. The tests compare this list directly with what the journal and the gap
    // text return.
    Marks marks() const
    {
        Marks out;
        for (qsizetype i = 0; i < values.size(); ++i)
            if (values[i])
                out.push_back({i, values[i]});
        return out;
    }
};

// A journal of a snapshot and edits, with the text each step leaves.
struct Built {
    QByteArray bytes;
    // Entry 0 is the snapshot, right after the file mark, and entry i is the i-th edit. The damage
    // tests use these offsets to aim at one record.
    QList<qsizetype> recordStarts;  // where each record begins
    // The last entry is what the whole journal must give back, and the one before it is what must
    // remain when the last record is lost.
    QStringList texts;              // the text after each record
    QList<Marks> marks;             // and its marks
};

// Writes the records and replays the same edits on the Model side by side, so the expected text
// and marks come from plain string edits and not from the journal's own reader.
Built Build(const QString& snapshot, const QList<Edit>& edits, const Marks& snapshotMarks = {})
{
    Built b;
    b.bytes = FileMark().toByteArray();
    b.recordStarts << b.bytes.size();
    b.bytes += SnapshotRecord(kFacts, 3, 1000, snapshot, snapshotMarks);
    Model model(snapshot, snapshotMarks);
    b.texts << model.text;
    b.marks << model.marks();
    qint64 time = 2000;
    for (const Edit& e : edits) {
        b.recordStarts << b.bytes.size();
        // The first edit is stamped 2000 and each later one a millisecond more, so the last of
        // three carries 2002.
        b.bytes += EditRecord(time++, e.position, e.removed, e.inserted, e.marks);
        model.Replace(e);
        b.texts << model.text;
        b.marks << model.marks();
    }
    return b;
}

// Marks hold either a kind of break or a character code in the same 16 bits. Break kinds are meant
// for U+2029 places; the row "break with a code" shows a code there being refused.
constexpr quint16 kLf = quint16(BreakKind::Lf);
constexpr quint16 kCrLf = quint16(BreakKind::CrLf);
constexpr quint16 kParagraph = quint16(BreakKind::Paragraph);

// This is a low surrogate standing alone, which well-formed UTF-16 does not contain. A conversion
// that insists on valid text would replace it, so the records must carry it through unchanged.
const QString kHeld = QString(QChar(0xDC84));  // an undecodable byte held in the text

}  // namespace

// Qt Test calls the slot ending in _data first to fill a table, then runs the slot of the plain
// name once for each row. QFETCH finds columns by name, so names and types must agree between the
// two.
class TestJournalFormat : public QObject {
    Q_OBJECT
private slots:
    void replaysEdits_data();
    void replaysEdits();
    void marksFollowTheEdits_data();
    void marksFollowTheEdits();
    void factsAndCaretRecords();
    void snapshotInPiecesIsTheSameRecord();
    void cutInsideTheLastRecord_data();
    void cutInsideTheLastRecord();
    void damagedJournals_data();
    void damagedJournals();
    void gapTextFollowsRandomEdits();
    void gapTextPieces_data();
    void gapTextPieces();
};

void TestJournalFormat::replaysEdits_data()
{
    QTest::addColumn<QString>("snapshot");
    QTest::addColumn<QList<Edit>>("edits");
    // Position 16 is the start of the second line's end tag: 6 + 2 + 6 + 2 units come before it.
    // The edits put あ there, add い and a break after it, then take あ away again.
    QTest::newRow("CR LF page, typing and deleting")
        << QStringLiteral("<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>")
        << QList<Edit>{{16, 0, QStringLiteral("あ")}, {17, 0, QStringLiteral("い\r\n")}, {16, 1, {}}};
    // The second position counts in the text the first edit left: "a\nb\nc" becomes "ab\nc", and
    // the two breaks then go in after b.
    QTest::newRow("LF page, a break removed")
        << QStringLiteral("a\nb\nc") << QList<Edit>{{1, 1, {}}, {2, 0, QStringLiteral("\n\n")}};
    // The first edit makes the text 7 units long, with the emoji's surrogates at 5 and 6.
    // Inserting at 6 parts the pair, so each half must survive alone.
    QTest::newRow("held bytes, surrogate pairs, breaks kept as characters")
        << (kHeld + QStringLiteral("x\u2029y\U0001F600"))
        << QList<Edit>{{0, 1, kHeld + kHeld}, {6, 0, QStringLiteral("\u2028")}};
    QTest::newRow("empty snapshot, nothing after it") << QString() << QList<Edit>{};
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
    // The texts in some rows contain U+2029 and CR LF, yet no marks were given, so none may appear
    // on reading.
    QVERIFY(read.marks.empty());
    QCOMPARE(read.facts, kFacts);
    // The snapshot counts as a record, hence the one more than the edits.
    QCOMPARE(read.records, edits.size() + 1);
    // Without edits the snapshot's own time stands. With three edits it is 2000 + 3 - 1 = 2002.
    QCOMPARE(read.lastChangeMs, edits.isEmpty() ? 1000 : 2000 + edits.size() - 1);
    QCOMPARE(read.wholeBytes, b.bytes.size());
}

void TestJournalFormat::marksFollowTheEdits_data()
{
    QTest::addColumn<QString>("snapshot");
    QTest::addColumn<Marks>("snapshotMarks");
    QTest::addColumn<QList<Edit>>("edits");
    // A CP932 page writing ≒ in the JIS row and in the NEC row, a break of
    // the other style, a literal U+2029 and a held byte.
    const QString page = QStringLiteral("≒≒\u2029a\u2029") + kHeld + QStringLiteral("Ⅰ\u2029end");
    // The indexes are 0 and 1 for the two ≒, 2, 4 and 7 for the breaks, 5 for the held byte and 6
    // for Ⅰ. The first ≒ has no mark on purpose, so a mark that slips by one place shows.
    const Marks marks{{1, 0x8790}, {2, kCrLf}, {4, kParagraph}, {6, 0xFA4A}, {7, kLf}};
    // The x moves every mark up by one, and the y at 4 moves only those from there on, so 1, 2, 4,
    // 6, 7 end as 2, 3, 6, 8, 9. The z goes in behind them all and moves none.
    QTest::newRow("typing before, between and after the marks")
        << page << marks
        << QList<Edit>{{0, 0, QStringLiteral("x")}, {4, 0, QStringLiteral("y")}, {12, 0, QStringLiteral("z")}};
    // Deleting drops the marks of the deleted places, and inserting the same text does not bring
    // them back by itself. The undoing edit has to carry them, counted from its own start: 0 and 1
    // land at 1 and 2.
    QTest::newRow("deleting marked places, then undoing it")
        << page << marks
        << QList<Edit>{{1, 3, {}}, {1, 0, QStringLiteral("≒\u2029a"), {{0, 0x8790}, {1, kCrLf}}},
                       {6, 1, {}}, {6, 0, QStringLiteral("Ⅰ"), {{0, 0xFA4A}}}};
    // All 11 units go, and with them every old mark. The first new break has none, so the result
    // holds marks at 1 and 2 only.
    QTest::newRow("a whole replacement that brings marks")
        << page << marks << QList<Edit>{{0, 11, QStringLiteral("\u2029\u2029髙"), {{1, kParagraph}, {2, 0xFBFC}}}};
    // The mark arrives at 1 and moves to 0 when the a before it is removed.
    QTest::newRow("marks come with an empty snapshot")
        << QString() << Marks{} << QList<Edit>{{0, 0, QStringLiteral("a\u2029b"), {{1, kLf}}}, {0, 1, {}}};
}

void TestJournalFormat::marksFollowTheEdits()
{
    QFETCH(QString, snapshot);
    QFETCH(Marks, snapshotMarks);
    QFETCH(QList<Edit>, edits);
    const Built b = Build(snapshot, edits, snapshotMarks);
    const JournalContents read = ReadJournal(b.bytes);
    QCOMPARE(read.status, JournalContents::Status::Whole);
    QCOMPARE(read.text, b.texts.constLast());
    QCOMPARE(read.marks, b.marks.constLast());
    const DocumentText document = DocumentOf(read);
    QCOMPARE(document.lineEnd, kFacts.lineEnd);
    QCOMPARE(document.finalBreak, kFacts.finalBreak);
    QCOMPARE(document.marks, b.marks.constLast());
}

void TestJournalFormat::factsAndCaretRecords()
{
    QByteArray bytes = FileMark().toByteArray() + SnapshotRecord(kFacts, 0, 5, QStringLiteral("0123456789"));
    // 髙 written EE E0 and ≒ 87 90 where no mark says otherwise.
    DocumentFacts saved{QStringLiteral("/tmp/b.htm"), QStringLiteral("/tmp/c.htm"), TextEncoding::Cp932,
                        LineEnd::CrLf, BreakKind::Lf, {true, true}, {{u'≒', 0x8790}, {u'髙', 0xEEE0}}};
    // The later record wins: the new facts replace the snapshot's, and the second caret replaces
    // 7. The text has ten characters, so 40 is past its end.
    bytes += FactsRecord(saved) + CaretRecord(7) + CaretRecord(40);
    const JournalContents read = ReadJournal(bytes);
    QCOMPARE(read.facts, saved);
    QCOMPARE(read.caret, 10);  // a caret past the end stands at the end
    // Facts and caret records leave the time of the last change alone, so the snapshot's 5
    // remains.
    QCOMPARE(read.lastChangeMs, 5);
}

void TestJournalFormat::snapshotInPiecesIsTheSameRecord()
{
    const QString text = QStringLiteral("<P>一二三</P>\u2029") + kHeld + QStringLiteral("end");
    for (const Marks& marks : {Marks{}, Marks{{4, 0xFA5C}, {10, kCrLf}}}) {
        // The splits at 0 and at the full length make one of the two pieces empty, which must add
        // nothing to the record.
        for (qsizetype split : {qsizetype(0), qsizetype(5), text.size()}) {
            // The full text length and the number of marks are given before any piece is added, so
            // both must be known at the start.
            SnapshotInPieces pieces = StartSnapshot(kFacts, 4, 99, text.size(), qsizetype(marks.size()));
            QByteArray bytes = AddToSnapshot(pieces, QStringView(text).first(split));
            bytes += AddToSnapshot(pieces, QStringView(text).sliced(split));
            bytes += AddMarksToSnapshot(pieces, marks);
            FinishSnapshot(pieces);
            // The head goes in front of the pieces but is taken only after FinishSnapshot. The
            // result must match the record written in one go byte for byte.
            QCOMPARE(pieces.head + bytes, SnapshotRecord(kFacts, 4, 99, text, marks));
        }
    }
}

void TestJournalFormat::cutInsideTheLastRecord_data()
{
    QTest::addColumn<qsizetype>("offset");
    // The test function builds this same journal again, and the offsets are valid only for it.
    // Change both together.
    const Built b = Build(QStringLiteral("<P>段落</P>\u2029"),
                          {{0, 0, QStringLiteral("x")}, {3, 2, QStringLiteral("終わりの\u2029編集"), {{4, kLf}}}});
    const qsizetype lastLength = b.bytes.size() - b.recordStarts.constLast();
    // Runs from nothing of the last record up to all but its final byte, so the record is
    // incomplete in every row.
    for (qsizetype offset = 0; offset < lastLength; ++offset)
        QTest::addRow("last record cut after %lld of %lld bytes", qlonglong(offset), qlonglong(lastLength))
            << offset;
}

void TestJournalFormat::cutInsideTheLastRecord()
{
    QFETCH(qsizetype, offset);
    const Built b = Build(QStringLiteral("<P>段落</P>\u2029"),
                          {{0, 0, QStringLiteral("x")}, {3, 2, QStringLiteral("終わりの\u2029編集"), {{4, kLf}}}});
    const qsizetype cut = b.recordStarts.constLast() + offset;
    const JournalContents read = ReadJournal(QByteArrayView(b.bytes).first(cut));
    // With offset 0 the bytes end exactly between two records, which looks no different from a
    // shorter whole journal. Any other offset leaves part of a record and must be reported as a
    // cut.
    QCOMPARE(read.status, offset == 0 ? JournalContents::Status::Whole : JournalContents::Status::Cut);
    QCOMPARE(read.text, b.texts[b.texts.size() - 2]);
    // The only mark came with the lost edit, so none of it may leak into the result.
    QVERIFY(read.marks.empty());
    // wholeBytes stops where the broken record begins, not where the bytes end.
    QCOMPARE(read.wholeBytes, b.recordStarts.constLast());
}

void TestJournalFormat::damagedJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const Built b = Build(QStringLiteral("abc"), {{3, 0, QStringLiteral("d")}, {0, 1, {}}});
    QByteArray garbage(4096, Qt::Uninitialized);
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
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
    // A single changed bit in the snapshot costs the whole journal, though both edits after it are
    // intact: they have no text to apply to.
    flipped[b.recordStarts[0] + 12] = char(flipped[b.recordStarts[0] + 12] ^ 0x20);
    QTest::newRow("snapshot damaged") << flipped << int(JournalContents::Status::Unreadable) << QString();
    QByteArray editFlipped = b.bytes;
    // Record 2 is the edit that removes the a. Losing it leaves the snapshot and the first edit,
    // "abcd".
    editFlipped[b.recordStarts[2] + 10] = char(editFlipped[b.recordStarts[2] + 10] ^ 1);
    QTest::newRow("last edit damaged") << editFlipped << int(JournalContents::Status::Cut)
                                       << QStringLiteral("abcd");
    QTest::newRow("garbage after whole records") << b.bytes + garbage << int(JournalContents::Status::Cut)
                                                 << QStringLiteral("bcd");
    QByteArray huge = b.bytes;
    // This changes the first and fourth bytes of the first edit's record. Reading must stop there,
    // and the intact edit behind it must not be applied either, so the text stays "abc".
    huge[b.recordStarts[1]] = char(0xFF);
    huge[b.recordStarts[1] + 3] = char(0x7F);
    QTest::newRow("length beyond the file") << huge << int(JournalContents::Status::Cut)
                                            << QStringLiteral("abc");
    // EditRecord writes this record as asked, so its bytes are undamaged. The reader has to notice
    // that position 9 lies outside a text of three characters.
    const QByteArray outside = Build(QStringLiteral("abc"), {}).bytes + EditRecord(1, 9, 0, QStringLiteral("x"));
    QTest::newRow("edit outside the text") << outside << int(JournalContents::Status::Cut)
                                           << QStringLiteral("abc");
    // The inserted text is one character, so 0 is the only index allowed. Indexes must rise, so
    // the same one twice is refused, and 0 is no value for a mark.
    for (const auto& [name, marks] : {std::pair{"mark past the inserted text", Marks{{1, 0x8790}}},
                                      std::pair{"marks out of order", Marks{{0, 0x8790}, {0, 0x8790}}},
                                      std::pair{"mark of no value", Marks{{0, 0}}}}) {
        const QByteArray bad = Build(QStringLiteral("abc"), {}).bytes + EditRecord(1, 0, 0, QStringLiteral("≒"), marks);
        QTest::newRow(name) << bad << int(JournalContents::Status::Cut) << QStringLiteral("abc");
    }
    const QByteArray breakAsCode = Build(QStringLiteral("abc"), {}).bytes
        + EditRecord(1, 0, 0, QStringLiteral("\u2029"), Marks{{0, 0x8790}});
    QTest::newRow("break with a code") << breakAsCode << int(JournalContents::Status::Cut) << QStringLiteral("abc");
    // Without a snapshot the result is Unreadable and not Cut, as there is no earlier text to give
    // back.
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
    Model model(QStringLiteral("start of the text\r\n"), {});
    GapText gap(model.text);
    for (int i = 0; i < 5000; ++i) {
        Edit e;
        // The upper bound of bounded is exclusive, so the + 1 lets an edit fall at the very end of
        // the text.
        e.position = random.bounded(int(model.text.size() + 1));
        // Removes up to four characters but no more than are left. At the very end that is min(4,
        // 0) + 1, and bounded(1) gives 0.
        e.removed = random.bounded(int(qMin<qsizetype>(4, model.text.size() - e.position) + 1));
        e.inserted = QString(random.bounded(6), QChar(u'a' + random.bounded(26)));
        // The indexes rise with the loop and the values run from 0x8700 to 0x87FF, so these marks
        // keep the rules and Replace has to accept them.
        for (qsizetype at = 0; at < e.inserted.size(); ++at)
            if (random.bounded(3) == 0)
                e.marks.push_back({at, quint16(0x8700 + random.bounded(0x100))});
        model.Replace(e);
        QVERIFY(gap.Replace(e.position, e.removed, e.inserted, e.marks));
        if (i % 500 == 0)
            QCOMPARE(gap.Marks(), model.marks());
    }
    QCOMPARE(gap.ToString(), model.text);
    QCOMPARE(gap.Marks(), model.marks());
    QCOMPARE(gap.MarkCount(), qsizetype(model.marks().size()));
    // Each of these three calls breaks one limit: a position past the end, a removal longer than
    // the text, a mark outside the inserted text. Each must return false, and the comparisons
    // after them show that nothing was half applied.
    QVERIFY(!gap.Replace(model.text.size() + 1, 0, QStringLiteral("x")));
    QVERIFY(!gap.Replace(0, model.text.size() + 1, {}));
    QVERIFY(!gap.Replace(0, 0, QStringLiteral("x"), Marks{{1, 0x8790}}));
    QCOMPARE(gap.ToString(), model.text);
    QCOMPARE(gap.Marks(), model.marks());
}

void TestJournalFormat::gapTextPieces_data()
{
    // Edits that leave the gap at either end, or one side or the whole text
    // empty: the text reads the same however it is split.
    QTest::addColumn<QString>("start");
    // After an edit the gap stands right behind the inserted text, or at the place of a pure
    // deletion. The before column is therefore the text up to there.
    QTest::addColumn<QList<Edit>>("edits");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::newRow("never held a character") << QString() << QList<Edit>{} << QString() << QString();
    QTest::newRow("nothing inserted into nothing") << QString() << QList<Edit>{{0, 0, {}}} << QString() << QString();
    QTest::newRow("every character removed")
        << QStringLiteral("abc") << QList<Edit>{{0, 3, {}}} << QString() << QString();
    QTest::newRow("gap at the start") << QStringLiteral("bc") << QList<Edit>{{0, 1, {}}} << QString()
                                      << QStringLiteral("c");
    QTest::newRow("gap at the end") << QStringLiteral("ab") << QList<Edit>{{2, 0, QStringLiteral("c")}}
                                    << QStringLiteral("abc") << QStringLiteral("abc");
    // The b goes in at 1, so the gap follows it: "ab" before, "c" after.
    QTest::newRow("gap in the middle") << QStringLiteral("ac") << QList<Edit>{{1, 0, QStringLiteral("b")}}
                                       << QStringLiteral("ab") << QStringLiteral("abc");
}

void TestJournalFormat::gapTextPieces()
{
    QFETCH(QString, start);
    QFETCH(QList<Edit>, edits);
    QFETCH(QString, before);
    QFETCH(QString, text);
    GapText gap(start);
    for (const Edit& e : edits)
        QVERIFY(gap.Replace(e.position, e.removed, e.inserted));
    // An empty piece compares equal to the null QString of the rows, so this does not tell the two
    // apart.
    QCOMPARE(gap.Before().toString(), before);
    QCOMPARE(gap.Before().toString() + gap.After().toString(), text);
    QCOMPARE(gap.ToString(), text);
    QCOMPARE(gap.size(), text.size());
}

// No application object is created, as these tests work on bytes and strings alone. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestJournalFormat)
#include "tst_journal_format.moc"
