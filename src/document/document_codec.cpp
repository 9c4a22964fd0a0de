#include "document/document_codec.h"

#include "document/codec_internal.h"

#include <vector>

// Reading decodes the bytes in the chosen encoding (codec_detection.cpp),
// CP932 by table so that the walk that reads each code also notes the codes
// that are not their character's usual one, and then lines the text up in
// place (LineUp).

namespace {

using codec::unitsOf;

bool startsWith(QByteArrayView bytes, QByteArrayView mark) { return bytes.startsWith(mark); }

}  // namespace

DecodedDocument DecodeDocument(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodeDocument(bytes, DetectEncoding(bytes));
    // The same order as DetectEncoding, with UTF-8 checked and read in one
    // pass: pure ASCII reads the same in CP932.
    DecodedDocument doc;
    const codec::Utf8Result utf8 = codec::decodeStrictUtf8(bytes, doc.text);
    if (utf8 == codec::Utf8Result::Valid || (utf8 == codec::Utf8Result::Ascii && !bytes.contains('\x1b'))) {
        doc.encoding = utf8 == codec::Utf8Result::Valid ? TextEncoding::Utf8 : TextEncoding::Cp932;
        LineUp(doc, {}, true);
        doc.text.squeeze();
        return doc;
    }
    return DecodeDocument(bytes, codec::detectLegacyEncoding(bytes));
}

DecodedDocument DecodeDocument(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedDocument doc;
    doc.encoding = encoding;
    std::vector<TextMark> codes;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        if (startsWith(bytes, "\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        codec::decodeUtf8(bytes, doc.text);
        break;
    case TextEncoding::Utf8: codec::decodeUtf8(bytes, doc.text); break;
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        const bool big = encoding == TextEncoding::Utf16BeBom;
        if (startsWith(bytes, big ? QByteArrayView("\xFE\xFF") : QByteArrayView("\xFF\xFE")))
            bytes = bytes.sliced(2);
        codec::decodeUtf16(bytes, big, doc.text);
        break;
    }
    case TextEncoding::Cp932: codec::decodeCp932(bytes, doc.text, codes); break;
    case TextEncoding::EucJp:
    case TextEncoding::Iso2022Jp: codec::decodeWithIconv(bytes, encoding, false, doc.text); break;
    }
    LineUp(doc, std::move(codes), true);
    // Decoding reserved a unit per byte; give back what the text did not use.
    doc.text.squeeze();
    return doc;
}

EncodedDocument EncodeDocument(const DocumentText& document, TextEncoding encoding)
{
    const codec::WriteInput in{document.text, document.marks, document.lineEnd, document.finalBreak};
    switch (encoding) {
    case TextEncoding::Utf8: return codec::encodeUtf8(in, false);
    case TextEncoding::Utf8Bom: return codec::encodeUtf8(in, true);
    case TextEncoding::Utf16LeBom: return codec::encodeUtf16(in, false);
    case TextEncoding::Utf16BeBom: return codec::encodeUtf16(in, true);
    case TextEncoding::Cp932:
    case TextEncoding::EucJp:
    case TextEncoding::Iso2022Jp: break;
    }
    return codec::encodeWithIconv(in, encoding);
}

EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding)
{
    DocumentText document;
    document.text = text.toString();
    return EncodeDocument(document, encoding);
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
