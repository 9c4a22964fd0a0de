// Read then write, on any bytes: opening a file and saving it unchanged gives
// back its bytes, except that a lone CR is written in the document's line-end
// style and a last line without a break gains one in that style. The only
// save that may fail is one of bytes that cannot be held (a broken UTF-16 unit
// with a byte below 0x80), and it must then name a place in the text.
// ISO-2022-JP may drop escape sequences that change nothing.
#include "document/document_codec.h"
#include "document/iso2022jp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The bytes the rule predicts, worked out on units: bytes, or after the mark
// the 16-bit units of UTF-16 (an odd last byte stays last, after the break).
template <typename Unit>
std::vector<Unit> Predicted(const std::vector<Unit>& file, bool oddByteLast, bool endsInParagraph,
                            bool* lfStyleOut = nullptr)
{
    size_t crLf = 0, lf = 0;
    for (size_t i = 0; i < file.size(); ++i)
        if (file[i] == Unit('\n'))
            ++(i > 0 && file[i - 1] == Unit('\r') ? crLf : lf);
    const bool lfStyle = lf > crLf;
    if (lfStyleOut)
        *lfStyleOut = lfStyle;
    std::vector<Unit> out;
    auto style = [&] {
        if (!lfStyle)
            out.push_back(Unit('\r'));
        out.push_back(Unit('\n'));
    };
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == Unit('\r') && (i + 1 == file.size() || file[i + 1] != Unit('\n')))
            style();
        else
            out.push_back(file[i]);
    }
    if (oddByteLast || (!endsInParagraph && (out.empty() || out.back() != Unit('\n'))))
        style();
    return out;
}

QByteArray PredictedBytes(const QByteArray& file, TextEncoding encoding)
{
    const bool utf16 = encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom;
    if (!utf16) {
        const bool utf8 = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8Bom;
        const bool paragraph = utf8 && file.endsWith("\xE2\x80\xA9");
        const std::vector<char> units = Predicted(std::vector<char>(file.begin(), file.end()), false, paragraph);
        return QByteArray(units.data(), qsizetype(units.size()));
    }
    const bool big = encoding == TextEncoding::Utf16BeBom;
    std::vector<char16_t> units;
    qsizetype i = 2;
    for (; i + 1 < file.size(); i += 2) {
        const char16_t a = uchar(file[i]), b = uchar(file[i + 1]);
        units.push_back(big ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    const bool odd = i < file.size();
    const bool paragraph = !odd && !units.empty() && units.back() == 0x2029;
    QByteArray out = file.left(2);
    bool lfStyle = false;
    for (char16_t u : Predicted(units, odd, paragraph, &lfStyle)) {
        out += big ? char(u >> 8) : char(u & 0xFF);
        out += big ? char(u & 0xFF) : char(u >> 8);
    }
    if (odd) {
        // The final break goes after the odd byte.
        const qsizetype length = lfStyle ? 2 : 4;
        const QByteArray lineBreak = out.right(length);
        out.chop(length);
        out += file.back();
        out += lineBreak;
    }
    return out;
}

[[noreturn]] void Fail(const char* what, const QByteArray& file, const QByteArray& saved)
{
    std::fprintf(stderr, "%s\nfile:  %s\nsaved: %s\n", what, file.toHex(' ').constData(),
                 saved.toHex(' ').constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedDocument doc = DecodeDocument(file);
    if (DetectEncoding(file) != doc.encoding)
        Fail("reading chose another encoding than DetectEncoding", file, QByteArray());
    Iso2022JpEscapes escapes;
    if (doc.encoding == TextEncoding::Iso2022Jp)
        DecodeIso2022Jp(file, &escapes);
    const EncodedDocument saved = EncodeDocument(doc, doc.encoding, &escapes);
    const bool utf16 = doc.encoding == TextEncoding::Utf16LeBom || doc.encoding == TextEncoding::Utf16BeBom;
    if (!saved.Ok()) {
        if (!utf16 || saved.unencodableAt > doc.text.size())
            Fail("the save failed", file, saved.bytes);
        return 0;
    }
    if (saved.bytes != PredictedBytes(file, doc.encoding)) {
        // ISO-2022-JP writes an escape sequence only where a character needs
        // it: escapes that change nothing are not kept, the text is.
        if (doc.encoding != TextEncoding::Iso2022Jp
            || DecodeDocument(saved.bytes, TextEncoding::Iso2022Jp).text != doc.text)
            Fail("the save differs from the file", file, saved.bytes);
    }
    return 0;
}
