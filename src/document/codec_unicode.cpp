#include "document/codec_internal.h"
#include "document/codec_pieces.h"

#include <cstdint>
#include <cstring>

// UTF-8 and UTF-16. Reading holds every byte that is not part of a
// well-formed character; writing goes through one character walker, which
// the size pass and the write pass share, so the two cannot disagree.

namespace codec {
namespace {

// Reads UTF-8. With Write, the units go to to; with Hold, bad bytes become
// holders, and without it the first bad byte gives Invalid.
template <bool Write, bool Hold>
Utf8Result WalkUtf8(QByteArrayView bytes, char16_t*& to)
{
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    bool nonAscii = false;
    while (p < end) {
        if constexpr (Write)
            CopyAscii(p, end, to);
        else
            p = SkipAscii(p, end);
        if (p == end)
            break;
        const uchar b = *p;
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
        if (ok && length == 3 && IsFrameMark(cp)) {
            // Well-formed, but the text area would take it for a line break:
            // it is held byte by byte and so written back as it was.
            nonAscii = true;
            if constexpr (Write)
                for (int k = 0; k < 3; ++k)
                    *to++ = HolderFor(p[k]);
            p += 3;
            continue;
        }
        if (!ok) {
            if constexpr (!Hold)
                return Utf8Result::Invalid;
            *to++ = HolderFor(b);
            ++p;
            continue;
        }
        if constexpr (Write) {
            if (cp >= 0x10000) {
                *to++ = QChar::highSurrogate(cp);
                *to++ = QChar::lowSurrogate(cp);
            } else {
                *to++ = char16_t(cp);
            }
        }
        p += length;
    }
    return nonAscii ? Utf8Result::Valid : Utf8Result::Ascii;
}

// Calls put(c) for each character the document writes, in order: each break
// as its characters, a surrogate pair as one code point, a held byte as its
// holder (U+DC80..U+DCFF). Returns the index of a lone surrogate that holds no
// byte, which no form can write, or -1.
// Only the characters in [from, to) when given, the final break with the
// piece that ends the text.
template <typename Put>
qsizetype WalkCharacters(const WriteInput& in, Put&& put, qsizetype from = 0, qsizetype to = -1)
{
    MarkCursor marks(in.marks);
    const char16_t* d = in.text.utf16();
    const qsizetype n = to < 0 ? in.text.size() : to;
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = d[i];
        if (c == kLineBreak) {
            for (QChar unit : BreakAt(in, marks.At(i)))
                put(char32_t(unit.unicode()));
        } else if (!QChar::isSurrogate(c) || IsWritableHolder(c)) {
            put(char32_t(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
            put(QChar::surrogateToUcs4(c, d[i + 1]));
            ++i;
        } else {
            return i;
        }
    }
    if (n == in.text.size())
        for (QChar unit : BreakCharacters(in.finalBreak, in.lineEnd))
            put(char32_t(unit.unicode()));
    return -1;
}

bool IsHolder(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace

Utf8Result CheckUtf8(QByteArrayView bytes)
{
    char16_t* none = nullptr;
    return WalkUtf8<false, false>(bytes, none);
}

void DecodeUtf8(QByteArrayView bytes, QString& out)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    out.resize(bytes.size());
    char16_t* const begin = UnitsOf(out);
    char16_t* to = begin;
    WalkUtf8<true, true>(bytes, to);
    out.resize(to - begin);
}

Utf8Result DecodeStrictUtf8Piece(QByteArrayView bytes, char16_t*& to) { return WalkUtf8<true, false>(bytes, to); }

// A surrogate unit without its partner and an odd last byte are kept byte by
// byte, as holders; their bytes below 0x80 give U+DC00..U+DC7F, which no
// encoder writes. Only low surrogates are produced that way, so they can never
// pair up with their neighbours into a character.
void DecodeUtf16(QByteArrayView bytes, bool bigEndian, QString& out)
{
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    out.resize(n);  // at most one unit per byte
    char16_t* const begin = UnitsOf(out);
    char16_t* to = begin;
    auto unitAt = [&](qsizetype i) {
        return bigEndian ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i + 1] << 8 | p[i]);
    };
    qsizetype i = 0;
    for (; i + 1 < n; i += 2) {
        const char16_t unit = unitAt(i);
        if (!QChar::isSurrogate(unit) && !IsFrameMark(unit)) {
            *to++ = unit;
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 3 < n && QChar::isLowSurrogate(unitAt(i + 2))) {
            *to++ = unit;
            *to++ = unitAt(i + 2);
            i += 2;
            continue;
        }
        *to++ = HolderFor(p[i]);
        *to++ = HolderFor(p[i + 1]);
    }
    if (i < n)
        *to++ = HolderFor(p[i]);
    out.resize(to - begin);
}

EncodedDocument EncodeUtf8(const WriteInput& in, bool bom)
{
    // Sized, then written, piece by piece side by side.
    const auto pieces = TextPieces(in.text);
    std::vector<qsizetype> sizes(pieces.size()), refused(pieces.size());
    RunSideBySide(pieces.size(), [&](size_t k) {
        qsizetype size = 0;
        refused[k] = WalkCharacters(
            in,
            [&](char32_t c) {
                size += c < 0x80 ? 1 : c < 0x800 ? 2 : IsHolder(c) ? 1 : c < 0x10000 ? 3 : 4;
            },
            pieces[k].first, pieces[k].second);
        sizes[k] = size;
    });
    for (qsizetype at : refused)
        if (at >= 0)
            return FailedAt(at);
    std::vector<qsizetype> starts(pieces.size());
    qsizetype size = bom ? 3 : 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        starts[k] = size;
        size += sizes[k];
    }
    EncodedDocument result;
    result.bytes.resize(size);
    char* const out = result.bytes.data();
    if (bom) {
        out[0] = char(0xEF);
        out[1] = char(0xBB);
        out[2] = char(0xBF);
    }
    RunSideBySide(pieces.size(), [&](size_t k) {
        char* to = out + starts[k];
        WalkCharacters(
            in,
            [&](char32_t c) {
                if (c < 0x80) {
                    *to++ = char(c);
                } else if (c < 0x800) {
                    *to++ = char(0xC0 | c >> 6);
                    *to++ = char(0x80 | (c & 0x3F));
                } else if (IsHolder(c)) {
                    *to++ = HolderByte(char16_t(c));
                } else if (c < 0x10000) {
                    *to++ = char(0xE0 | c >> 12);
                    *to++ = char(0x80 | (c >> 6 & 0x3F));
                    *to++ = char(0x80 | (c & 0x3F));
                } else {
                    *to++ = char(0xF0 | c >> 18);
                    *to++ = char(0x80 | (c >> 12 & 0x3F));
                    *to++ = char(0x80 | (c >> 6 & 0x3F));
                    *to++ = char(0x80 | (c & 0x3F));
                }
            },
            pieces[k].first, pieces[k].second);
    });
    return result;
}

EncodedDocument EncodeUtf16(const WriteInput& in, bool bigEndian)
{
    qsizetype size = 2;  // the mark
    const qsizetype refused = WalkCharacters(in, [&](char32_t c) { size += IsHolder(c) ? 1 : c < 0x10000 ? 2 : 4; });
    if (refused >= 0)
        return FailedAt(refused);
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
    WalkCharacters(in, [&](char32_t c) {
        if (IsHolder(c)) {
            *to++ = HolderByte(char16_t(c));
        } else if (c < 0x10000) {
            put(char16_t(c));
        } else {
            put(QChar::highSurrogate(c));
            put(QChar::lowSurrogate(c));
        }
    });
    return result;
}

}  // namespace codec
