#pragma once

#include "document/document_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Which encoding a file's bytes are read in, and the charset a page declares.
//
// The order of reading:
//  1. A byte-order mark: UTF-8, UTF-16 LE or UTF-16 BE.
//  2. Valid UTF-8 that is not pure ASCII: UTF-8.
//  3. The charset the page declares near its start (see FindDeclaredCharset),
//     when the bytes decode in it without error. A declaration the bytes
//     contradict is ignored: the bytes win.
//  4. 7-bit bytes holding ISO-2022-JP's escape sequences (ESC $ B, ESC $ @,
//     ESC ( J, ESC ( I): ISO-2022-JP.
//  5. EUC-JP when the detector names it, or when the bytes are valid EUC-JP
//     and not valid CP932.
//  6. Bytes valid both ways that the detector does not name: the reading with
//     fewer characters a Japanese page rarely holds (the user-defined area,
//     the NEC and IBM extension rows, half-width katakana); CP932 on a tie.
//  7. Everything else, pure ASCII and empty files too: CP932.

// A charset declaration found in a page.
struct DeclaredCharset {
    QString name;             // as written, e.g. "shift_jis"; empty when none was found
    qsizetype position = -1;  // index of the name in the text (or byte offset)
    std::optional<TextEncoding> encoding;  // what the name stands for, when one of ours
    bool Found() const { return position >= 0; }
};

// The charset declared within the first 1024 characters, read as a browser's
// prescan reads a page: `<meta charset="...">`, `<meta http-equiv="Content-Type"
// content="...; charset=...">`, or an XML declaration's encoding="..." at the
// very start. Comments and other tags are skipped; the first declaration wins.
DeclaredCharset FindDeclaredCharset(QStringView text);
// The same over a file's bytes; the position is a byte offset.
DeclaredCharset FindDeclaredCharset(QByteArrayView bytes);

// The encoding a charset name stands for, matched without regard to case and
// with the usual aliases (sjis, x-sjis, windows-31j, cp932 are Shift_JIS).
// "utf-16" and friends give the UTF-16 encodings; std::nullopt for the rest.
std::optional<TextEncoding> EncodingOfCharsetName(QStringView name);
// Whether a declared name describes the bytes written in encoding: UTF-8 for
// both UTF-8 forms, "utf-16" for both UTF-16 forms.
bool CharsetNameMatches(QStringView name, TextEncoding encoding);
// The name a declaration should carry for encoding, e.g. "Shift_JIS", "UTF-8",
// "UTF-16" for both UTF-16 forms.
QString CharsetNameOf(TextEncoding encoding);

// The encoding to read the bytes in, by the order above.
TextEncoding DecideEncoding(QByteArrayView bytes);
// Whether every byte decodes in the encoding (a byte-order mark of that
// encoding is allowed at the start).
bool DecodesCleanly(QByteArrayView bytes, TextEncoding encoding);
