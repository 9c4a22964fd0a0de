#include "document/codec_internal.h"

#include <iconv.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

// CP932, EUC-JP and ISO-2022-JP are converted by glibc iconv. iconv stops at
// the offending byte, so the decoder holds that byte and carries on with the
// next one: a lead byte followed by a byte that cannot trail it becomes a
// holder, and the following byte is read afresh. iconv also writes some
// characters one way only (CP932 writes U+301C WAVE DASH as 0x8160, which
// reads back as U+FF5E), so the encoders accept only characters whose code
// reads back as the same character, from a table built once from iconv itself,
// and besides them the JIS forms that JisFormCode names.
//
// CP932 is read by that table rather than by iconv: its duplicate codes (NEC
// row 13, the IBM rows 0xFA-0xFC and the NEC-selected IBM rows 0xED/0xEE)
// read as the same characters, and the table walk notes, as it reads, each
// place where the file used a code other than the usual one, so that writing
// can give that code back at that place.

namespace codec {
namespace {

// ASCII runs at least this long are converted here rather than by iconv
// (16 bytes when reading, found in steps of 8).
constexpr qsizetype kAsciiRun = 16;

// ---------------------------------------------------------------------------
// Decoding.

// Copies UCS-4 characters as UTF-16; returns the units written.
qsizetype Narrow(const wchar_t* from, qsizetype count, char16_t* to)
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

}  // namespace

// iconv writes UCS-4 (its own form, so it needs one conversion step rather
// than two) into a buffer that is then narrowed into the text.
bool DecodeWithIconv(QByteArrayView bytes, TextEncoding encoding, bool strict, QString& out)
{
    out.clear();
    Iconv cd(kWide, IconvName(encoding));
    if (!cd.Valid()) {
        if (strict)
            return false;
        out.resize(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            UnitsOf(out)[i] = b < 0x80 ? char16_t(b) : HolderFor(b);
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
            const auto* from = reinterpret_cast<const uchar*>(in);
            const qsizetype ascii = SkipAscii(from, reinterpret_cast<const uchar*>(end)) - from;
            char16_t* d = UnitsOf(out) + used;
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
            const size_t result = cd.Convert(&in, &inLeft, &to, &toLeft);
            const int error = errno;
            const qsizetype got = reinterpret_cast<wchar_t*>(to) - chunk.data();
            if (capacity - used < 2 * got + 1) {
                capacity = used + 2 * got + 1 + capacity / 2;
                out.resize(capacity);
            }
            used += Narrow(chunk.data(), got, UnitsOf(out) + used);
            if (result != size_t(-1) || error == E2BIG)
                continue;
            if (error == EINVAL && in + inLeft < end) {
                ++inLeft;
                continue;
            }
            // EILSEQ, or EINVAL for a code cut off at the end: hold the byte.
            if (strict)
                return false;
            UnitsOf(out)[used++] = HolderFor(uchar(*in));
            ++in;
            --inLeft;
        }
    }
    out.resize(used);
    return true;
}

qsizetype DecodeCp932Piece(const CharTable& table, QByteArrayView bytes, char16_t* const begin,
                           std::vector<TextMark>& codes)
{
    char16_t* to = begin;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = p + bytes.size();
    while (p < end) {
        CopyAscii(p, end, to);
        if (p == end)
            break;
        const uchar b = *p;
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && end - p >= 2) {
            const quint16 code = quint16(b << 8 | p[1]);
            if (const char16_t c = table.pairChar[code]) {
                // Which of its codes a character was written with is noted.
                if (table.duplicated[code])
                    codes.push_back({to - begin, code});
                *to++ = c;
                p += 2;
                continue;
            }
        }
        // A lead byte that its next byte cannot trail is held, and the next
        // byte is read afresh.
        const char16_t single = table.singleChar[b];
        *to++ = single ? single : HolderFor(b);
        ++p;
    }
    return to - begin;
}

namespace {

// Converts BMP characters (no surrogates) with iconv, appending to out at
// used and growing it as needed; with count 0 it writes what returns the
// encoding to its initial state. Returns the index of a character iconv
// refused, or -1. The characters go to iconv as UCS-4, its own form.
qsizetype ConvertRun(Iconv& cd, const char16_t* units, qsizetype count, qsizetype firstIndex, QByteArray& out,
                     qsizetype& used)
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
            const size_t result = count > 0 ? cd.Convert(&in, &inLeft, &to, &toLeft) : cd.Finish(&to, &toLeft);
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

// A stretch of the text written here rather than by iconv: a run of ASCII, a
// held byte, a break (value: its mark) or a character with its own code.
struct Span {
    qsizetype start, end;
    quint16 value;
};

}  // namespace

std::vector<CodeSpelling> ChooseSpellings(const CharTable& table, std::vector<TextMark>& codes)
{
    std::vector<CodeSpelling> spellings;
    if (codes.empty())
        return spellings;
    std::vector<uint32_t> uses(0x10000, 0);
    for (const TextMark& code : codes)
        ++uses[code.value];
    std::vector<quint16> chosen(0x10000, 0);  // by character; 0: the usual code
    for (const TextMark& code : codes) {
        const char16_t c = table.pairChar[code.value];
        const quint16 best = chosen[c] ? chosen[c] : table.canonicalCode[c];
        if (uses[code.value] > uses[best])
            chosen[c] = code.value;
    }
    for (int c = 0; c < 0x10000; ++c)
        if (chosen[size_t(c)] && chosen[size_t(c)] != table.canonicalCode[size_t(c)])
            spellings.push_back({char16_t(c), chosen[size_t(c)]});
    std::erase_if(codes, [&](const TextMark& code) {
        const char16_t c = table.pairChar[code.value];
        return code.value == (chosen[c] ? chosen[c] : table.canonicalCode[c]);
    });
    return spellings;
}

EncodedDocument EncodeWithIconv(const WriteInput& in, TextEncoding encoding)
{
    const CharTable& table = CharTableOf(encoding);
    const char16_t* d = in.text.utf16();
    const qsizetype n = in.text.size();
    // ISO-2022-JP must be back in ASCII for a break, so iconv writes its breaks.
    const bool asciiAsItself = encoding != TextEncoding::Iso2022Jp;
    const bool cp932 = encoding == TextEncoding::Cp932 && !table.pairChar.empty();

    // The codes the document spells its own way, by character.
    std::vector<quint16> spelled;
    if (cp932 && !in.spellings.empty()) {
        spelled.assign(0x10000, 0);
        for (const CodeSpelling& spelling : in.spellings)
            spelled[spelling.character] = spelling.code;
    }

    // Check every character and size the output; note the spans written here.
    MarkCursor marks(in.marks);
    qsizetype size = 2;
    std::vector<Span> byHand;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i];
        if (c < 0x80 && asciiAsItself) {
            qsizetype end = i + 1;
            while (end < n && d[end] < 0x80)
                ++end;
            if (end - i >= kAsciiRun)
                byHand.push_back({i, end, 0});
            size += end - i;
            i = end - 1;
            continue;
        }
        const quint16 mark = marks.At(i);
        if (c == kLineBreak) {
            if (BreakKind(mark) == BreakKind::Paragraph)
                return FailedAt(i);  // U+2029 itself is in none of these encodings
            byHand.push_back({i, i + 1, mark});
            size += 2;
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // Characters beyond the BMP are in none of these encodings.
            if (!IsWritableHolder(c))
                return FailedAt(i);
            byHand.push_back({i, i + 1, 0});
            size += 1;
            continue;
        }
        const quint16 code = mark ? mark : spelled.empty() ? 0 : spelled[c];
        if (cp932 && code && table.pairChar[code] == c) {
            byHand.push_back({i, i + 1, code});
            size += 2;
            continue;
        }
        const uint8_t length = table.length[c];
        if (length == 0) {
            const quint16 jis = JisFormCode(c);
            if (!jis || encoding == TextEncoding::Iso2022Jp)
                return FailedAt(i);
            byHand.push_back({i, i + 1, encoding == TextEncoding::Cp932 ? ShiftJisOf(jis) : quint16(jis | 0x8080)});
            size += 2;
            continue;
        }
        size += length;
    }

    Iconv cd(IconvName(encoding), kWide);
    if (!cd.Valid())
        return FailedAt(0);
    EncodedDocument result;
    QByteArray& out = result.bytes;
    // ISO-2022-JP adds escape sequences; the output grows if they need more.
    out.resize(size + (encoding == TextEncoding::Iso2022Jp ? size / 8 + 16 : 16));
    qsizetype used = 0;
    qsizetype runStart = 0;
    auto runUpTo = [&](qsizetype end) {
        if (end > runStart)
            return ConvertRun(cd, d + runStart, end - runStart, runStart, out, used);
        return qsizetype(-1);
    };
    for (const Span& span : byHand) {
        if (const qsizetype refused = runUpTo(span.start); refused >= 0)
            return FailedAt(refused);
        runStart = span.end;
        const char16_t c = d[span.start];
        if (c == kLineBreak && !asciiAsItself) {
            const QStringView chars = BreakAt(in, span.value);
            if (ConvertRun(cd, chars.utf16(), chars.size(), span.start, out, used) >= 0)
                return FailedAt(span.start);
            continue;
        }
        if (out.size() - used < span.end - span.start + 2)
            out.resize(used + span.end - span.start + 64);
        char* to = out.data() + used;
        if (c < 0x80) {
            for (qsizetype k = span.start; k < span.end; ++k)
                *to++ = char(d[k]);
        } else if (c == kLineBreak) {
            for (QChar unit : BreakAt(in, span.value))
                *to++ = char(unit.unicode());
        } else if (QChar::isSurrogate(c)) {
            *to++ = HolderByte(c);
        } else {
            *to++ = char(span.value >> 8);
            *to++ = char(span.value & 0xFF);
        }
        used = to - out.data();
    }
    if (const qsizetype refused = runUpTo(n); refused >= 0)
        return FailedAt(refused);
    if (in.finalBreak == BreakKind::Paragraph)
        return FailedAt(n);
    const QStringView last = BreakCharacters(in.finalBreak, in.lineEnd);
    if (ConvertRun(cd, last.utf16(), last.size(), n, out, used) >= 0 || ConvertRun(cd, nullptr, 0, n, out, used) >= 0)
        return FailedAt(n);
    out.resize(used);
    return result;
}

}  // namespace codec

