#include "document/encoding_detection.h"

#include "document/codec_internal.h"
#include "document/iso2022jp.h"

#include <iconv.h>
#include <uchardet.h>

#include <QList>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// What the legacy encodings can read, from iconv itself, so that "decodes
// without error" means what the decoder will do.

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Valid() const { return cd_ != iconv_t(-1); }
    // Whether the bytes are exactly one complete character.
    bool DecodesAlone(const char* code, size_t size)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char32_t out[4];
        char* to = reinterpret_cast<char*>(out);
        size_t toLeft = sizeof out;
        size_t inLeft = size;
        char* in = const_cast<char*>(code);
        if (iconv(cd_, &in, &inLeft, &to, &toLeft) == size_t(-1) || inLeft != 0)
            return false;
        return toLeft == sizeof out - sizeof(char32_t);
    }

private:
    iconv_t cd_;
};

// What a CP932 pair gives, by lead byte high: 0 does not decode, 1 a usual
// character, 2 one a Japanese page rarely holds.
enum : uint8_t { kBadPair = 0, kUsualPair = 1, kRarePair = 2 };

struct Tables {
    std::vector<uint8_t> cp932Pair = std::vector<uint8_t>(0x10000, kBadPair);
    std::bitset<0x100> cp932Single;
    std::bitset<0x10000> eucPair;    // A1-FE pairs, first byte high
    std::bitset<0x10000> eucTriple;  // 0x8F + pair: the two bytes after 0x8F
    std::bitset<0x100> eucKana;      // 0x8E + this byte
};

const Tables& DetectionTables()
{
    static const Tables built = [] {
        Tables t;
        Iconv cp932("UTF-32LE", "CP932");
        Iconv euc("UTF-32LE", "EUC-JP");
        if (!cp932.Valid() || !euc.Valid())
            return t;
        char code[3];
        for (int b = 0; b < 0x100; ++b) {
            code[0] = char(b);
            t.cp932Single[size_t(b)] = cp932.DecodesAlone(code, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                code[0] = char(lead);
                code[1] = char(trail);
                // The user-defined area (F0-F9), NEC row 13 (87), the NEC-selected
                // IBM rows (ED, EE) and the IBM rows (FA-FC).
                const bool rare = lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xF0;
                if (cp932.DecodesAlone(code, 2))
                    t.cp932Pair[size_t(lead << 8 | trail)] = rare ? kRarePair : kUsualPair;
            }
        }
        for (int first = 0xA1; first <= 0xFE; ++first) {
            for (int second = 0xA1; second <= 0xFE; ++second) {
                code[0] = char(first);
                code[1] = char(second);
                t.eucPair[size_t(first << 8 | second)] = euc.DecodesAlone(code, 2);
                code[0] = char(0x8F);
                code[1] = char(first);
                code[2] = char(second);
                t.eucTriple[size_t(first << 8 | second)] = euc.DecodesAlone(code, 3);
            }
            code[0] = char(0x8E);
            code[1] = char(first);
            t.eucKana[size_t(first)] = euc.DecodesAlone(code, 2);
        }
        return t;
    }();
    return built;
}

// How bytes read in one encoding: whether all of them decode, and how many
// characters a Japanese page rarely holds they give.
struct Reading {
    bool valid = true;
    qsizetype unusual = 0;
};

// The two UTF-16 forms, each with its mark.
bool IsUtf16Bom(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
}

Reading ReadCp932(QByteArrayView bytes)
{
    const Tables& t = DetectionTables();
    const uint8_t* const pairs = t.cp932Pair.data();
    Reading reading;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        const uchar b = *p;
        if (b < 0x80) {
            p = codec::SkipAscii(p + 1, end);
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            ++reading.unusual;  // half-width katakana
            ++p;
            continue;
        }
        if (end - p >= 2) {
            if (const uint8_t pair = pairs[size_t(b << 8 | p[1])]) {
                reading.unusual += pair == kRarePair;
                p += 2;
                continue;
            }
        }
        if (t.cp932Single[b]) {
            ++p;
            continue;
        }
        reading.valid = false;
        return reading;
    }
    return reading;
}

Reading ReadEucJp(QByteArrayView bytes)
{
    const Tables& t = DetectionTables();
    Reading reading;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while ((p = codec::SkipAscii(p, end)) < end) {
        const uchar b = *p;
        if (b == 0x8E && end - p >= 2 && t.eucKana[p[1]]) {
            ++reading.unusual;  // half-width katakana
            p += 2;
        } else if (b == 0x8F && end - p >= 3 && t.eucTriple[size_t(p[1] << 8 | p[2])]) {
            p += 3;
        } else if (end - p >= 2 && t.eucPair[size_t(b << 8 | p[1])]) {
            p += 2;
        } else {
            reading.valid = false;
            return reading;
        }
    }
    return reading;
}

bool IsSevenBit(QByteArrayView bytes)
{
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    return codec::SkipAscii(p, end) == end;
}

bool HoldsIso2022JpEscape(QByteArrayView bytes)
{
    for (const char* escape : {"\x1b$B", "\x1b$@", "\x1b(J", "\x1b(I"})
        if (bytes.contains(QByteArrayView(escape)))
            return true;
    return false;
}

// The detector is slow on large inputs and only the text matters to it, so it
// sees at most the first megabyte from the first byte that is not plain ASCII.
QByteArray DetectedCharset(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && uchar(bytes[start]) < 0x80 && bytes[start] != '\x1b')
        ++start;
    const QByteArrayView sample = bytes.sliced(start).first(std::min<qsizetype>(bytes.size() - start, 1 << 20));
    uchardet_t detector = uchardet_new();
    if (!detector)
        return {};
    QByteArray charset;
    if (uchardet_handle_data(detector, sample.data(), size_t(sample.size())) == 0) {
        uchardet_data_end(detector);
        charset = QByteArray(uchardet_get_charset(detector)).toUpper();
    }
    uchardet_delete(detector);
    return charset;
}

}  // namespace

bool DecodesCleanly(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return codec::CheckUtf8(bytes) != codec::Utf8Result::Invalid;
    case TextEncoding::Utf8Bom:
        return codec::CheckUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes)
               != codec::Utf8Result::Invalid;
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        // Pairs of units with their surrogates matched.
        const bool big = encoding == TextEncoding::Utf16BeBom;
        const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
        if (bytes.size() % 2)
            return false;
        bool expectLow = false;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t unit = big ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i + 1] << 8 | p[i]);
            if (expectLow != QChar::isLowSurrogate(unit))
                return false;
            expectLow = QChar::isHighSurrogate(unit);
        }
        return !expectLow;
    }
    case TextEncoding::Cp932: return ReadCp932(bytes).valid;
    case TextEncoding::EucJp: return ReadEucJp(bytes).valid;
    case TextEncoding::Iso2022Jp: return IsSevenBit(bytes) && DecodesAsIso2022Jp(bytes);
    }
    return false;
}

TextEncoding DecideEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LeBom;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BeBom;

    const codec::Utf8Result utf8 = codec::CheckUtf8(bytes);
    if (utf8 == codec::Utf8Result::Valid)
        return TextEncoding::Utf8;

    // UTF-16 without its mark is not read from a declaration: such a
    // declaration could not have been found in ASCII.
    const DeclaredCharset declaration = FindDeclaredCharset(bytes);
    if (declaration.encoding && !IsUtf16Bom(*declaration.encoding) && DecodesCleanly(bytes, *declaration.encoding))
        return *declaration.encoding;

    if (utf8 == codec::Utf8Result::Ascii) {
        if (HoldsIso2022JpEscape(bytes) && DecodesAsIso2022Jp(bytes))
            return TextEncoding::Iso2022Jp;
        return TextEncoding::Cp932;
    }

    // CP932 text nearly always fails EUC-JP within its first few characters,
    // and the detector, which is slow, is only asked about bytes that passed.
    const Reading euc = ReadEucJp(bytes);
    if (!euc.valid)
        return TextEncoding::Cp932;
    if (DetectedCharset(bytes) == "EUC-JP")
        return TextEncoding::EucJp;
    const Reading sjis = ReadCp932(bytes);
    if (!sjis.valid)
        return TextEncoding::EucJp;
    return euc.unusual < sjis.unusual ? TextEncoding::EucJp : TextEncoding::Cp932;
}
