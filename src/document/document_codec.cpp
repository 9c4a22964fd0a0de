#include "document/document_codec.h"

#include "document/encoding_detection.h"
#include "document/iso2022jp.h"

#include <iconv.h>

#include <QtEndian>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// Which encoding a file is read in is decided in encoding_detection.cpp;
// ISO-2022-JP is read and written in iso2022jp.cpp.
//
// A byte that does not decode becomes U+DC00 + byte. For bytes 0x80..0xFF
// that is a byte holder (U+DC80..U+DCFF) which every encoder writes back as
// the byte. A byte below 0x80 can only fail to decode inside a broken UTF-16
// unit (CP932, EUC-JP and UTF-8 read every such byte as ASCII); it gives U+DC00..U+DC7F, which no
// encoder writes, so saving reports it instead of changing the file.
//
// CP932, EUC-JP and ISO-2022-JP are converted by glibc iconv. iconv stops at
// the offending byte, so the decoder holds that byte and carries on with the
// next one: a lead byte followed by a byte that cannot trail it becomes a
// holder, and the following byte is read afresh. iconv also writes some
// characters one way only (CP932 writes U+301C WAVE DASH as 0x8160, which
// reads back as U+FF5E), so the encoders accept only characters whose code
// reads back as the same character, from a table built once from iconv itself.
// CP932's duplicate codes (NEC row 13, the IBM rows 0xFA-0xFC and the
// NEC-selected IBM rows 0xED/0xEE) read as the same characters, and iconv
// writes each such character with one code, as Windows does; FindCp932Spellings
// notes the other codes a file used so that saving can keep them.

namespace {

constexpr char16_t kHolderBase = 0xDC00;  // + byte; writable for bytes >= 0x80
// ASCII runs at least this long are converted here rather than by iconv
// (16 bytes when reading, found in steps of 8).
constexpr qsizetype kAsciiRun = 16;

char16_t holderFor(uchar byte) { return char16_t(kHolderBase + byte); }
bool isWritableHolder(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
char holderByte(char16_t c) { return char(c - kHolderBase); }

// glibc's own form for characters: UCS-4 in the machine's byte order.
static_assert(sizeof(wchar_t) == 4, "iconv's WCHAR_T is taken to be UCS-4");
constexpr const char* kWide = "WCHAR_T";

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kHostUtf16 = "UTF-16LE";
#else
constexpr const char* kHostUtf16 = "UTF-16BE";
#endif

const char* iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::EucJp: return "EUC-JP";
    case TextEncoding::Iso2022Jp: return "ISO-2022-JP";
    default: return "CP932";
    }
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return cd_ != iconv_t(-1); }
    // As iconv(3): (size_t)-1 with errno on a stop.
    size_t convert(const char** in, size_t* inLeft, char** out, size_t* outLeft)
    {
        return iconv(cd_, const_cast<char**>(in), inLeft, out, outLeft);
    }
    // Writes what returns a stateful encoding to its initial state.
    size_t finish(char** out, size_t* outLeft) { return iconv(cd_, nullptr, nullptr, out, outLeft); }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

// ---------------------------------------------------------------------------
// What each iconv encoding can write so that it reads back the same.

struct CharTable {
    // Bytes written for a BMP character that reads back as itself; 0 when the
    // encoding has no such code for it. (For ISO-2022-JP the escape sequences
    // are not counted, so the size it gives is only a first estimate.)
    std::vector<uint8_t> length = std::vector<uint8_t>(0x10000, 0);
    // CP932 only: the character of each two-byte code (lead byte high), 0
    // when the pair does not decode; the code written for each character;
    // and the codes whose character has more than one code.
    std::vector<char16_t> pairChar;
    std::vector<quint16> canonicalCode;
    std::bitset<0x10000> duplicated;
};

// Decodes one complete code on its own; -1 unless it gives exactly one UTF-16 unit.
int decodeOne(Iconv& cd, const char* code, size_t size)
{
    cd.reset();
    char16_t unit[4];
    char* out = reinterpret_cast<char*>(unit);
    size_t outLeft = sizeof unit;
    size_t inLeft = size;
    if (cd.convert(&code, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return -1;
    if (cd.finish(&out, &outLeft) == size_t(-1))
        return -1;
    if (outLeft != sizeof unit - sizeof(char16_t))
        return -1;
    return unit[0];
}

// Encodes one character on its own (with the escapes a stateful encoding needs).
QByteArray encodeOne(Iconv& cd, char16_t c)
{
    cd.reset();
    char buffer[16];
    const char* in = reinterpret_cast<const char*>(&c);
    size_t inLeft = sizeof c;
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (cd.convert(&in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    if (cd.finish(&out, &outLeft) == size_t(-1))
        return {};
    return QByteArray(buffer, out - buffer);
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

CharTable buildCharTable(TextEncoding encoding)
{
    CharTable table;
    Iconv decoder(kHostUtf16, iconvName(encoding));
    Iconv encoder(iconvName(encoding), kHostUtf16);
    if (!decoder.valid() || !encoder.valid())
        return table;  // nothing is writable; the encoder reports the first character

    // Every character the encoding reads, found by decoding each code alone.
    std::bitset<0x10000> readable;
    std::vector<std::vector<quint16>> codesOf;  // CP932: the codes of each character
    const bool cp932 = encoding == TextEncoding::Cp932;
    if (cp932) {
        table.pairChar.assign(0x10000, 0);
        table.canonicalCode.assign(0x10000, 0);
        codesOf.resize(0x10000);
    }
    auto consider = [&](const QByteArray& code) {
        const int c = decodeOne(decoder, code.constData(), size_t(code.size()));
        if (c < 0)
            return;
        readable.set(size_t(c));
        if (cp932 && code.size() == 2) {
            const quint16 value = quint16(uchar(code[0]) << 8 | uchar(code[1]));
            table.pairChar[value] = char16_t(c);
            codesOf[size_t(c)].push_back(value);
        }
    };
    switch (encoding) {
    case TextEncoding::Cp932:
        for (int b = 0; b < 0x100; ++b)
            consider(bytesOf({b}));
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            for (int trail = 0; trail < 0x100; ++trail)
                consider(bytesOf({lead, trail}));
        }
        break;
    case TextEncoding::EucJp:
        for (int b = 0; b < 0x100; ++b)
            consider(bytesOf({b}));
        for (int first = 0xA1; first <= 0xFE; ++first) {
            for (int second = 0xA1; second <= 0xFE; ++second) {
                consider(bytesOf({first, second}));
                consider(bytesOf({0x8F, first, second}));
            }
            consider(bytesOf({0x8E, first}));
        }
        break;
    default:  // ISO-2022-JP
        for (int b = 0; b < 0x80; ++b)
            consider(bytesOf({b}));
        for (int first = 0x21; first <= 0x7E; ++first) {
            consider(QByteArray("\x1b(J") + char(first) + "\x1b(B");
            for (int second = 0x21; second <= 0x7E; ++second)
                consider(QByteArray("\x1b$B") + char(first) + char(second) + "\x1b(B");
        }
        break;
    }

    // A character is writable when its code reads back as the same character.
    for (int c = 0; c < 0x10000; ++c) {
        if (!readable.test(size_t(c)))
            continue;
        const QByteArray code = encodeOne(encoder, char16_t(c));
        if (code.isEmpty() || decodeOne(decoder, code.constData(), size_t(code.size())) != c)
            continue;
        // ISO-2022-JP codes come with escape sequences; count the character only.
        table.length[size_t(c)] = uint8_t(encoding == TextEncoding::Iso2022Jp ? (c < 0x80 ? 1 : 2)
                                                                             : code.size());
        if (cp932 && code.size() == 2) {
            table.canonicalCode[size_t(c)] = quint16(uchar(code[0]) << 8 | uchar(code[1]));
            if (codesOf[size_t(c)].size() > 1) {
                for (quint16 value : codesOf[size_t(c)])
                    table.duplicated.set(value);
            }
        }
    }
    // A lone ESC written into ISO-2022-JP could read back as an escape sequence.
    if (encoding == TextEncoding::Iso2022Jp)
        table.length[0x1B] = 0;
    return table;
}

const CharTable& charTable(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::EucJp: {
        static const CharTable table = buildCharTable(TextEncoding::EucJp);
        return table;
    }
    case TextEncoding::Iso2022Jp: {
        static const CharTable table = buildCharTable(TextEncoding::Iso2022Jp);
        return table;
    }
    default: {
        static const CharTable table = buildCharTable(TextEncoding::Cp932);
        return table;
    }
    }
}

// ---------------------------------------------------------------------------
// Decoding.

char16_t* unitsOf(QString& s) { return reinterpret_cast<char16_t*>(s.data()); }

// Copies UCS-4 characters as UTF-16; returns the units written.
qsizetype narrow(const wchar_t* from, qsizetype count, char16_t* to)
{
    // These encodings give BMP characters only; the plain copy comes first
    // because the compiler can vectorise it.
    wchar_t wide = 0;
    for (qsizetype k = 0; k < count; ++k) {
        to[k] = char16_t(from[k]);
        wide |= from[k];
    }
    if (wide < 0x10000)
        return count;
    char16_t* d = to;
    for (qsizetype k = 0; k < count; ++k) {
        const char32_t c = char32_t(from[k]);
        if (c < 0x10000) {
            *d++ = char16_t(c);
        } else {
            *d++ = QChar::highSurrogate(c);
            *d++ = QChar::lowSurrogate(c);
        }
    }
    return d - to;
}

// The number of bytes below 0x80 at the start of [from, end).
qsizetype asciiPrefix(const char* from, const char* end)
{
    const char* p = from;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull)
            break;
        p += 8;
    }
    while (p < end && uchar(*p) < 0x80)
        ++p;
    return p - from;
}

// Decodes with iconv into out. A byte that does not start a character becomes
// a holder, or with strict makes the whole decoding fail. iconv writes UCS-4
// (its own form, so it needs one conversion step rather than two) into a
// buffer that is then narrowed into the text.
bool decodeWithIconv(QByteArrayView bytes, TextEncoding encoding, bool strict, QString& out)
{
    out.clear();
    Iconv cd(kWide, iconvName(encoding));
    if (!cd.valid()) {
        if (strict)
            return false;
        out.resize(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            unitsOf(out)[i] = b < 0x80 ? char16_t(b) : holderFor(b);
        }
        return true;
    }
    // These encodings give at most one character, and a BMP one, per byte.
    qsizetype capacity = bytes.size() + 16;
    out.resize(capacity);
    qsizetype used = 0;
    std::vector<wchar_t> chunk(std::min<qsizetype>(bytes.size() + 1, 1 << 16));
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* in = begin;
    // CP932 and EUC-JP read every byte below 0x80 as that ASCII character, so
    // long runs of them are copied here; only the rest goes through iconv.
    const bool asciiAsItself = encoding != TextEncoding::Iso2022Jp;
    while (in < end) {
        if (asciiAsItself) {
            const qsizetype ascii = asciiPrefix(in, end);
            char16_t* d = unitsOf(out) + used;
            for (qsizetype k = 0; k < ascii; ++k)
                d[k] = uchar(in[k]);
            used += ascii;
            in += ascii;
            if (in == end)
                break;
        }
        // The next stretch for iconv ends inside a long ASCII run. Its last
        // byte may be a lead byte whose trail is the first byte after it;
        // iconv then reports the code as cut off, and the stretch takes one
        // more byte.
        const char* stop = end;
        if (asciiAsItself) {
            // Looked for in steps of 8 bytes: where it starts exactly does not matter.
            for (const char* p = in; end - p >= 16; p += 8) {
                uint64_t words[2];
                std::memcpy(words, p, 16);
                if (((words[0] | words[1]) & 0x8080808080808080ull) == 0) {
                    stop = p;
                    break;
                }
            }
        }
        size_t inLeft = size_t(stop - in);
        while (inLeft > 0) {
            char* to = reinterpret_cast<char*>(chunk.data());
            size_t toLeft = chunk.size() * sizeof(wchar_t);
            const size_t result = cd.convert(&in, &inLeft, &to, &toLeft);
            const int error = errno;
            const qsizetype got = reinterpret_cast<wchar_t*>(to) - chunk.data();
            if (capacity - used < 2 * got + 1) {
                capacity = used + 2 * got + 1 + capacity / 2;
                out.resize(capacity);
            }
            used += narrow(chunk.data(), got, unitsOf(out) + used);
            if (result != size_t(-1) || error == E2BIG)
                continue;
            if (error == EINVAL && in + inLeft < end) {
                ++inLeft;
                continue;
            }
            // EILSEQ, or EINVAL for a code cut off at the end: hold the byte.
            if (strict)
                return false;
            unitsOf(out)[used++] = holderFor(uchar(*in));
            ++in;
            --inLeft;
        }
    }
    out.resize(used);
    return true;
}

enum class Utf8Result { Ascii, Valid, Invalid };

// Decodes UTF-8 into out. With hold, bytes that are not part of a well-formed
// character become holders; without it the first one gives Invalid.
Utf8Result decodeUtf8(QByteArrayView bytes, bool hold, QString& out)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    out.resize(bytes.size());
    char16_t* const begin = unitsOf(out);
    char16_t* to = begin;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    bool nonAscii = false;
    while (p < end) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            for (int k = 0; k < 8; ++k)
                to[k] = p[k];
            to += 8;
            p += 8;
        }
        if (p == end)
            break;
        const uchar b = *p;
        if (b < 0x80) {
            *to++ = b;
            ++p;
            continue;
        }
        nonAscii = true;
        int length = 0;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
        }
        bool ok = length > 0 && end - p >= length;
        for (int k = 1; ok && k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = cp << 6 | (p[k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if (ok && length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok && length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
            ok = false;
        if (!ok) {
            if (!hold)
                return Utf8Result::Invalid;
            *to++ = holderFor(b);
            ++p;
            continue;
        }
        if (cp >= 0x10000) {
            *to++ = QChar::highSurrogate(cp);
            *to++ = QChar::lowSurrogate(cp);
        } else {
            *to++ = char16_t(cp);
        }
        p += length;
    }
    out.resize(to - begin);
    return nonAscii ? Utf8Result::Valid : Utf8Result::Ascii;
}

// Decodes UTF-16 (after its mark). A surrogate unit without its partner and an
// odd last byte are kept byte by byte, as holders; their bytes below 0x80 give
// U+DC00..U+DC7F, which no encoder writes. Only low surrogates are produced
// that way, so they can never pair up with their neighbours into a character.
void decodeUtf16(QByteArrayView bytes, bool bigEndian, QString& out)
{
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    out.resize(n);  // at most one unit per byte
    char16_t* const begin = unitsOf(out);
    char16_t* to = begin;
    auto unitAt = [&](qsizetype i) {
        return bigEndian ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i + 1] << 8 | p[i]);
    };
    qsizetype i = 0;
    for (; i + 1 < n; i += 2) {
        const char16_t unit = unitAt(i);
        if (!QChar::isSurrogate(unit)) {
            *to++ = unit;
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 3 < n && QChar::isLowSurrogate(unitAt(i + 2))) {
            *to++ = unit;
            *to++ = unitAt(i + 2);
            i += 2;
            continue;
        }
        *to++ = holderFor(p[i]);
        *to++ = holderFor(p[i + 1]);
    }
    if (i < n)
        *to++ = holderFor(p[i]);
    out.resize(to - begin);
}

// Lines end at CR LF or at a lone CR; a lone LF stays in its line. The lines
// are joined with CR LF and the break after the last line is dropped.
void applyReadingLineRule(QString& text)
{
    const qsizetype size = text.size();
    qsizetype loneCrs = 0;
    const QStringView view(text);
    for (qsizetype i = view.indexOf(u'\r'); i >= 0; i = view.indexOf(u'\r', i + 1)) {
        if (i + 1 == size || view[i + 1] != u'\n')
            ++loneCrs;
    }
    if (loneCrs > 0) {
        // Widen in place from the back, giving each lone CR its LF.
        text.resize(size + loneCrs);
        char16_t* d = unitsOf(text);
        qsizetype to = size + loneCrs;
        char16_t next = 0;  // the original unit after the one being moved
        for (qsizetype from = size - 1; from >= 0; --from) {
            const char16_t c = d[from];
            if (c == u'\r' && next != u'\n')
                d[--to] = u'\n';
            d[--to] = c;
            next = c;
        }
    }
    if (text.endsWith(u"\r\n"))
        text.chop(2);
}

// ---------------------------------------------------------------------------
// Encoding.

EncodedDocument failedAt(qsizetype index)
{
    EncodedDocument result;
    result.unencodableAt = index;
    return result;
}

// Converts BMP characters (no surrogates) with iconv, appending to out at
// used and growing it as needed; with count 0 it writes what returns the
// encoding to its initial state. Returns the index of a character iconv
// refused, or -1. The characters go to iconv as UCS-4, its own form.
qsizetype convertRun(Iconv& cd, const char16_t* units, qsizetype count, qsizetype firstIndex,
                     QByteArray& out, qsizetype& used)
{
    wchar_t chunk[4096];
    qsizetype done = 0;
    do {
        const qsizetype size = std::min<qsizetype>(count - done, qsizetype(std::size(chunk)));
        for (qsizetype k = 0; k < size; ++k)
            chunk[k] = wchar_t(units[done + k]);
        const char* in = reinterpret_cast<const char*>(chunk);
        size_t inLeft = size_t(size) * sizeof(wchar_t);
        for (;;) {
            char* to = out.data() + used;
            size_t toLeft = size_t(out.size() - used);
            const size_t result = count > 0 ? cd.convert(&in, &inLeft, &to, &toLeft)
                                            : cd.finish(&to, &toLeft);
            used = to - out.data();
            if (result != size_t(-1))
                break;
            if (errno != E2BIG)
                return firstIndex + done + (in - reinterpret_cast<const char*>(chunk)) / qsizetype(sizeof(wchar_t));
            out.resize(out.size() + out.size() / 2 + 64);
        }
        done += size;
    } while (done < count);
    return -1;
}

EncodedDocument encodeWithIconv(QStringView text, TextEncoding encoding,
                                const Cp932Spellings* spellings)
{
    const CharTable& table = charTable(encoding);
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();

    // Codes recorded for this document take the place of the usual ones.
    std::unique_ptr<std::bitset<0x10000>> respelled;
    if (spellings && !spellings->isEmpty() && encoding == TextEncoding::Cp932
        && !table.pairChar.empty()) {
        respelled = std::make_unique<std::bitset<0x10000>>();
        for (auto it = spellings->codes.cbegin(); it != spellings->codes.cend(); ++it) {
            if (table.pairChar[it.value()] == it.key())
                respelled->set(it.key());
        }
    }

    // Check every character and size the output; note the spans written here
    // rather than by iconv: held bytes, respelled characters and, where ASCII
    // is written as itself (all but ISO-2022-JP), long runs of ASCII.
    const bool asciiAsItself = encoding != TextEncoding::Iso2022Jp;
    qsizetype size = 2;
    std::vector<std::pair<qsizetype, qsizetype>> byHand;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c < 0x80 && asciiAsItself) {
            qsizetype end = i + 1;
            while (end < n && d[end] < 0x80)
                ++end;
            if (end - i >= kAsciiRun)
                byHand.emplace_back(i, end);
            size += end - i;
            i = end - 1;
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // Characters beyond the BMP are in none of these encodings.
            if (!isWritableHolder(c))
                return failedAt(i);
            byHand.emplace_back(i, i + 1);
            size += 1;
            continue;
        }
        const uint8_t length = table.length[c];
        if (length == 0)
            return failedAt(i);
        if (respelled && respelled->test(c)) {
            byHand.emplace_back(i, i + 1);
            size += 2;
            continue;
        }
        size += length;
    }

    Iconv cd(iconvName(encoding), kWide);
    if (!cd.valid())
        return failedAt(0);
    EncodedDocument result;
    QByteArray& out = result.bytes;
    // ISO-2022-JP adds escape sequences; the output grows if they need more.
    out.resize(size + (encoding == TextEncoding::Iso2022Jp ? size / 8 + 16 : 16));
    qsizetype used = 0;
    qsizetype runStart = 0;
    auto runUpTo = [&](qsizetype end) {
        if (end > runStart)
            return convertRun(cd, d + runStart, end - runStart, runStart, out, used);
        return qsizetype(-1);
    };
    for (const auto& [start, end] : byHand) {
        if (const qsizetype refused = runUpTo(start); refused >= 0)
            return failedAt(refused);
        if (out.size() - used < end - start + 2)
            out.resize(used + end - start + 64);
        char* to = out.data() + used;
        const char16_t c = d[start];
        if (c < 0x80) {
            for (qsizetype k = start; k < end; ++k)
                *to++ = char(d[k]);
        } else if (QChar::isSurrogate(c)) {
            *to++ = holderByte(c);
        } else {
            const quint16 code = spellings->codes.value(c);
            *to++ = char(code >> 8);
            *to++ = char(code & 0xFF);
        }
        used = to - out.data();
        runStart = end;
    }
    if (const qsizetype refused = runUpTo(n); refused >= 0)
        return failedAt(refused);
    static const char16_t crLf[] = {u'\r', u'\n'};
    if (convertRun(cd, crLf, 2, n, out, used) >= 0 || convertRun(cd, nullptr, 0, n, out, used) >= 0)
        return failedAt(n);
    out.resize(used);
    return result;
}

EncodedDocument encodeUtf8(QStringView text, bool bom)
{
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();
    qsizetype size = (bom ? 3 : 0) + 2;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c < 0x80) {
            size += 1;
        } else if (c < 0x800) {
            size += 2;
        } else if (!QChar::isSurrogate(c)) {
            size += 3;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            size += 4;
            ++i;
        } else if (isWritableHolder(c)) {
            size += 1;
        } else {
            return failedAt(i);
        }
    }
    EncodedDocument result;
    result.bytes.resize(size);
    char* to = result.bytes.data();
    if (bom) {
        *to++ = char(0xEF);
        *to++ = char(0xBB);
        *to++ = char(0xBF);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c < 0x80) {
            *to++ = char(c);
        } else if (c < 0x800) {
            *to++ = char(0xC0 | c >> 6);
            *to++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *to++ = char(0xE0 | c >> 12);
            *to++ = char(0x80 | (c >> 6 & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c)) {
            const char32_t cp = QChar::surrogateToUcs4(c, d[++i]);
            *to++ = char(0xF0 | cp >> 18);
            *to++ = char(0x80 | (cp >> 12 & 0x3F));
            *to++ = char(0x80 | (cp >> 6 & 0x3F));
            *to++ = char(0x80 | (cp & 0x3F));
        } else {
            *to++ = holderByte(c);
        }
    }
    *to++ = '\r';
    *to++ = '\n';
    return result;
}

EncodedDocument encodeUtf16(QStringView text, bool bigEndian)
{
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();
    qsizetype size = 2 + 4;  // mark and CR LF
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (!QChar::isSurrogate(c)) {
            size += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            size += 4;
            ++i;
        } else if (isWritableHolder(c)) {
            size += 1;
        } else {
            return failedAt(i);
        }
    }
    EncodedDocument result;
    result.bytes.resize(size);
    char* to = result.bytes.data();
    auto put = [&](char16_t unit) {
        if (bigEndian) {
            *to++ = char(unit >> 8);
            *to++ = char(unit & 0xFF);
        } else {
            *to++ = char(unit & 0xFF);
            *to++ = char(unit >> 8);
        }
    };
    put(0xFEFF);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (QChar::isHighSurrogate(c)) {
            put(c);
            put(d[++i]);
        } else if (QChar::isLowSurrogate(c)) {
            *to++ = holderByte(c);  // the checks above leave only holders here
        } else {
            put(c);
        }
    }
    put(u'\r');
    put(u'\n');
    return result;
}

}  // namespace

DecodedDocument DecodeDocumentAs(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedDocument doc{QString(), encoding};
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        // A mark at the start is the file's own, whichever UTF-8 was asked for.
        doc.encoding = bytes.startsWith("\xEF\xBB\xBF") ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        decodeUtf8(doc.encoding == TextEncoding::Utf8Bom ? bytes.sliced(3) : bytes, true, doc.text);
        break;
    case TextEncoding::Utf16LeBom:
        decodeUtf16(bytes.startsWith("\xFF\xFE") ? bytes.sliced(2) : bytes, false, doc.text);
        break;
    case TextEncoding::Utf16BeBom:
        decodeUtf16(bytes.startsWith("\xFE\xFF") ? bytes.sliced(2) : bytes, true, doc.text);
        break;
    case TextEncoding::Iso2022Jp:
        doc.text = DecodeIso2022Jp(bytes);
        break;
    case TextEncoding::Cp932:
    case TextEncoding::EucJp:
        decodeWithIconv(bytes, encoding, false, doc.text);
        break;
    }
    applyReadingLineRule(doc.text);
    return doc;
}

DecodedDocument DecodeDocument(QByteArrayView bytes)
{
    // Most files are UTF-8 without a mark: checking and reading them is one
    // pass. The answer is DecideEncoding's, which takes such bytes as UTF-8.
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        DecodedDocument doc{QString(), TextEncoding::Utf8};
        if (decodeUtf8(bytes, false, doc.text) == Utf8Result::Valid) {
            applyReadingLineRule(doc.text);
            return doc;
        }
    }
    return DecodeDocumentAs(bytes, DecideEncoding(bytes));
}

EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return encodeUtf8(text, false);
    case TextEncoding::Utf8Bom: return encodeUtf8(text, true);
    case TextEncoding::Utf16LeBom: return encodeUtf16(text, false);
    case TextEncoding::Utf16BeBom: return encodeUtf16(text, true);
    case TextEncoding::Iso2022Jp: return EncodeIso2022Jp(text, u"\r\n");
    case TextEncoding::Cp932:
    case TextEncoding::EucJp: break;
    }
    return encodeWithIconv(text, encoding, nullptr);
}

EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding,
                               const Cp932Spellings& spellings)
{
    if (encoding != TextEncoding::Cp932)
        return EncodeDocument(text, encoding);
    return encodeWithIconv(text, encoding, &spellings);
}

QString EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932: return QStringLiteral("Shift_JIS");
    case TextEncoding::EucJp: return QStringLiteral("EUC-JP");
    case TextEncoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 (BOM付き)");
    case TextEncoding::Utf16LeBom: return QStringLiteral("UTF-16LE (BOM付き)");
    case TextEncoding::Utf16BeBom: return QStringLiteral("UTF-16BE (BOM付き)");
    }
    return QString();
}

Cp932Spellings FindCp932Spellings(QByteArrayView bytes)
{
    const CharTable& table = charTable(TextEncoding::Cp932);
    Cp932Spellings spellings;
    if (table.pairChar.empty())
        return spellings;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    // Walk the codes as the decoder does: a pair that does not decode leaves
    // its first byte as a holder and the second is read afresh.
    QHash<char16_t, quint16> firstCode;
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b >= 0x81 && i + 1 < n && !(b >= 0xA0 && b <= 0xDF)) {
            const quint16 code = quint16(b << 8 | p[i + 1]);
            if (const char16_t c = table.pairChar[code]) {
                if (table.duplicated.test(code) && !firstCode.contains(c))
                    firstCode.insert(c, code);
                i += 2;
                continue;
            }
        }
        ++i;
    }
    for (auto it = firstCode.cbegin(); it != firstCode.cend(); ++it) {
        if (it.value() != table.canonicalCode[it.key()])
            spellings.codes.insert(it.key(), it.value());
    }
    return spellings;
}
