#pragma once

// Shared by the codec's parts: the iconv tables (codec_tables.cpp) and
// codecs (codec_legacy.cpp), the Unicode forms (codec_unicode.cpp), reading
// and writing whole documents (document_codec.cpp) and the detection's scans
// (encoding_detection.cpp). Not for use outside document/.

#include "document/document_codec.h"
#include "document/encoding_table.h"

#include <QString>

#include <iconv.h>

#include <bitset>
#include <cstdint>
#include <cstring>

#include <vector>

namespace codec {

// glibc's own form for characters: UCS-4 in the machine's byte order.
static_assert(sizeof(wchar_t) == 4, "iconv's WCHAR_T is taken to be UCS-4");
inline constexpr const char* kWide = "WCHAR_T";

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
inline constexpr const char* kHostUtf16 = "UTF-16LE";
#else
inline constexpr const char* kHostUtf16 = "UTF-16BE";
#endif

// The first byte at or after p that is 0x80 or above, or end; plain ASCII is
// skipped eight bytes at a time.
inline const uchar* SkipAscii(const uchar* p, const uchar* end)
{
    if (p < end && *p >= 0x80)
        return p;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull)
            break;
        p += 8;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The same, copying each ASCII byte passed over to `to` as a unit.
inline void CopyAscii(const uchar*& p, const uchar* end, char16_t*& to)
{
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
    while (p < end && *p < 0x80)
        *to++ = *p++;
}

// For the encodings read and written through iconv only.
inline const char* IconvName(TextEncoding encoding) { return EncodingRowOf(encoding).iconvName; }

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (Valid())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Valid() const { return cd_ != iconv_t(-1); }
    // As iconv(3): (size_t)-1 with errno on a stop.
    size_t Convert(const char** in, size_t* inLeft, char** out, size_t* outLeft)
    {
        return iconv(cd_, const_cast<char**>(in), inLeft, out, outLeft);
    }
    // Writes what returns a stateful encoding to its initial state.
    size_t Finish(char** out, size_t* outLeft) { return iconv(cd_, nullptr, nullptr, out, outLeft); }
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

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
    char16_t singleChar[0x100] = {};  // CP932: the character of each single byte, 0 when none
    std::vector<quint16> canonicalCode;
    std::bitset<0x10000> duplicated;
};


// The table of an iconv encoding, built once on first use.
const CharTable& CharTableOf(TextEncoding encoding);

// The characters a Linux input method types in their JIS X 0208 form, which
// the tables read from other characters (CP932 reads 81 60 as U+FF5E, and
// all three encodings read JIS 21 3D as U+2015): each is written as its JIS
// code, row and cell 0x21-0x7E each, first byte high. Writing only: reading
// keeps giving the file's own character. 0 for every other character.
inline quint16 JisFormCode(char16_t c)
{
    switch (c) {
    case u'\u301C': return 0x2141;  // WAVE DASH
    case u'\u2016': return 0x2142;  // DOUBLE VERTICAL LINE
    case u'\u2212': return 0x215D;  // MINUS SIGN
    case u'\u00A2': return 0x2171;  // CENT SIGN
    case u'\u00A3': return 0x2172;  // POUND SIGN
    case u'\u00AC': return 0x224C;  // NOT SIGN
    case u'\u2014': return 0x213D;  // EM DASH
    default: return 0;
    }
}

// A JIS X 0208 code in Shift_JIS, first byte high.
inline quint16 ShiftJisOf(quint16 jis)
{
    const int row = jis >> 8, cell = jis & 0xFF;
    const int first = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
    const int second = cell + ((row & 1) ? (cell >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    return quint16(first << 8 | second);
}

// A byte that does not decode becomes U+DC00 + byte. For bytes 0x80..0xFF that
// is a byte holder (U+DC80..U+DCFF) which every encoder writes back as the
// byte. A byte below 0x80 can only fail to decode inside a broken UTF-16 unit;
// it gives U+DC00..U+DC7F, which no encoder writes, so saving reports it
// instead of changing the file.
constexpr char16_t kHolderBase = 0xDC00;
inline char16_t HolderFor(uchar byte) { return char16_t(kHolderBase + byte); }
inline bool IsWritableHolder(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
inline char HolderByte(char16_t c) { return char(c - kHolderBase); }

// U+FDD0 and U+FDD1, which the text area takes for line breaks wherever they
// stand; reading holds their bytes instead.
inline bool IsFrameMark(char32_t c) { return c == 0xFDD0 || c == 0xFDD1; }

inline char16_t* UnitsOf(QString& s) { return reinterpret_cast<char16_t*>(s.data()); }

// What a writer is given: the lined text with its marks and breaks.
struct WriteInput {
    QStringView text;
    const std::vector<TextMark>& marks;
    LineEnd lineEnd;
    BreakKind finalBreak;
    const std::vector<CodeSpelling>& spellings;
};

inline EncodedDocument FailedAt(qsizetype index)
{
    EncodedDocument result;
    result.unencodableAt = index;
    return result;
}

// Walks the marks alongside a forward pass over the text.
class MarkCursor {
public:
    explicit MarkCursor(const std::vector<TextMark>& marks) : it_(marks.cbegin()), end_(marks.cend()) {}
    // The mark at index, or 0; indexes must be asked in increasing order.
    quint16 At(qsizetype index)
    {
        while (it_ != end_ && it_->index < index)
            ++it_;
        return it_ != end_ && it_->index == index ? it_->value : 0;
    }

private:
    std::vector<TextMark>::const_iterator it_, end_;
};

// The characters a break stands for, as written.
inline QStringView BreakAt(const WriteInput& in, quint16 mark) { return BreakCharacters(BreakKind(mark), in.lineEnd); }

// --- codec_tables.cpp: CP932, EUC-JP and ISO-2022-JP through glibc iconv.

// Decodes with iconv into out (raw: line breaks as the file has them). A byte
// that does not start a character becomes a holder, or with strict makes the
// whole decoding fail.
bool DecodeWithIconv(QByteArrayView bytes, TextEncoding encoding, bool strict, QString& out);
// Decodes CP932 by table (CharTableOf(Cp932) with its pairChar, which is there
// unless glibc lacks CP932) to begin, at most one unit per byte, noting in
// codes (index from begin, code) each character written with one of several
// codes it has. Returns the units written.
qsizetype DecodeCp932Piece(const CharTable& table, QByteArrayView bytes, char16_t* begin, std::vector<TextMark>& codes);
// The document's spellings chosen from the codes that decoding noted: for each
// character, the code used most (the usual one on a tie); the codes noted
// are left with only the places that differ from them.
std::vector<CodeSpelling> ChooseSpellings(const CharTable& table, std::vector<TextMark>& codes);
EncodedDocument EncodeWithIconv(const WriteInput& in, TextEncoding encoding);

// --- codec_unicode.cpp

enum class Utf8Result { Ascii, Valid, Invalid };
// Whether the bytes are well-formed UTF-8, and whether they are all ASCII.
Utf8Result CheckUtf8(QByteArrayView bytes);
// Decodes UTF-8 into out; bytes that are not part of a well-formed character
// become holders.
void DecodeUtf8(QByteArrayView bytes, QString& out);
// Decodes well-formed UTF-8 to `to`, at most one unit per byte, moving `to`
// past what it wrote; stops at the first byte that is not part of a
// well-formed character and gives Invalid.
Utf8Result DecodeStrictUtf8Piece(QByteArrayView bytes, char16_t*& to);
// Decodes UTF-16 (after its mark).
void DecodeUtf16(QByteArrayView bytes, bool bigEndian, QString& out);
EncodedDocument EncodeUtf8(const WriteInput& in, bool bom);
EncodedDocument EncodeUtf16(const WriteInput& in, bool bigEndian);

}  // namespace codec
