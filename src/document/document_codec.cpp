#include "document/document_codec.h"

#include "document/codec_internal.h"
#include "document/encoding_detection.h"
#include "document/iso2022jp.h"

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
    // Most files are UTF-8 without a mark: checking and reading them is one
    // pass. The answer is DetectEncoding's, which takes such bytes as UTF-8.
    DecodedDocument doc;
    if (codec::decodeStrictUtf8(bytes, doc.text) == codec::Utf8Result::Valid) {
        doc.encoding = TextEncoding::Utf8;
        LineUp(doc, {}, true);
        doc.text.squeeze();
        return doc;
    }
    return DecodeDocument(bytes, DetectEncoding(bytes));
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
    case TextEncoding::Utf8:
        // A mark at the start is the file's own.
        if (startsWith(bytes, "\xEF\xBB\xBF")) {
            doc.encoding = TextEncoding::Utf8Bom;
            bytes = bytes.sliced(3);
        }
        codec::decodeUtf8(bytes, doc.text);
        break;
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        const bool big = encoding == TextEncoding::Utf16BeBom;
        if (startsWith(bytes, big ? QByteArrayView("\xFE\xFF") : QByteArrayView("\xFF\xFE")))
            bytes = bytes.sliced(2);
        codec::decodeUtf16(bytes, big, doc.text);
        break;
    }
    case TextEncoding::Cp932: codec::decodeCp932(bytes, doc.text, codes); break;
    case TextEncoding::EucJp: codec::decodeWithIconv(bytes, encoding, false, doc.text); break;
    case TextEncoding::Iso2022Jp: doc.text = DecodeIso2022Jp(bytes); break;
    }
    LineUp(doc, std::move(codes), true);
    // Decoding reserved a unit per byte; give back what the text did not use.
    doc.text.squeeze();
    return doc;
}

EncodedDocument EncodeDocument(const DocumentText& document, TextEncoding encoding,
                               const Iso2022JpEscapes* escapes)
{
    const codec::WriteInput in{document.text, document.marks, document.lineEnd, document.finalBreak};
    if (encoding == TextEncoding::Iso2022Jp) {
        codec::MarkCursor marks(in.marks);
        return EncodeIso2022Jp(
            in.text, [&](qsizetype index) { return codec::breakAt(in, marks.at(index)); },
            codec::breakAt(in, quint16(in.finalBreak)), escapes ? *escapes : Iso2022JpEscapes());
    }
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
