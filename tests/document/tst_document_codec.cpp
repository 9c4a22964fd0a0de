/*
 * Tests that a document read from bytes and saved again gives the bytes the line-break rules call
 * for. The data-driven tests pair fixed bytes with the text, encoding, line-end style or error
 * position expected of them. The random tests have no expected text: they decode a generated file,
 * encode the result, and compare it with what savedBytes() or savedUtf16Bytes() works out from the
 * file alone. Those helpers repeat the break rules on raw units without calling the codec, so a
 * change to the codec's rules has to be made in them too.
 */
#include "document/document_codec.h"
#include "document/iso2022jp.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

// The data tables keep their cells as QVariant, so both enums must be known to the metatype system
// before addColumn() and QFETCH can carry them.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineEnd)

namespace {

// The character that holds an undecodable byte.
QString held(uchar byte) { return QString(QChar(char16_t(0xDC00 + byte))); }
// Makes a string of one raw 16-bit unit with no check, so that a test can build an unpaired
// surrogate, which a u"" literal cannot spell.
QString unit(char16_t u) { return QString(QChar(u)); }

// The document's text with its breaks written as characters.
QString shown(const DocumentText& doc) { return ToDocumentText(doc); }

// What saving an unchanged file must give: every break as it was read, but a
// lone CR in the style, and a final break in the style where the file had
// none. The style is LF when lone LFs outnumber CR LFs. Done on units (bytes,
// or 16-bit units for UTF-16), which is right wherever CR and LF units are
// never part of another character.
template <typename Unit>
std::vector<Unit> savedUnits(const std::vector<Unit>& file, bool oddByteLast)
{
    // A lone CR adds to neither counter. A file whose breaks are all lone CRs therefore ends with
    // 0 and 0, which is the CR LF style.
    qsizetype crLf = 0, lf = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        // The conditional yields the counter itself, not a copy, so the increment lands on crLf
        // when a CR stands right before this LF and on lf otherwise.
        if (file[i] == Unit('\n'))
            ++(i > 0 && file[i - 1] == Unit('\r') ? crLf : lf);
    }
    // The comparison is strict, so a tie goes to CR LF: "a\nb\r\nc" has one of each and is a CR LF
    // file.
    const bool lfStyle = lf > crLf;
    std::vector<Unit> out;
    auto style = [&] {
        if (!lfStyle)
            out.push_back(Unit('\r'));
        out.push_back(Unit('\n'));
    };
    for (size_t i = 0; i < file.size(); ++i) {
        // A CR with an LF after it is copied as it is, and the LF follows in the next turn. In
        // "a\r\r\nb" the first CR is lone and becomes CR LF, the second belongs to a pair, and the
        // result before the final break is "a\r\n\r\nb".
        if (file[i] == Unit('\r') && (i + 1 == file.size() || file[i + 1] != Unit('\n')))
            style();
        else
            out.push_back(file[i]);
    }
    // A file that ends in a break keeps it; an odd byte after it is the last line.
    if (oddByteLast || out.empty() || out.back() != Unit('\n'))
        style();
    return out;
}

// Works byte by byte, so it fits the encodings here other than UTF-16, where 0x0D or 0x0A may be
// half of another character. A UTF-8 mark passes through as ordinary bytes. An empty file comes
// out as CR LF, since the final break is added to empty output as well.
QByteArray savedBytes(const QByteArray& file)
{
    const std::vector<char> units = savedUnits(std::vector<char>(file.begin(), file.end()), false);
    return QByteArray(units.data(), qsizetype(units.size()));
}

// The same for UTF-16 after its mark, on 16-bit units. An odd last byte stays
// where it is, so it keeps a final break from being the last thing in the file.
QByteArray savedUtf16Bytes(const QByteArray& file, bool bigEndian)
{
    // The casts to uchar keep a byte of 0x80 or more from being sign-extended into the other half
    // of the unit. Big-endian 65 E5 gives 0x65E5. It reads file[i + 1], so the caller must know
    // that a second byte exists.
    auto unitAt = [&](qsizetype i) {
        const char16_t a = uchar(file[i]), b = uchar(file[i + 1]);
        return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    std::vector<char16_t> units;
    // Starts behind the two-byte mark, which the file must have. After the loop i stands on an odd
    // last byte or at the end, so mid(i) gives one byte or nothing.
    qsizetype i = 2;
    for (; i + 1 < file.size(); i += 2)
        units.push_back(unitAt(i));
    const QByteArray oddByte = file.mid(i);
    QByteArray out = file.left(2);
    // With an odd byte present, savedUnits() is told to add a final break even when the units
    // already end in one, because that earlier break is not the end of the file.
    for (char16_t u : savedUnits(units, !oddByte.isEmpty())) {
        const char high = char(u >> 8), low = char(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    // For FF FE 61 00 E5 the units give "a" CR LF. The break is taken off, E5 put in, and the
    // break put back: FF FE 61 00 E5 0D 00 0A 00.
    if (!oddByte.isEmpty()) {
        // The final break goes after the odd byte.
        const QByteArray brk = out.right(out.endsWith(bigEndian ? QByteArray("\0\r\0\n", 4) : QByteArray("\r\0\n\0", 4)) ? 4 : 2);
        // Taking four bytes for CR LF is sound in an LF file too. There a lone CR has already been
        // replaced, so a CR cannot stand right before the LF that was added last.
        out.chop(brk.size());
        out += oddByte + brk;
    }
    return out;
}

// Whether every escape sequence of an ISO-2022-JP file changes the set in
// use and is needed where it stands: a two-byte set starts before a
// character, a return is not followed by another escape, and controls are
// written in a one-byte set.
bool hasOnlyNeededEscapes(const QByteArray& file)
{
    // The walk tracks the set in use, starting in ASCII as ISO-2022-JP does. Kana is a one-byte
    // set but is held to the same rules as Kanji below: it must be followed by a character and be
    // left before a control or the end.
    enum { Ascii, Roman, Kanji, Kana } mode = Ascii;
    const qsizetype n = file.size();
    // The bounds check lets callers ask about a position past the end, which counts as no
    // character. Space and bytes of 0x80 or above are not graphic either, whether char is signed
    // or not.
    auto graphic = [&](qsizetype i) { return i < n && file[i] >= 0x21 && file[i] <= 0x7E; };
    for (qsizetype i = 0; i < n; ++i) {
        // An escape takes three bytes. An ESC too close to the end falls through to the check for
        // ordinary bytes, where it fails if a Kanji or Kana set is in use.
        if (file[i] == '\x1b' && i + 2 < n) {
            const QByteArray escape = file.mid(i + 1, 2);
            int to = -1;
            if (escape == "$B" || escape == "$@") to = Kanji;
            else if (escape == "(B") to = Ascii;
            else if (escape == "(J") to = Roman;
            else if (escape == "(I") to = Kana;
            // An unknown escape leaves the set alone, and only its ESC is skipped. The two bytes
            // after it are then looked at as ordinary ones.
            if (to < 0)
                continue;
            // Both ESC $ B and ESC $ @ map to Kanji, so going from one straight to the other
            // counts as no change and is refused.
            if (to == mode)
                return false;
            // Since i + 3 is the first byte behind the escape, ESC $ B followed at once by ESC ( B
            // fails at the first of the two: no character was written in the set it chose.
            if ((to == Kanji || to == Kana) ? !graphic(i + 3) : (i + 3 < n && file[i + 3] == '\x1b'))
                return false;
            mode = decltype(mode)(to);
            // Together with the loop's own step this passes the three bytes of the escape.
            i += 2;
            continue;
        }
        if (!graphic(i) && (mode == Kanji || mode == Kana))
            return false;
    }
    // The file must be back in ASCII or Roman at its end, even if the last byte was a character.
    return mode != Kanji && mode != Kana;
}

// Random files of several flavours, biased towards line breaks, high bytes and
// lead bytes, so that every detection path and its fallbacks get exercised.
class FileGenerator {
public:
    // The same seed gives the same files in the same order, so the round number in a failure
    // message is enough to find the file again.
    explicit FileGenerator(quint32 seed) : rng_(seed) {}

    QByteArray next()
    {
        QByteArray file;
        // Byte soup gets two of the eight values and the other flavours one each. The default is
        // value 7 alone: a UTF-8 mark before either soup or UTF-8 text, so marked files with
        // undecodable bytes occur as well.
        switch (pick(8)) {
        case 0:
        case 1: file = byteSoup(); break;
        case 2: file = utf8Like(); break;
        case 3: file = eucJpLike(); break;
        case 4: file = cp932Like(); break;
        case 5: file = cp932Html(); break;
        case 6: file = iso2022JpLike(); break;
        default: file = QByteArray("\xEF\xBB\xBF") + (pick(2) ? byteSoup() : utf8Like()); break;
        }
        // UTF-16 has its own test: keep its marks out of this one.
        if (file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF"))
            file[0] = 'x';
        return file;
    }

private:
    int pick(int n) { return int(rng_.bounded(n)); }
    // Both ends are included. bounded() leaves out its upper end, hence the + 1.
    int pick(int low, int high) { return int(rng_.bounded(low, high + 1)); }
    // About one file in ten may reach 2000 items and the rest stop at 40. Both ranges start at 0,
    // so empty files turn up too.
    int length() { return pick(10) == 0 ? pick(0, 2000) : pick(0, 40); }

    // Neighbouring calls can join up: a CR from one and an LF from the next read as a single CR
    // LF.
    void addBreak(QByteArray& out)
    {
        switch (pick(3)) {
        case 0: out += '\r'; break;
        case 1: out += '\n'; break;
        default: out += "\r\n"; break;
        }
    }
    // Now and then drops, adds or changes a byte.
    void damage(QByteArray& out)
    {
        // The empty check must come first, because pick(size) needs at least one position to
        // choose from. Two files in three are left whole.
        if (out.isEmpty() || pick(3) != 0)
            return;
        const int at = pick(int(out.size()));
        switch (pick(3)) {
        case 0: out.remove(at, 1); break;
        // The added byte is 0x80 or above and goes in front of an existing byte, so it can split a
        // two-byte code but does not land at the very end.
        case 1: out.insert(at, char(pick(0x80, 0xFF))); break;
        default: out[at] = char(pick(0, 0xFF)); break;
        }
    }

    QByteArray byteSoup()
    {
        QByteArray out;
        for (int i = length(); i > 0; --i) {
            // Out of 100: 12 CR, 12 LF, 20 bytes from the CP932 lead ranges, 20 from the whole
            // upper half, and 36 printable ASCII. CR LF pairs come only from a CR and an LF that
            // happen to meet.
            const int kind = pick(100);
            if (kind < 12)
                out += '\r';
            else if (kind < 24)
                out += '\n';
            else if (kind < 44)
                out += char(pick(2) ? pick(0x81, 0x9F) : pick(0xE0, 0xFC));
            else if (kind < 64)
                out += char(pick(0x80, 0xFF));
            else
                out += char(pick(0x20, 0x7E));
        }
        return out;
    }
    QByteArray utf8Like()
    {
        // Built as characters and converted at the end, so the bytes are valid UTF-8 until
        // damage() touches them. The ranges cover sequences of one, two, three and four bytes and
        // keep clear of surrogates.
        QString text;
        for (int i = length(); i > 0; --i) {
            switch (pick(6)) {
            case 0: text += QChar(char16_t(pick(0x20, 0x7E))); break;
            case 1: text += QChar(char16_t(pick(0x3041, 0x30FA))); break;
            case 2: text += QChar(char16_t(pick(0x4E00, 0x9FA0))); break;
            case 3: text += QChar(char16_t(pick(0xA0, 0x7FF))); break;
            case 4: {
                // These characters lie above U+FFFF and need a surrogate pair, which one QChar
                // cannot hold, so they go through fromUcs4().
                const char32_t emoji = char32_t(pick(0x1F300, 0x1F6FF));
                text += QString::fromUcs4(&emoji, 1);
                break;
            }
            default: text += pick(2) ? QStringLiteral("\r") : QStringLiteral("\n"); break;
            }
        }
        QByteArray out = text.toUtf8();
        damage(out);
        return out;
    }
    QByteArray eucJpLike()
    {
        // Both bytes of each pair are 0xA1 or above, so one byte dropped or added by damage()
        // shifts the pairing of the characters after it, up to the next ASCII byte or break.
        QByteArray out;
        for (int i = length(); i > 0; --i) {
            switch (pick(6)) {
            case 0: out += char(0xA4); out += char(pick(0xA1, 0xF3)); break;  // hiragana
            case 1: out += char(pick(0xB0, 0xCF)); out += char(pick(0xA1, 0xFE)); break;  // kanji
            case 2: out += char(0xA5); out += char(pick(0xA1, 0xF6)); break;  // katakana
            case 3: out += char(pick(0x20, 0x7E)); break;
            case 4: addBreak(out); break;
            default: out += "\xA1\xA3"; break;  // 。
            }
        }
        damage(out);
        return out;
    }
    QByteArray cp932Like()
    {
        QByteArray out;
        for (int i = length(); i > 0; --i) {
            switch (pick(6)) {
            case 0: out += char(0x82); out += char(pick(0x9F, 0xF1)); break;  // hiragana
            case 1: out += char(pick(0x88, 0x9F)); out += char(pick(0x40, 0x7E)); break;  // kanji
            case 2: out += char(pick(0xA1, 0xDF)); break;  // half-width katakana
            // The range runs straight through 0x7F, which is not a second byte in Shift_JIS, so
            // not each pair made here is a valid code.
            case 3: out += char(0x87); out += char(pick(0x40, 0x9C)); break;  // NEC row 13
            case 4: addBreak(out); break;
            default: out += char(pick(0x20, 0x7E)); break;
            }
        }
        damage(out);
        return out;
    }
    // Long ASCII runs against codes whose second byte is ASCII, and lead
    // bytes left without their second byte.
    QByteArray cp932Html()
    {
        QByteArray out;
        // An ASCII item alone may be 40 bytes long, so the item count is cut to a quarter. There
        // is no call to damage(): the lone lead bytes below already break the text.
        for (int i = length() / 4; i > 0; --i) {
            switch (pick(5)) {
            case 0:
                for (int k = pick(8, 40); k > 0; --k)
                    out += char(pick(0x20, 0x7E));
                break;
            case 1: out += char(pick(0x81, 0x9F)); out += char(pick(0x40, 0x7E)); break;
            // The next item decides what this byte becomes. Before a run that starts with "A" it
            // forms a two-byte code, and before a space or a break it stays without its second
            // byte.
            case 2: out += char(pick(0x81, 0x9F)); break;
            case 3: out += char(pick(0xA1, 0xDF)); break;
            default: addBreak(out); break;
            }
        }
        return out;
    }
    QByteArray iso2022JpLike()
    {
        QByteArray out;
        for (int i = length(); i > 0; --i) {
            switch (pick(4)) {
            case 0: {
                // Each two-byte run is wrapped in its own pair of escapes. Two such items in a row
                // give ESC ( B directly followed by ESC $ B, which hasOnlyNeededEscapes() refuses.
                // This is why the random test needs its exception for ISO-2022-JP.
                out += "\x1b$B";
                for (int k = pick(1, 6); k > 0; --k) {
                    out += char(0x24);
                    out += char(pick(0x21, 0x73));
                }
                out += "\x1b(B";
                break;
            }
            case 1: addBreak(out); break;
            default: out += char(pick(0x20, 0x7E)); break;
            }
        }
        damage(out);
        return out;
    }

    // One stream feeds all choices, so adding, removing or reordering a pick() changes the files
    // that come after it.
    QRandomGenerator rng_;
};

}  // namespace

// Qt Test runs the private slots as tests. A slot with a partner ending in _data runs once for
// each row the partner adds, with QFETCH taking the cells by column name, so the names and types
// in the two must agree.
class TestDocumentCodec : public QObject {
    Q_OBJECT

private slots:
    void readingLineRule_data();
    void readingLineRule();
    void writing_data();
    void writing();
    void realFiles_data();
    void realFiles();
    void randomFilesSaveAsTheyWereRead();
    void randomUtf16FilesSaveAsTheyWereRead();
    void brokenEucJpIsReadAsCp932();
    void unencodable_data();
    void unencodable();
    void utf16BytesThatCannotBeHeld_data();
    void utf16BytesThatCannotBeHeld();
    void jisFormsAreWrittenAsTheirJisCodes_data();
    void jisFormsAreWrittenAsTheirJisCodes();
    void jisFormsKeepTheFilesOwnCodes_data();
    void jisFormsKeepTheFilesOwnCodes();
    void cp932Duplicates_data();
    void cp932Duplicates();
    void cp932SpellingsFollowTheFile_data();
    void cp932SpellingsFollowTheFile();
    void largeFilesReadAsTheirLines_data();
    void largeFilesReadAsTheirLines();
};

void TestDocumentCodec::readingLineRule_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");  // breaks as the document shows them
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<int>("lines");

    const LineEnd crLf = LineEnd::CrLf, lf = LineEnd::Lf;
    QTest::newRow("empty file") << QByteArray() << QString() << crLf << 1;
    QTest::newRow("final CR LF dropped") << QByteArray("a\r\n") << u"a"_qs << crLf << 1;
    QTest::newRow("two final breaks leave one") << QByteArray("a\r\n\r\n") << u"a\r\n"_qs << crLf << 2;
    QTest::newRow("lone CR ends a line in the style") << QByteArray("a\rb") << u"a\r\nb"_qs << crLf << 2;
    QTest::newRow("lone LF ends a line") << QByteArray("a\nb") << u"a\nb"_qs << lf << 2;
    QTest::newRow("final lone CR dropped") << QByteArray("a\r") << u"a"_qs << crLf << 1;
    QTest::newRow("final LF dropped") << QByteArray("a\n") << u"a"_qs << lf << 1;
    // The first CR is lone and takes the file's style, while the second belongs to the CR LF: two
    // breaks and three lines, with an empty line between.
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << u"a\r\n\r\nb"_qs << crLf << 3;
    // LF followed by CR is not a pair but two breaks. The single LF makes this an LF file, so the
    // lone CR shows as LF.
    QTest::newRow("LF CR in an LF file") << QByteArray("\n\rx") << u"\n\nx"_qs << lf << 3;
    QTest::newRow("as many LF as CR LF is CR LF") << QByteArray("a\nb\r\nc") << u"a\nb\r\nc"_qs << crLf << 3;
    // The final LF is dropped from the text but still counts for the style: two LFs against one CR
    // LF. The CR LF inside keeps its own form in the LF file.
    QTest::newRow("more LF than CR LF is LF") << QByteArray("a\nb\r\nc\n") << u"a\nb\r\nc"_qs << lf << 3;
    QTest::newRow("lone CRs do not count") << QByteArray("a\r\r\rb\n") << u"a\n\n\nb"_qs << lf << 4;
    QTest::newRow("only a break") << QByteArray("\r\n") << QString() << crLf << 1;
    // Three breaks, of which the last is dropped, leave two breaks and so three empty lines.
    QTest::newRow("lone CRs in a row") << QByteArray("\r\r\r") << u"\r\n\r\n"_qs << crLf << 3;
    // U+2029 splits the text into two lines but does not count for the style, which stays CR LF.
    // The literals are cut before "b" and "c" because these would be read as further hex digits.
    QTest::newRow("U+2028 is a character, U+2029 a break")
        << QByteArray("a\xE2\x80\xA8" "b\xE2\x80\xA9" "c") << u"a\u2028b\u2029c"_qs << crLf << 2;
    // The units are a, CR, b, LF, CR, LF, CR. One lone LF against one CR LF is a tie, so the style
    // is CR LF, the first lone CR shows as CR LF and the last is dropped. The length is given
    // because the literal holds zero bytes.
    QTest::newRow("UTF-16LE breaks are units")
        << QByteArray("\xFF\xFE" "a\0\r\0b\0\n\0\r\0\n\0\r\0", 16) << u"a\r\nb\n\r\n"_qs << crLf << 4;
    QTest::newRow("UTF-16BE breaks are units")
        << QByteArray("\xFE\xFF\0a\0\r\0\n\0\r", 10) << u"a\r\n"_qs << crLf << 2;
}

void TestDocumentCodec::readingLineRule()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(LineEnd, lineEnd);
    QFETCH(int, lines);
    const DecodedDocument doc = DecodeDocument(file);
    QCOMPARE(shown(doc), text);
    QCOMPARE(doc.lineEnd, lineEnd);
    // Inside the document a break of whatever kind is the one character kLineBreak, so counting it
    // gives the lines. The kind is kept apart from the text, which is why shown() is needed to
    // compare the breaks themselves.
    QCOMPARE(doc.text.count(QChar(kLineBreak)) + 1, lines);
    QCOMPARE(LineCount(doc.text), lines);
    QVERIFY(!doc.text.contains(u'\r') && !doc.text.contains(u'\n'));
}

void TestDocumentCodec::writing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    // False where plain DecodeDocument(), which has to find the encoding itself, is not expected
    // to give the same text back from these bytes.
    QTest::addColumn<bool>("readsBack");

    // Saving adds a final break even to empty text, and reading drops it again, so the two cancel
    // out.
    QTest::newRow("empty text") << QString() << TextEncoding::Cp932 << QByteArray("\r\n") << true;
    // The break in the text keeps its own form, while the added final one is CR LF.
    QTest::newRow("lone LF written as LF") << u"a\nb"_qs << TextEncoding::Cp932 << QByteArray("a\nb\r\n") << true;
    QTest::newRow("text ending in a break") << u"a\r\n"_qs << TextEncoding::Cp932 << QByteArray("a\r\n\r\n") << true;
    QTest::newRow("CP932 kana and kanji") << u"ｱｲ\r\n日本"_qs << TextEncoding::Cp932
                                          << QByteArray("\xB1\xB2\r\n\x93\xFA\x96{\r\n") << true;
    QTest::newRow("UTF-8") << u"日本\r\n🍣"_qs << TextEncoding::Utf8
                           << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\r\n\xF0\x9F\x8D\xA3\r\n") << true;
    QTest::newRow("UTF-8 with BOM") << u"a"_qs << TextEncoding::Utf8Bom << QByteArray("\xEF\xBB\xBF" "a\r\n") << true;
    QTest::newRow("UTF-16LE") << u"a\r\n日"_qs << TextEncoding::Utf16LeBom
                              << QByteArray("\xFF\xFE" "a\0\r\0\n\0\xE5\x65\r\0\n\0", 14) << true;
    // The high surrogate D83C comes first and each unit has its own high byte first, so the pair
    // is D8 3C DF 63.
    QTest::newRow("UTF-16BE pair") << u"🍣"_qs << TextEncoding::Utf16BeBom
                                   << QByteArray("\xFE\xFF\xD8\x3C\xDF\x63\0\r\0\n", 10) << true;
    QTest::newRow("EUC-JP") << u"日本"_qs << TextEncoding::EucJp << QByteArray("\xC6\xFC\xCB\xDC\r\n") << false;
    QTest::newRow("ISO-2022-JP returns to ASCII before the break")
        << u"日本\r\nabc"_qs << TextEncoding::Iso2022Jp << QByteArray("\x1b$BF|K\\\x1b(B\r\nabc\r\n") << true;

    // A held byte goes back as that byte whatever the encoding.
    const QString withHeld = u"a"_qs + held(0xFF) + u"\r\n"_qs + held(0x81);
    QTest::newRow("held bytes in CP932") << withHeld << TextEncoding::Cp932 << QByteArray("a\xFF\r\n\x81\r\n") << true;
    QTest::newRow("held bytes in EUC-JP") << withHeld << TextEncoding::EucJp << QByteArray("a\xFF\r\n\x81\r\n") << false;
    QTest::newRow("held bytes in UTF-8") << withHeld << TextEncoding::Utf8 << QByteArray("a\xFF\r\n\x81\r\n") << true;
    // A held byte goes out as one byte, not as a unit, and shifts what follows it. Read back, the
    // units would be 0061, 0DFF, 0A00, 8100, 000D, 000A, so this row cannot return the text.
    QTest::newRow("held bytes in UTF-16LE")
        << withHeld << TextEncoding::Utf16LeBom << QByteArray("\xFF\xFE" "a\0\xFF\r\0\n\0\x81\r\0\n\0", 14) << false;
    // The held byte is written in the middle of the two-byte run without an escape around it. The
    // return to ASCII comes only before the final break.
    QTest::newRow("held byte amid ISO-2022-JP") << u"日"_qs + held(0x90) << TextEncoding::Iso2022Jp
                                                << QByteArray("\x1b$BF|\x90\x1b(B\r\n") << false;
}

void TestDocumentCodec::writing()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readsBack);

    const EncodedDocument encoded = EncodeDocument(text, encoding);
    QVERIFY(encoded.Ok());
    QCOMPARE(encoded.bytes, bytes);
    // No encoding is passed, so this checks detection along with decoding.
    if (readsBack)
        QCOMPARE(shown(DecodeDocument(encoded.bytes)), text);
}

void TestDocumentCodec::realFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    QTest::newRow("CP932 HTML with NEC and IBM characters and half-width kana")
        << QByteArray("<html><head><meta charset=\"Shift_JIS\"><title>\xC3\xBD\xC4 \xB6\xC0\xB6\xC5</title></head>\r\n"
                      "<body><p>\x93\xFA\x96{\x8C\xEA\x82\xCC\x83y\x81[\x83W</p>\r\n"
                      "<p>\x87\x40\x87\x54\x87\x8A\x87\x82\x81\xE6\xFA\x40\xFA\x5C\xFB\xFC\xFA\xB1\x81\x60\x81\x5F</p>\r\n"
                      "</body></html>\r\n")
        << TextEncoding::Cp932
        << u"<html><head><meta charset=\"Shift_JIS\"><title>ﾃｽﾄ ｶﾀｶﾅ</title></head>\r\n"
           "<body><p>日本語のページ</p>\r\n"
           "<p>①Ⅰ㈱№∵ⅰ纊髙﨑～＼</p>\r\n"
           "</body></html>"_qs;
    // The area spans lead bytes F0 to F9 with 188 second bytes each, 1880 codes in all. The first
    // is U+E000 and the last U+E757, 1879 further on.
    QTest::newRow("CP932 user-defined area")
        << QByteArray("<p>\xF0\x40\xF9\xFC</p>\r\n") << TextEncoding::Cp932 << u"<p>\uE000\uE757</p>"_qs;
    // Codes that start with 8F take three bytes: 8F B0 A1 is the one kanji 丂, and A4 E2 after it
    // is the kana も.
    QTest::newRow("EUC-JP HTML with a JIS X 0212 kanji")
        << QByteArray("<html><body><p>\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\xA4\xC7\xA4\xB9"
                      "\xA1\xA3\xA4\xB3\xA4\xEC\xA4\xCF\xA5\xC6\xA5\xB9\xA5\xC8\xA4\xC7\xA4\xB9\xA1\xA3</p>\r\n"
                      "<p>\xB4\xC1\xBB\xFA\xA4\xC8\xA4\xD2\xA4\xE9\xA4\xAC\xA4\xCA\xA4\xC8\xA5\xAB\xA5\xBF\xA5\xAB"
                      "\xA5\xCA\xA1\xA2\x8F\xB0\xA1\xA4\xE2\xA1\xA3</p></body></html>\r\n")
        << TextEncoding::EucJp
        << u"<html><body><p>日本語のテキストです。これはテストです。</p>\r\n"
           "<p>漢字とひらがなとカタカナ、丂も。</p></body></html>"_qs;
    QTest::newRow("ISO-2022-JP")
        << QByteArray("<p>\x1B$BF|K\\8l$N%F%-%9%H$G$9!#\x1B(B</p>\r\n") << TextEncoding::Iso2022Jp
        << u"<p>日本語のテキストです。</p>"_qs;
    // The file's own escapes are written back: ESC $ @ and ESC ( J stay as they were.
    QTest::newRow("ISO-2022-JP with the 1978 escape and the Roman return")
        << QByteArray("\x1B$@F|K\\\x1B(J\\10\r\n") << TextEncoding::Iso2022Jp << u"日本\u00A510"_qs;
    QTest::newRow("UTF-8")
        << QByteArray("<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8D\xA3 caf\xC3\xA9</p>\r\n")
        << TextEncoding::Utf8 << u"<p>日本語 🍣 café</p>"_qs;
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF<p>\xE6\x97\xA5\xE6\x9C\xAC</p>\r\n") << TextEncoding::Utf8Bom << u"<p>日本</p>"_qs;
    // Covers a sequence cut short (E3 81), a byte UTF-8 does not use (FF), an encoded surrogate
    // (ED A0 80) and an overlong form (C0 AF). Each byte is held by itself, and the mark keeps the
    // file UTF-8 in spite of them.
    QTest::newRow("UTF-8 with BOM and bytes that do not decode")
        << QByteArray("\xEF\xBB\xBF" "a\xE3\x81" "b\xFF\xED\xA0\x80\xC0\xAF\r\n") << TextEncoding::Utf8Bom
        << u"a"_qs + held(0xE3) + held(0x81) + u"b"_qs + held(0xFF) + held(0xED) + held(0xA0) + held(0x80)
               + held(0xC0) + held(0xAF);
    QTest::newRow("UTF-16LE with BOM")
        << QByteArray("\xFF\xFE<\0p\0>\0\xE5\x65\x2C\x67\r\0\n\0", 16) << TextEncoding::Utf16LeBom << u"<p>日本"_qs;
    QTest::newRow("UTF-16BE with BOM and a pair")
        << QByteArray("\xFE\xFF\0a\xD8\x3C\xDF\x63\0\r\0\n", 12) << TextEncoding::Utf16BeBom << u"a🍣"_qs;
    // The unpaired unit D880 is held as its two bytes in file order, 80 then D8. The odd byte E5
    // follows as a third held byte and is saved before the added final break.
    QTest::newRow("UTF-16LE with an unpaired surrogate and an odd last byte")
        << QByteArray("\xFF\xFE" "a\0\x80\xD8" "b\0\xE5", 9) << TextEncoding::Utf16LeBom
        << u"a"_qs + held(0x80) + held(0xD8) + u"b"_qs + held(0xE5);
    QTest::newRow("pure ASCII") << QByteArray("<p>hello</p>\r\n") << TextEncoding::Cp932 << u"<p>hello</p>"_qs;
    QTest::newRow("empty") << QByteArray() << TextEncoding::Cp932 << QString();
    QTest::newRow("CP932 lead byte cut off at the end")
        << QByteArray("<p>\x93\xFA\x96{\x93") << TextEncoding::Cp932 << u"<p>日本"_qs + held(0x93);
    // Neither CR nor a space can be a second byte, so each 82 is held alone and the break and the
    // space survive.
    QTest::newRow("CP932 lead byte before a line break and before ASCII")
        << QByteArray("\x82\r\n\x82 x\r\n") << TextEncoding::Cp932 << held(0x82) + u"\r\n"_qs + held(0x82) + u" x"_qs;
    // Long ASCII runs are read without iconv; a code may straddle where one starts.
    QTest::newRow("CP932 code whose second byte starts a long ASCII run")
        << QByteArray("<p>\x93\xFA\x96{\x8C\xEA\xB1\x83@abcdefghijklmnopqrst</p>\r\n") << TextEncoding::Cp932
        << u"<p>日本語ｱァabcdefghijklmnopqrst</p>"_qs;
    // Unlike the row above, where 83 40 is the kana ァ, 83 before a space makes no code: the byte
    // is held and the space stays with the run.
    QTest::newRow("CP932 lead byte before a long ASCII run")
        << QByteArray("<p>\x93\xFA\x96{\x8C\xEA\xB1\x83 bcdefghijklmnopqrst</p>\r\n") << TextEncoding::Cp932
        << u"<p>日本語ｱ"_qs + held(0x83) + u" bcdefghijklmnopqrst</p>"_qs;
    // The text area takes U+FDD0 and U+FDD1 for line breaks: their bytes are held.
    QTest::newRow("UTF-8 with U+FDD0 and U+FDD1")
        << QByteArray("a\xEF\xB7\x90" "b\xEF\xB7\x91\r\n") << TextEncoding::Utf8
        << u"a"_qs + held(0xEF) + held(0xB7) + held(0x90) + u"b"_qs + held(0xEF) + held(0xB7) + held(0x91);
    // The unit FDD0 is held as D0 and FD in file order. Both are 0x80 or above, so the document
    // can still be saved.
    QTest::newRow("UTF-16LE with U+FDD0")
        << QByteArray("\xFF\xFE" "a\0\xD0\xFD\r\0\n\0", 10) << TextEncoding::Utf16LeBom
        << u"a"_qs + held(0xD0) + held(0xFD);
    QTest::newRow("bytes invalid in every encoding")
        << QByteArray("\x80\xA0\xFD\xFE\xFF\r\n") << TextEncoding::Cp932
        << held(0x80) + held(0xA0) + held(0xFD) + held(0xFE) + held(0xFF);
}

void TestDocumentCodec::realFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);

    const DecodedDocument doc = DecodeDocument(file);
    QCOMPARE(doc.encoding, encoding);
    QCOMPARE(shown(doc), text);
    const bool utf16 = encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
    const QByteArray expected = utf16 ? savedUtf16Bytes(file, encoding == TextEncoding::Utf16BeBom)
                                      : savedBytes(file);
    // Decoded a second time just to collect the file's escapes, which the encoder gets through its
    // last argument. The row with ESC $ @ and ESC ( J relies on them.
    Iso2022JpEscapes escapes;
    DecodeIso2022Jp(file, &escapes);
    const EncodedDocument saved = EncodeDocument(doc, doc.encoding, &escapes);
    QVERIFY(saved.Ok());
    QCOMPARE(saved.bytes, expected);
}

void TestDocumentCodec::randomFilesSaveAsTheyWereRead()
{
    FileGenerator generator(0x706f6d75);
    // Counts only rounds whose saved bytes matched. Rounds let off by the escape exception leave
    // through continue before they are counted.
    QHash<TextEncoding, int> seen;
    QHash<LineEnd, int> styles;
    for (int round = 0; round < 4000; ++round) {
        const QByteArray file = generator.next();
        const DecodedDocument doc = DecodeDocument(file);
        // Detection on its own must agree with the encoding that a full read settles on, fallbacks
        // included.
        QCOMPARE(DetectEncoding(file), doc.encoding);
        ++styles[doc.lineEnd];
        // CP932 characters with several codes are written as the file had them, place by place.
        const EncodedDocument saved = EncodeDocument(doc, doc.encoding);
        const QByteArray expected = savedBytes(file);
        // Escapes that change nothing (one right after another, or switching
        // to the set already in use) cannot be kept; the text must be.
        if (saved.Ok() && saved.bytes != expected && doc.encoding == TextEncoding::Iso2022Jp
            && !hasOnlyNeededEscapes(file)
            && DecodeDocument(saved.bytes, TextEncoding::Iso2022Jp).text == doc.text)
            continue;
        // Both files are printed as hex, since the bytes are often not readable text. QFAIL leaves
        // the test at the first mismatch.
        if (!saved.Ok() || saved.bytes != expected) {
            QFAIL(qPrintable(QStringLiteral("round %1, read as %2: %3\nsaved %4")
                                 .arg(round)
                                 .arg(EncodingName(doc.encoding), QString::fromLatin1(file.toHex(' ')),
                                      QString::fromLatin1(saved.bytes.toHex(' ')))));
        }
        ++seen[doc.encoding];
    }
    // The generator must reach every way of reading that this test can check.
    for (TextEncoding encoding : {TextEncoding::Cp932, TextEncoding::EucJp, TextEncoding::Iso2022Jp,
                                  TextEncoding::Utf8, TextEncoding::Utf8Bom})
        QVERIFY2(seen.value(encoding) > 0, qPrintable(EncodingName(encoding)));
    // Files of both line-end styles, with breaks of the other style among them.
    QVERIFY(styles.value(LineEnd::CrLf) > 100 && styles.value(LineEnd::Lf) > 100);
}

void TestDocumentCodec::randomUtf16FilesSaveAsTheyWereRead()
{
    QRandomGenerator rng(0x31360000);
    // What a broken file may hold: the unpaired surrogates have both bytes at
    // 0x80 or above, so that each of their bytes can be held.
    const std::vector<std::vector<char16_t>> pool = {{u'\r'}, {u'\n'}, {u'a'}, {u'日'}, {0xFEFF}, {0xD880},
                                                     {0xDBFF}, {0xDC80}, {0xDEAD}, {0xDFFF}, {0xD83C, 0xDF63}};
    for (int round = 0; round < 1000; ++round) {
        const bool bigEndian = rng.bounded(2);
        QByteArray file = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (int i = int(rng.bounded(30)); i > 0; --i) {
            // A pool entry is a whole sequence, so the last one adds both halves of a pair. Single
            // entries can pair up by chance too, as D880 followed by DC80 does. FEFF here falls
            // behind the mark and must be kept as a character.
            for (char16_t u : pool[rng.bounded(int(pool.size()))]) {
                const char high = char(u >> 8), low = char(u & 0xFF);
                file += bigEndian ? high : low;
                file += bigEndian ? low : high;
            }
        }
        // One file in four gets an odd last byte. The upper end is left out, so it lies in 0x80 to
        // 0xFF and can be held.
        if (rng.bounded(4) == 0)
            file += char(rng.bounded(0x80, 0x100));
        const DecodedDocument doc = DecodeDocument(file);
        QCOMPARE(doc.encoding, bigEndian ? TextEncoding::Utf16BeBom : TextEncoding::Utf16LeBom);
        const EncodedDocument saved = EncodeDocument(doc, doc.encoding);
        QVERIFY2(saved.Ok(), file.toHex(' '));
        QCOMPARE(saved.bytes, savedUtf16Bytes(file, bigEndian));
    }
}

void TestDocumentCodec::brokenEucJpIsReadAsCp932()
{
    // Long enough for the detector to be sure of EUC-JP, with one byte that
    // EUC-JP cannot read.
    const QByteArray euc("<p>\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\xA4\xC7\xA4\xB9\xA1\xA3"
                         "\xA4\xB3\xA4\xEC\xA4\xCF\xA5\xC6\xA5\xB9\xA5\xC8\xA4\xC7\xA4\xB9\xA1\xA3</p>\r\n");
    QCOMPARE(DecodeDocument(euc).encoding, TextEncoding::EucJp);
    // Offset 20 lies between A4 and C7, the two bytes of one kana. The insertion works on a copy,
    // so euc stays as it was. One such byte moves the whole file to CP932 instead of being held
    // within EUC-JP.
    const QByteArray broken = QByteArray(euc).insert(20, '\xFF');
    const DecodedDocument doc = DecodeDocument(broken);
    QCOMPARE(doc.encoding, TextEncoding::Cp932);
    // The bytes can be compared with the file directly because it has no lone CR and already ends
    // in a break.
    QCOMPARE(EncodeDocument(doc, doc.encoding).bytes, broken);
}

void TestDocumentCodec::unencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    // An index in 16-bit units, not characters, of the first character that cannot be written.
    QTest::addColumn<qsizetype>("position");

    // The pair is reported at its high surrogate: two kanji come before it, so the position is 2.
    QTest::newRow("sushi in CP932") << u"日本🍣"_qs << TextEncoding::Cp932 << qsizetype(2);
    QTest::newRow("hangul in CP932") << u"<p>한</p>"_qs << TextEncoding::Cp932 << qsizetype(3);
    QTest::newRow("first of several in CP932") << u"한♨"_qs << TextEncoding::Cp932 << qsizetype(0);
    // The wave dash has no direct match in the table but is written as its JIS code, so the error
    // must point at the hangul behind it and not at position 0.
    QTest::newRow("hangul after a JIS form in CP932") << u"\u301C한"_qs << TextEncoding::Cp932 << qsizetype(1);
    QTest::newRow("hot springs in CP932") << u"温泉♨"_qs << TextEncoding::Cp932 << qsizetype(2);
    QTest::newRow("hangul after a JIS form in EUC-JP") << u"\u2014한"_qs << TextEncoding::EucJp << qsizetype(1);
    QTest::newRow("hangul after a JIS form in ISO-2022-JP")
        << u"\u2014한"_qs << TextEncoding::Iso2022Jp << qsizetype(1);
    QTest::newRow("hangul in EUC-JP") << u"日本한"_qs << TextEncoding::EucJp << qsizetype(2);
    QTest::newRow("NEC circled digit in EUC-JP") << u"a①"_qs << TextEncoding::EucJp << qsizetype(1);
    QTest::newRow("hangul in ISO-2022-JP") << u"日ｱ한"_qs << TextEncoding::Iso2022Jp << qsizetype(2);
    // A literal ESC would be taken for the start of an escape when the file is read, so it is
    // refused even though it is an ASCII control.
    QTest::newRow("ESC in ISO-2022-JP") << u"a\x1b$B"_qs << TextEncoding::Iso2022Jp << qsizetype(1);
    QTest::newRow("lone high surrogate in UTF-8") << u"a"_qs + unit(0xD800) + u"b"_qs << TextEncoding::Utf8 << qsizetype(1);
    QTest::newRow("reversed pair in UTF-8") << unit(0xDF63) + unit(0xD83C) << TextEncoding::Utf8 << qsizetype(0);
    // DC7F is one below DC80, the lowest unit that stands for a held byte, so it is an unpaired
    // surrogate like any other.
    QTest::newRow("surrogate below the byte holders in UTF-16")
        << u"ab"_qs + unit(0xDC7F) << TextEncoding::Utf16LeBom << qsizetype(2);
    QTest::newRow("lone high surrogate at the end in UTF-16") << u"a"_qs + unit(0xDBFF) << TextEncoding::Utf16BeBom
                                                              << qsizetype(1);
    QTest::newRow("lone surrogate in CP932") << u"a"_qs + unit(0xD800) << TextEncoding::Cp932 << qsizetype(1);
}

void TestDocumentCodec::unencodable()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    QFETCH(qsizetype, position);

    const EncodedDocument encoded = EncodeDocument(text, encoding);
    QVERIFY(!encoded.Ok());
    QCOMPARE(encoded.unencodableAt, position);
    // A failed save gives no bytes at all, so part of a document cannot be mistaken for the whole.
    QVERIFY(encoded.bytes.isEmpty());

    // What is a real character can be saved in UTF-8 instead.
    const QChar c = text[position];
    // Skips the unpaired surrogates, which UTF-8 cannot hold either. A high surrogate counts as a
    // real character only with a low one behind it, and the size check keeps the look ahead inside
    // the text.
    if (!c.isSurrogate() || (c.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate()))
        QVERIFY(EncodeDocument(text, TextEncoding::Utf8).Ok());
}

void TestDocumentCodec::utf16BytesThatCannotBeHeld_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    // The unit D841 has the bytes 41 and D8, held as U+DC41 and U+DCD8. The first lies below DC80,
    // so saving stops there, at index 1.
    QTest::newRow("unpaired surrogate with a low byte below 0x80")
        << QByteArray("\xFF\xFE" "a\0\x41\xD8", 6) << u"a"_qs + held(0x41) + held(0xD8);
    QTest::newRow("odd last byte below 0x80") << QByteArray("\xFE\xFF\0a\x41", 5) << u"a"_qs + held(0x41);
}

// Such bytes stay in the text, but saving reports them rather than changing the file.
void TestDocumentCodec::utf16BytesThatCannotBeHeld()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);

    const DecodedDocument doc = DecodeDocument(file);
    QCOMPARE(doc.text, text);
    QCOMPARE(EncodeDocument(doc, doc.encoding).unencodableAt, qsizetype(1));
}

// A Linux input method types these in their JIS X 0208 form, which the
// encodings' own tables read from other characters: each is written as its
// JIS code without a question, and that code reads back as it always did.
void TestDocumentCodec::jisFormsAreWrittenAsTheirJisCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");     // "a", the character, "日", the final break
    QTest::addColumn<QString>("readsBackAs");  // the character that reading those bytes gives

    // CP932 reads each of these codes as another character than the one typed. The two JIS
    // encodings give the typed character back except for the em dash, which reads as U+2015 in all
    // three.
    struct Row {
        const char* name;
        char16_t typed;
        QByteArray shiftJis, eucJp, iso2022Jp;  // the character's code in each
        char16_t cp932Reads, jisReads;
    };
    const Row rows[] = {
        {"wave dash", u'\u301C', "\x81\x60", "\xA1\xC1", "!A", u'\uFF5E', u'\u301C'},
        {"double vertical line", u'\u2016', "\x81\x61", "\xA1\xC2", "!B", u'\u2225', u'\u2016'},
        {"minus sign", u'\u2212', "\x81\x7C", "\xA1\xDD", "!]", u'\uFF0D', u'\u2212'},
        {"cent sign", u'\u00A2', "\x81\x91", "\xA1\xF1", "!q", u'\uFFE0', u'\u00A2'},
        {"pound sign", u'\u00A3', "\x81\x92", "\xA1\xF2", "!r", u'\uFFE1', u'\u00A3'},
        {"not sign", u'\u00AC', "\x81\xCA", "\xA2\xCC", "\"L", u'\uFFE2', u'\u00AC'},
        {"em dash", u'\u2014', "\x81\x5C", "\xA1\xBD", "!=", u'\u2015', u'\u2015'},
    };
    for (const Row& row : rows) {
        const QString typed = QString(QChar(row.typed));
        QTest::addRow("%s in Shift_JIS", row.name)
            << typed << TextEncoding::Cp932 << "a" + row.shiftJis + "\x93\xFA\r\n"
            << QString(QChar(row.cp932Reads));
        QTest::addRow("%s in EUC-JP", row.name) << typed << TextEncoding::EucJp << "a" + row.eucJp + "\xC6\xFC\r\n"
                                                << QString(QChar(row.jisReads));
        // The character and 日 share one two-byte run, so a single pair of escapes encloses both.
        QTest::addRow("%s in ISO-2022-JP", row.name)
            << typed << TextEncoding::Iso2022Jp << "a\x1b$B" + row.iso2022Jp + "F|\x1b(B\r\n"
            << QString(QChar(row.jisReads));
    }
}

void TestDocumentCodec::jisFormsAreWrittenAsTheirJisCodes()
{
    QFETCH(QString, typed);
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readsBackAs);

    const EncodedDocument encoded = EncodeDocument(u"a"_qs + typed + u"日"_qs, encoding);
    QVERIFY(encoded.Ok());
    QCOMPARE(encoded.bytes, bytes);
    // The encoding is passed in because so few bytes are not meant to test detection here.
    QCOMPARE(DecodeDocument(bytes, encoding).text, u"a"_qs + readsBackAs + u"日"_qs);
}

// A file keeps its own codes, and typed JIS forms beside them take their
// JIS codes: a page that holds both forms of a character keeps both.
void TestDocumentCodec::jisFormsKeepTheFilesOwnCodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");      // as read
    QTest::addColumn<QString>("typed");     // added at the end of the last line
    QTest::addColumn<QByteArray>("saved");  // after the typing

    // 81 60 reads as U+FF5E, 81 CA as U+FFE2 (FA 54 is its IBM twin), 81 5C as U+2015.
    QTest::newRow("Shift_JIS") << QByteArray("<p>\x81\x60\x81\xCA\xFA\x54\x81\x5C</p>\r\n") << TextEncoding::Cp932
                               << u"<p>\uFF5E\uFFE2\uFFE2\u2015</p>"_qs << u"\u301C\u00AC\u2014"_qs
                               << QByteArray("<p>\x81\x60\x81\xCA\xFA\x54\x81\x5C</p>\x81\x60\x81\xCA\x81\x5C\r\n");
    // A1 C1 is U+301C, 8F A2 B7 (JIS X 0212) U+FF5E, A1 BD U+2015.
    QTest::newRow("EUC-JP") << QByteArray("<p>\xA1\xC1\x8F\xA2\xB7\xA1\xBD</p>\r\n") << TextEncoding::EucJp
                            << u"<p>\u301C\uFF5E\u2015</p>"_qs << u"\u2014\uFF5E"_qs
                            << QByteArray("<p>\xA1\xC1\x8F\xA2\xB7\xA1\xBD</p>\xA1\xBD\x8F\xA2\xB7\r\n");
    // The typed em dash joins the two-byte run already open at the end of the line, so a second !=
    // appears before the one return to ASCII.
    QTest::newRow("ISO-2022-JP") << QByteArray("\x1b$B!A!=\x1b(B\r\n") << TextEncoding::Iso2022Jp << u"\u301C\u2015"_qs
                                 << u"\u2014"_qs << QByteArray("\x1b$B!A!=!=\x1b(B\r\n");
}

void TestDocumentCodec::jisFormsKeepTheFilesOwnCodes()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);

    DecodedDocument doc = DecodeDocument(file, encoding);
    QCOMPARE(doc.text, text);
    QCOMPARE(EncodeDocument(doc, encoding).bytes, file);
    // Adding at the end leaves the places of the existing characters alone, so the marks that
    // record their codes still fit. Text put in earlier would have to move the marks behind it.
    doc.text += typed;
    QCOMPARE(EncodeDocument(doc, encoding).bytes, saved);
}

void TestDocumentCodec::cp932Duplicates_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("canonical");  // as new text is written
    QTest::addColumn<QByteArray>("respelled");  // as the document writes it back

    // Passes file twice, as input and as the respelled bytes, because an unchanged document must
    // give back its own codes.
    auto row = [](const char* name, const QByteArray& file, const QString& text, const QByteArray& canonical) {
        QTest::newRow(name) << file << text << canonical << file;
    };
    row("NEC row 13 circled digit", "\x87\x40", u"①"_qs, "\x87\x40");
    row("NEC row 13 roman numeral", "\x87\x54", u"Ⅰ"_qs, "\x87\x54");
    row("IBM small roman numeral", "\xFA\x40", u"ⅰ"_qs, "\xFA\x40");
    row("IBM kanji", "\xFA\x5C\xFB\xFC", u"纊髙"_qs, "\xFA\x5C\xFB\xFC");
    row("half-width katakana", "\xB1\xDF", u"ｱﾟ"_qs, "\xB1\xDF");
    row("IBM roman numerals", "\xFA\x4A\xFA\x53", u"ⅠⅩ"_qs, "\x87\x54\x87\x5D");
    row("NEC-selected small roman numeral", "\xEE\xEF", u"ⅰ"_qs, "\xFA\x40");
    row("NEC-selected kanji", "\xED\x40\xEE\xEC", u"纊黑"_qs, "\xFA\x5C\xFC\x4B");
    row("IBM not sign", "\xFA\x54", u"￢"_qs, "\x81\xCA");
    row("NEC-selected not sign", "\xEE\xF9", u"￢"_qs, "\x81\xCA");
    row("IBM because", "\xFA\x5B", u"∵"_qs, "\x81\xE6");
    row("NEC because", "\x87\x9A", u"∵"_qs, "\x81\xE6");
    row("IBM kabushiki", "\xFA\x58", u"㈱"_qs, "\x87\x8A");
    row("NEC row 13 integral", "\x87\x92", u"∫"_qs, "\x81\xE7");
    // Each place keeps its own code: a page may spell one character both ways.
    row("both spellings, IBM first", "\xFA\x4A\x87\x54", u"ⅠⅠ"_qs, "\x87\x54\x87\x54");
    row("both spellings, usual first", "\x87\x54\xFA\x4A", u"ⅠⅠ"_qs, "\x87\x54\x87\x54");
    row("JIS and NEC row 13 twins", "\x81\xE0\x87\x90\x81\xDF\x87\x91\x81\xE7\x87\x92", u"≒≒≡≡∫∫"_qs,
        "\x81\xE0\x81\xE0\x81\xDF\x81\xDF\x81\xE7\x81\xE7");
    // 84 FA has the shape of a two-byte code, yet only 84 is held and FA 4E is read as Ⅴ. The twin
    // is then the second character, so its code must be remembered for the right place.
    row("held byte before a twin", "\x84\xFA\x4E", held(0x84) + u"Ⅴ"_qs, "\x84\x87\x58");
}

void TestDocumentCodec::cp932Duplicates()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, canonical);
    QFETCH(QByteArray, respelled);

    const QByteArray wholeFile = "<p>" + file + "</p>\r\n";
    // Some of these codes also read as EUC-JP; what is tested here is CP932.
    const DecodedDocument doc = DecodeDocument(wholeFile, TextEncoding::Cp932);
    QCOMPARE(doc.encoding, TextEncoding::Cp932);
    QCOMPARE(doc.text, u"<p>"_qs + text + u"</p>"_qs);
    // Passing only the text leaves out what the document knows of the file's codes, so the usual
    // code is written. The next check passes the whole document and must get the file's own codes.
    QCOMPARE(EncodeDocument(doc.text, doc.encoding).bytes, "<p>" + canonical + "</p>\r\n");
    QCOMPARE(EncodeDocument(doc, doc.encoding).bytes, "<p>" + respelled + "</p>\r\n");
}

// A character with several codes is written, where no mark says otherwise,
// in the code its file used most: a file that spells it its own way all
// through needs no mark at all, and new text follows the file.
void TestDocumentCodec::cp932SpellingsFollowTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    // The number of characters for which the file prefers a code other than the usual one. The
    // marks column counts the places that differ from the preferred code.
    QTest::addColumn<int>("spellings");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QByteArray>("newText");  // "髙≒" written as the document writes new text

    // 髙: FB FC usually, EE E0 in the NEC-selected rows; ≒: 81 E0 usually, 87 90 in NEC row 13.
    QTest::newRow("all NEC-selected") << QByteArray("\xEE\xE0\xEE\xE0") << 1 << 0 << QByteArray("\xEE\xE0\x81\xE0");
    // EE E0 occurs twice and FB FC once, so EE E0 becomes the code for 髙 and only the middle place
    // needs a mark.
    QTest::newRow("mostly NEC-selected, once the usual code")
        << QByteArray("\xEE\xE0\xFB\xFC\xEE\xE0") << 1 << 1 << QByteArray("\xEE\xE0\x81\xE0");
    // With one of each the usual code FB FC stays preferred. No spelling is stored, and the mark
    // falls on the EE E0 place.
    QTest::newRow("a tie keeps the usual code") << QByteArray("\xEE\xE0\xFB\xFC") << 0 << 1 << QByteArray("\xFB\xFC\x81\xE0");
    // 髙 has its usual code. For ≒, 87 90 wins by two to one, which gives one spelling, and the
    // last place, 81 E0, takes the mark.
    QTest::newRow("each character by itself")
        << QByteArray("\xFB\xFC\x87\x90\x87\x90\x81\xE0") << 1 << 1 << QByteArray("\xFB\xFC\x87\x90");
}

void TestDocumentCodec::cp932SpellingsFollowTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, spellings);
    QFETCH(int, marks);
    QFETCH(QByteArray, newText);

    // The added break is in the file's own style and needs no mark, so the number of marks below
    // counts character codes alone.
    const DecodedDocument doc = DecodeDocument(file + "\r\n", TextEncoding::Cp932);
    QCOMPARE(int(doc.spellings.size()), spellings);
    QCOMPARE(int(doc.marks.size()), marks);
    QCOMPARE(EncodeDocument(doc, TextEncoding::Cp932).bytes, file + "\r\n");
    // Takes over the spellings but no marks, as text typed into the document would have none.
    DocumentText typed;
    typed.text = u"髙≒"_qs;
    typed.spellings = doc.spellings;
    QCOMPARE(EncodeDocument(typed, TextEncoding::Cp932).bytes, newText + "\r\n");
}

// A large file is read in pieces side by side; it must read exactly as its
// lines would one by one, whatever falls at a piece's edge.
void TestDocumentCodec::largeFilesReadAsTheirLines_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("UTF-8, LF style, every kind of break and held bytes")
        << QByteArray("<p>\xE6\x97\xA5\xE2\x80\xA9\xE6\x9C\xAC</p>\r\nabc\n\xEF\xB7\x90\rdef\xF0\x9F\x8D\xA3\n")
        << TextEncoding::Utf8;
    // Two CR LFs against one LF make the style CR LF, so the LF that ends each unit differs from
    // it and needs a mark wherever two units meet.
    QTest::newRow("UTF-8, CR LF style")
        << QByteArray("<td>\xE3\x81\x82</td>\r\n<br>\r\nx\n") << TextEncoding::Utf8;
    // Ⅰ and ≒ each occur once in either code. Repeating the unit keeps such ties, and the balance
    // of breaks, as they are, so the large file has the same preferences as a single unit.
    QTest::newRow("CP932, twins, a held byte before a twin, a lead byte before a break")
        << QByteArray("<p>\x87\x54\xFA\x4A\x84\xFA\x4E\x82\r\n\x81\xE0\x87\x90</p>\n\xB1\x82\n")
        << TextEncoding::Cp932;
}

void TestDocumentCodec::largeFilesReadAsTheirLines()
{
    QFETCH(QByteArray, unit);
    QFETCH(TextEncoding, encoding);

    const DecodedDocument one = DecodeDocument(unit, encoding);
    QByteArray file;
    int units = 0;
    // Stops at the first size of 24 MiB or more, so the file is a whole number of units and does
    // not end within one.
    for (; file.size() < (24 << 20); ++units)
        file += unit;
    const DecodedDocument whole = DecodeDocument(file, encoding);

    // The break that ends a unit is dropped when the unit is read alone but is one character
    // between units in the large file. Unit k therefore starts at k * step.
    const qsizetype step = one.text.size() + 1;
    QString text;
    std::vector<TextMark> marks;
    for (int k = 0; k < units; ++k) {
        text += one.text;
        for (const TextMark& mark : one.marks)
            marks.push_back({k * step + mark.index, mark.value});
        // The last unit's final break is not part of the text. It is kept in finalBreak and
        // checked there, so it gets neither a character nor a mark.
        if (k + 1 < units) {
            text += QChar(kLineBreak);
            // The break stands right behind the unit's text, at k * step + one.text.size(). Its
            // mark is added after the unit's own marks, which keeps the list in the order of the
            // units for the comparison below.
            if (one.finalBreak != BreakKind::Style)
                marks.push_back({k * step + one.text.size(), quint16(one.finalBreak)});
        }
    }
    QCOMPARE(whole.lineEnd, one.lineEnd);
    QCOMPARE(whole.finalBreak, one.finalBreak);
    QVERIFY(whole.text == text);
    QCOMPARE(LineCount(whole.text), int(text.count(QChar(kLineBreak))) + 1);
    QVERIFY(whole.marks == marks);
    // The line-break rules are applied to the whole file here, so the saved bytes are checked
    // apart from the marks worked out above.
    QVERIFY(EncodeDocument(whole, encoding).bytes == savedBytes(file));
}

// Starts the tests without an application object. The moc output has to be included below because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestDocumentCodec)
#include "tst_document_codec.moc"
