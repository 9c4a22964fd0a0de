#include "document/document_codec.h"

#include "document/codec_internal.h"
#include "document/codec_pieces.h"
#include "document/encoding_detection.h"
#include "document/encoding_table.h"
#include "document/iso2022jp.h"

#include <functional>
#include <vector>

// Reading decodes the bytes in the chosen encoding (DetectEncoding),
// CP932 by table so that the walk that reads each code also notes the codes
// that are not their character's usual one, and then lines the text up in
// place (LineUp).

namespace {

bool StartsWith(QByteArrayView bytes, QByteArrayView mark) { return bytes.startsWith(mark); }

// What decoding and lining up one piece gave.
struct Piece {
    codec::Utf8Result utf8 = codec::Utf8Result::Ascii;
    std::vector<TextMark> codes;  // from the lined piece's start
    LineBreaks breaks;            // likewise
};

// Decodes bytes into doc.text piece by piece, each piece lined up as soon as
// it is decoded, on the thread that decoded it; then the pieces' breaks and
// codes are joined and the lining up finished. decode(piece, to, result)
// writes the piece's units at to, notes its codes and its UTF-8 verdict in
// result and returns the units written; choose, when given, settles the
// document's spellings from all the codes. Gives the UTF-8 verdict of the whole.
template <typename Decode>
codec::Utf8Result DecodeLined(QByteArrayView bytes, DecodedDocument& doc, Decode&& decode,
                              const std::function<void(std::vector<TextMark>&)>& choose = {})
{
    auto pieces =
        codec::DecodeInPieces<Piece>(bytes, doc.text, [&decode](QByteArrayView bytes, char16_t* to, Piece& piece) {
            const qsizetype units = decode(bytes, to, piece);
            if (piece.utf8 == codec::Utf8Result::Invalid)
                return qsizetype(0);
            return LineUpUnits(to, units, piece.breaks, piece.codes);
        });
    codec::Utf8Result utf8 = codec::Utf8Result::Ascii;
    for (const auto& [at, piece] : pieces) {
        if (piece.utf8 == codec::Utf8Result::Invalid) {
            doc.text.clear();
            return codec::Utf8Result::Invalid;
        }
        if (piece.utf8 == codec::Utf8Result::Valid)
            utf8 = codec::Utf8Result::Valid;
    }
    LineBreaks breaks;
    std::vector<TextMark> codes;
    for (auto& [at, piece] : pieces) {
        for (auto [from, into] : {std::pair{&piece.breaks.crLf, &breaks.crLf}, std::pair{&piece.breaks.lf, &breaks.lf},
                                  std::pair{&piece.breaks.paragraph, &breaks.paragraph}})
            for (qsizetype index : *from)
                into->push_back(at + index);
        for (const TextMark& code : piece.codes)
            codes.push_back({at + code.index, code.value});
    }
    if (choose)
        choose(codes);
    FinishLineUp(doc, std::move(breaks), codes, true);
    return utf8;
}

codec::Utf8Result DecodeStrictUtf8(QByteArrayView bytes, DecodedDocument& doc)
{
    return DecodeLined(bytes, doc, [](QByteArrayView bytes, char16_t* to, Piece& piece) {
        char16_t* const start = to;
        piece.utf8 = codec::DecodeStrictUtf8Piece(bytes, to);
        return to - start;
    });
}

void DecodeCp932(QByteArrayView bytes, DecodedDocument& doc)
{
    const codec::CharTable& table = codec::CharTableOf(TextEncoding::Cp932);
    if (table.pairChar.empty()) {
        codec::DecodeWithIconv(bytes, TextEncoding::Cp932, false, doc.text);
        LineUp(doc, {}, true);
        return;
    }
    DecodeLined(
        bytes, doc,
        [&table](QByteArrayView bytes, char16_t* to, Piece& piece) {
            return codec::DecodeCp932Piece(table, bytes, to, piece.codes);
        },
        [&](std::vector<TextMark>& codes) { doc.spellings = codec::ChooseSpellings(table, codes); });
}

}  // namespace

DecodedDocument DecodeDocument(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodeDocument(bytes, DetectEncoding(bytes));
    // Most files are UTF-8 without a mark: checking and reading them is one
    // pass. The answer is DetectEncoding's, which takes such bytes as UTF-8.
    DecodedDocument doc;
    if (DecodeStrictUtf8(bytes, doc) == codec::Utf8Result::Valid) {
        doc.encoding = TextEncoding::Utf8;
        doc.text.squeeze();
        return doc;
    }
    return DecodeDocument(bytes, DetectEncoding(bytes));
}

DecodedDocument DecodeDocument(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedDocument doc;
    doc.encoding = encoding;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        if (StartsWith(bytes, "\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        codec::DecodeUtf8(bytes, doc.text);
        break;
    case TextEncoding::Utf8:
        // A mark at the start is the file's own.
        if (StartsWith(bytes, "\xEF\xBB\xBF")) {
            doc.encoding = TextEncoding::Utf8Bom;
            bytes = bytes.sliced(3);
        }
        codec::DecodeUtf8(bytes, doc.text);
        break;
    case TextEncoding::Utf16LeBom:
    case TextEncoding::Utf16BeBom: {
        const bool big = encoding == TextEncoding::Utf16BeBom;
        if (StartsWith(bytes, big ? QByteArrayView("\xFE\xFF") : QByteArrayView("\xFF\xFE")))
            bytes = bytes.sliced(2);
        codec::DecodeUtf16(bytes, big, doc.text);
        break;
    }
    case TextEncoding::Cp932:
        DecodeCp932(bytes, doc);
        doc.text.squeeze();
        return doc;
    case TextEncoding::EucJp: codec::DecodeWithIconv(bytes, encoding, false, doc.text); break;
    case TextEncoding::Iso2022Jp: doc.text = DecodeIso2022Jp(bytes); break;
    }
    LineUp(doc, {}, true);
    // Decoding reserved a unit per byte; give back what the text did not use.
    doc.text.squeeze();
    return doc;
}

EncodedDocument EncodeDocument(const DocumentText& document, TextEncoding encoding,
                               const Iso2022JpEscapes* escapes)
{
    const codec::WriteInput in{document.text, document.marks, document.lineEnd, document.finalBreak,
                               document.spellings};
    if (encoding == TextEncoding::Iso2022Jp) {
        codec::MarkCursor marks(in.marks);
        return EncodeIso2022Jp(
            in.text, [&](qsizetype index) { return codec::BreakAt(in, marks.At(index)); },
            codec::BreakAt(in, quint16(in.finalBreak)), escapes ? *escapes : Iso2022JpEscapes());
    }
    switch (encoding) {
    case TextEncoding::Utf8: return codec::EncodeUtf8(in, false);
    case TextEncoding::Utf8Bom: return codec::EncodeUtf8(in, true);
    case TextEncoding::Utf16LeBom: return codec::EncodeUtf16(in, false);
    case TextEncoding::Utf16BeBom: return codec::EncodeUtf16(in, true);
    case TextEncoding::Cp932:
    case TextEncoding::EucJp:
    case TextEncoding::Iso2022Jp: break;
    }
    return codec::EncodeWithIconv(in, encoding);
}

EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding)
{
    DocumentText document;
    document.text = text.toString();
    return EncodeDocument(document, encoding);
}

QString EncodingName(TextEncoding encoding) { return QString::fromUtf16(EncodingRowOf(encoding).label); }
