#include "document/codec_internal.h"

#include <initializer_list>

// What each iconv encoding can write so that it reads back the same, found
// once by asking iconv itself: every code is decoded alone, and a character
// counts as writable when the code iconv writes for it reads back as it.

namespace codec {
namespace {

// Decodes one complete code on its own; -1 unless it gives exactly one UTF-16 unit.
int DecodeOne(Iconv& cd, const char* code, size_t size)
{
    cd.Reset();
    char16_t unit[4];
    char* out = reinterpret_cast<char*>(unit);
    size_t outLeft = sizeof unit;
    size_t inLeft = size;
    if (cd.Convert(&code, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return -1;
    if (cd.Finish(&out, &outLeft) == size_t(-1))
        return -1;
    if (outLeft != sizeof unit - sizeof(char16_t))
        return -1;
    return unit[0];
}

// Encodes one character on its own (with the escapes a stateful encoding needs).
QByteArray EncodeOne(Iconv& cd, char16_t c)
{
    cd.Reset();
    char buffer[16];
    const char* in = reinterpret_cast<const char*>(&c);
    size_t inLeft = sizeof c;
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    if (cd.Convert(&in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    if (cd.Finish(&out, &outLeft) == size_t(-1))
        return {};
    return QByteArray(buffer, out - buffer);
}

QByteArray BytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

CharTable BuildCharTable(TextEncoding encoding)
{
    CharTable table;
    Iconv decoder(kHostUtf16, IconvName(encoding));
    Iconv encoder(IconvName(encoding), kHostUtf16);
    if (!decoder.Valid() || !encoder.Valid())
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
        const int c = DecodeOne(decoder, code.constData(), size_t(code.size()));
        if (c < 0)
            return;
        readable.set(size_t(c));
        if (cp932 && code.size() == 1)
            table.singleChar[uchar(code[0])] = char16_t(c);
        if (cp932 && code.size() == 2) {
            const quint16 value = quint16(uchar(code[0]) << 8 | uchar(code[1]));
            table.pairChar[value] = char16_t(c);
            codesOf[size_t(c)].push_back(value);
        }
    };
    switch (encoding) {
    case TextEncoding::Cp932:
        for (int b = 0; b < 0x100; ++b)
            consider(BytesOf({b}));
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            for (int trail = 0; trail < 0x100; ++trail)
                consider(BytesOf({lead, trail}));
        }
        break;
    case TextEncoding::EucJp:
        for (int b = 0; b < 0x100; ++b)
            consider(BytesOf({b}));
        for (int first = 0xA1; first <= 0xFE; ++first) {
            for (int second = 0xA1; second <= 0xFE; ++second) {
                consider(BytesOf({first, second}));
                consider(BytesOf({0x8F, first, second}));
            }
            consider(BytesOf({0x8E, first}));
        }
        break;
    default:  // ISO-2022-JP
        for (int b = 0; b < 0x80; ++b)
            consider(BytesOf({b}));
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
        const QByteArray code = EncodeOne(encoder, char16_t(c));
        if (code.isEmpty() || DecodeOne(decoder, code.constData(), size_t(code.size())) != c)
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

}  // namespace

const CharTable& CharTableOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::EucJp: {
        static const CharTable table = BuildCharTable(TextEncoding::EucJp);
        return table;
    }
    case TextEncoding::Iso2022Jp: {
        static const CharTable table = BuildCharTable(TextEncoding::Iso2022Jp);
        return table;
    }
    default: {
        static const CharTable table = BuildCharTable(TextEncoding::Cp932);
        return table;
    }
    }
}


}  // namespace codec
