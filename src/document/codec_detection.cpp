#include "document/codec_internal.h"

#include <uchardet.h>

#include <algorithm>

// Which encoding the bytes are read in:
//  1. A byte-order mark decides: UTF-8, UTF-16 LE or UTF-16 BE.
//  2. Otherwise bytes that are valid UTF-8 and not all ASCII are UTF-8.
//  3. Otherwise, if the detector names EUC-JP, the bytes are EUC-JP when every
//     byte of them decodes in EUC-JP; if it names ISO-2022-JP, they are
//     ISO-2022-JP when every byte decodes and writing the result again gives
//     exactly the same bytes (escape sequences can be spelled more than one
//     way, and a stray ESC in the text could not be written back). The
//     detector's other answers are not trusted: it calls short Shift_JIS text
//     WINDOWS-1252 and the like.
//  4. Everything else, including pure ASCII and empty files, is CP932.
// The strict EUC-JP decoding comes first: CP932 text nearly always fails it
// within its first few characters, and the detector, which is slow, is only
// asked about bytes that passed it (or 7-bit bytes with an ESC in them).

namespace codec {
namespace {

// The detector is slow on large inputs and only the text matters to it, so it
// sees at most the first megabyte from the first byte that is not plain ASCII.
QByteArray detectedCharset(QByteArrayView bytes)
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

TextEncoding detectLegacyEncoding(QByteArrayView bytes)
{
    QString text;
    if (!decodeWithIconv(bytes, TextEncoding::EucJp, true, text))
        return TextEncoding::Cp932;
    const QByteArray charset = detectedCharset(bytes);
    if (charset == "EUC-JP")
        return TextEncoding::EucJp;
    if (charset == "ISO-2022-JP" && decodeWithIconv(bytes, TextEncoding::Iso2022Jp, true, text)) {
        // The text as iconv gave it, its breaks as characters, and one CR LF
        // after it: the rest must be the file itself.
        const std::vector<TextMark> none;
        const EncodedDocument again = encodeWithIconv({text, none, LineEnd::CrLf, BreakKind::Style},
                                                      TextEncoding::Iso2022Jp);
        if (again.ok() && QByteArrayView(again.bytes).chopped(2) == bytes)
            return TextEncoding::Iso2022Jp;
    }
    return TextEncoding::Cp932;
}

}  // namespace codec

TextEncoding DetectEncoding(QByteArrayView bytes)
{
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return TextEncoding::Utf8Bom;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return TextEncoding::Utf16LeBom;
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return TextEncoding::Utf16BeBom;
    switch (codec::checkUtf8(bytes)) {
    case codec::Utf8Result::Valid: return TextEncoding::Utf8;
    case codec::Utf8Result::Ascii:
        // ASCII reads the same in CP932; escape sequences may make it ISO-2022-JP.
        return bytes.contains('\x1b') ? codec::detectLegacyEncoding(bytes) : TextEncoding::Cp932;
    case codec::Utf8Result::Invalid: break;
    }
    return codec::detectLegacyEncoding(bytes);
}
