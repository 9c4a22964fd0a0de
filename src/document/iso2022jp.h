#pragma once

#include "document/document_codec.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

// ISO-2022-JP as Japanese mail and old pages write it: ASCII (ESC ( B), JIS X
// 0201 Roman (ESC ( J, where 0x5C is the yen sign and 0x7E the overline),
// JIS X 0208 (ESC $ B, or ESC $ @ for its 1978 edition) and JIS X 0201
// katakana (ESC ( I). The escape sequences a file chose are noted, so that
// saving it unchanged spells them alike. Writing switches sets only where a
// character needs it, and returns to one-byte text before every line end.

struct Iso2022JpEscapes {
    bool kanji1978 = false;    // ESC $ @ rather than ESC $ B
    bool romanReturn = false;  // ESC ( J rather than ESC ( B after kanji or katakana
    bool operator==(const Iso2022JpEscapes&) const = default;
};

// Whether every byte decodes: no byte above 0x7F, no unknown escape sequence,
// no code outside JIS X 0208 or the katakana.
bool DecodesAsIso2022Jp(QByteArrayView bytes);
// Decodes the bytes; a byte that does not decode is held as U+DC00 + byte.
// Line ends are left as they are. The file's escape choices go to escapes.
QString DecodeIso2022Jp(QByteArrayView bytes, Iso2022JpEscapes* escapes = nullptr);
// Writes the text and then finalBreak. Every held byte is written back as
// itself without changing the mode, so a file read and saved unchanged gives
// its bytes back; a character none of the sets holds (or a lone ESC, which
// could read back as an escape sequence) fails the whole encoding.
// Each kLineBreak of the text is written as the characters breakAt gives for
// its index.
EncodedDocument EncodeIso2022Jp(QStringView text, const std::function<QStringView(qsizetype)>& breakAt,
                                QStringView finalBreak, const Iso2022JpEscapes& escapes = {});
