#include "document/iso2022jp.h"

#include "document/codec_internal.h"
#include "document/text_model.h"

#include <iconv.h>

#include <vector>

namespace {

constexpr char kEsc = '\x1b';
// An unreadable byte b becomes the lone surrogate U+DC00 + b, which no decoded character can
// equal, so the writer can tell it from text: 0x83 is held as U+DC83.
constexpr char16_t kHolderBase = 0xDC00;

enum class Mode { Ascii, Roman, Kanji, Kana };

// JIS X 0208 by row and cell (0x21-0x7E each), read through EUC-JP, whose
// two-byte codes are the same with the high bits set.
struct JisTable {
    // Indexed by row * 94 + cell, both counted from 0; 0 marks a code without a character. Code
    // 0x2422 is row 3, cell 1, so index 283 holds U+3042.
    std::vector<char16_t> charOf = std::vector<char16_t>(94 * 94, 0);
    std::vector<quint16> codeOf = std::vector<quint16>(0x10000, 0);  // 0 = none
};

const JisTable& BuiltJisTable()
{
    static const JisTable table = [] {
        JisTable t;
        iconv_t decoder = iconv_open("UTF-16LE", "EUC-JP");
        iconv_t encoder = iconv_open("EUC-JP", "UTF-16LE");
        if (decoder == iconv_t(-1) || encoder == iconv_t(-1))
            return t;
        for (int row = 0; row < 94; ++row) {
            for (int cell = 0; cell < 94; ++cell) {
                char code[2] = {char(0xA1 + row), char(0xA1 + cell)};
                char* in = code;
                size_t inLeft = 2;
                char16_t unit[2];
                char* out = reinterpret_cast<char*>(unit);
                size_t outLeft = sizeof unit;
                iconv(decoder, nullptr, nullptr, nullptr, nullptr);
                if (iconv(decoder, &in, &inLeft, &out, &outLeft) == size_t(-1) || outLeft != 2)
                    continue;
                const char16_t c = unit[0];
                // Only the code that writing would choose counts as the character's.
                char back[4];
                char* from = reinterpret_cast<char*>(unit);
                size_t fromLeft = 2;
                char* to = back;
                size_t toLeft = sizeof back;
                iconv(encoder, nullptr, nullptr, nullptr, nullptr);
                if (iconv(encoder, &from, &fromLeft, &to, &toLeft) == size_t(-1)
                    || to - back != 2 || back[0] != code[0] || back[1] != code[1])
                    continue;
                t.charOf[size_t(row * 94 + cell)] = c;
                t.codeOf[c] = quint16((0x21 + row) << 8 | (0x21 + cell));
            }
        }
        iconv_close(decoder);
        iconv_close(encoder);
        // The JIS forms an input method types are written as their codes,
        // though those codes read as other characters.
        for (int c = 0; c < 0x10000; ++c)
            if (const quint16 code = codec::JisFormCode(char16_t(c)); code && !t.codeOf[size_t(c)])
                t.codeOf[size_t(c)] = code;
        return t;
    }();
    return table;
}

bool IsGraphic(uchar b) { return b >= 0x21 && b <= 0x7E; }

// Decodes into out (when given); returns whether every byte decoded.
bool Decode(QByteArrayView bytes, QString* out, Iso2022JpEscapes* escapes)
{
    const JisTable& jis = BuiltJisTable();
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    if (out) {
        out->clear();
        out->reserve(n);
    }
    auto put = [&](char16_t c) {
        if (out)
            out->append(QChar(c));
    };
    bool clean = true;
    auto hold = [&](uchar b) {
        clean = false;
        put(char16_t(kHolderBase + b));
    };
    bool kanjiSeen = false, returnSeen = false;
    Iso2022JpEscapes found;
    Mode mode = Mode::Ascii;
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b == uchar(kEsc)) {
            const QByteArrayView next = bytes.sliced(i + 1).first(std::min<qsizetype>(2, n - i - 1));
            Mode to = mode;
            bool known = true;
            if (next == "$B" || next == "$@") {
                to = Mode::Kanji;
                if (!kanjiSeen) {
                    kanjiSeen = true;
                    found.kanji1978 = next == "$@";
                }
            } else if (next == "(B" || next == "(J") {
                to = next == "(B" ? Mode::Ascii : Mode::Roman;
                if (!returnSeen && (mode == Mode::Kanji || mode == Mode::Kana)) {
                    returnSeen = true;
                    found.romanReturn = to == Mode::Roman;
                }
            } else if (next == "(I") {
                to = Mode::Kana;
            } else {
                known = false;
            }
            if (known) {
                mode = to;
                i += 3;
            } else {
                hold(b);
                ++i;
            }
            continue;
        }
        if (b >= 0x80) {
            hold(b);
            ++i;
            continue;
        }
        if (!IsGraphic(b)) {
            put(b);  // controls and space read alike in every mode
            ++i;
            continue;
        }
        switch (mode) {
        case Mode::Ascii:
            put(b);
            ++i;
            break;
        case Mode::Roman:
            put(b == 0x5C ? u'\u00A5' : b == 0x7E ? u'\u203E' : char16_t(b));
            ++i;
            break;
        case Mode::Kana:
            if (b <= 0x5F)
                put(char16_t(0xFF61 + (b - 0x21)));
            else
                hold(b);
            ++i;
            break;
        case Mode::Kanji:
            if (i + 1 < n && IsGraphic(p[i + 1])) {
                if (const char16_t c = jis.charOf[size_t((b - 0x21) * 94 + (p[i + 1] - 0x21))]) {
                    put(c);
                    i += 2;
                    break;
                }
            }
            hold(b);
            ++i;
            break;
        }
    }
    if (escapes)
        *escapes = found;
    return clean;
}

}  // namespace

bool DecodesAsIso2022Jp(QByteArrayView bytes) { return Decode(bytes, nullptr, nullptr); }

QString DecodeIso2022Jp(QByteArrayView bytes, Iso2022JpEscapes* escapes)
{
    QString text;
    Decode(bytes, &text, escapes);
    return text;
}

EncodedDocument EncodeIso2022Jp(QStringView text, const std::function<QStringView(qsizetype)>& breakAt,
                                QStringView finalBreak, const Iso2022JpEscapes& escapes)
{
    const JisTable& jis = BuiltJisTable();
    EncodedDocument result;
    QByteArray& out = result.bytes;
    out.reserve(text.size() + text.size() / 2 + 16);
    Mode mode = Mode::Ascii;
    auto switchTo = [&](Mode to) {
        if (mode == to)
            return;
        mode = to;
        switch (to) {
        case Mode::Ascii: out += "\x1b(B"; break;
        case Mode::Roman: out += "\x1b(J"; break;
        case Mode::Kana: out += "\x1b(I"; break;
        case Mode::Kanji: out += escapes.kanji1978 ? "\x1b$@" : "\x1b$B"; break;
        }
    };
    // Writes one character; false when none of the sets holds it.
    auto put = [&](char16_t c) {
        if (c >= 0xDC00 && c <= 0xDCFF) {
            out += char(c - kHolderBase);  // a held byte, written where it stood
            return true;
        }
        if (c < 0x80) {
            if (c == 0x1B)
                return false;
            const bool romanSame = c != 0x5C && c != 0x7E;
            // A file that returns to ASCII after the yen sign does so at the
            // latest where the line ends.
            const bool lineEnd = c == u'\r' || c == u'\n';
            if (mode == Mode::Ascii || (mode == Mode::Roman && romanSame && !(lineEnd && !escapes.romanReturn))) {
                out += char(c);
                return true;
            }
            switchTo(escapes.romanReturn && romanSame ? Mode::Roman : Mode::Ascii);
            out += char(c);
        } else if (c == 0x00A5 || c == 0x203E) {
            switchTo(Mode::Roman);
            out += c == 0x00A5 ? '\x5C' : '\x7E';
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            switchTo(Mode::Kana);
            out += char(0x21 + (c - 0xFF61));
        } else if (const quint16 code = jis.codeOf[c]) {
            switchTo(Mode::Kanji);
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else {
            return false;
        }
        return true;
    };
    auto failAt = [&](qsizetype index) {
        result = EncodedDocument();
        result.unencodableAt = index;
        return result;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == kLineBreak && breakAt) {
            for (QChar b : breakAt(i))
                if (!put(b.unicode()))
                    return failAt(i);
        } else if (!put(c)) {
            return failAt(i);
        }
    }
    for (QChar b : finalBreak)
        if (!put(b.unicode()))
            return failAt(text.size());
    if (mode == Mode::Kanji || mode == Mode::Kana)
        switchTo(escapes.romanReturn ? Mode::Roman : Mode::Ascii);
    return result;
}
