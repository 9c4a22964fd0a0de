#pragma once

#include "document/text_model.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Turns the bytes of a file into the document text and back.
//
// Reading makes every line break of the file (CR LF, LF or a lone CR) one
// kLineBreak and drops the break after the last line. The line-end style is
// LF when the file has more lone LFs than CR LFs, else CR LF; the breaks of
// the other style, a literal U+2029 and CP932 codes that are not their
// character's usual one are noted as marks where they stand, so that writing
// gives back the file's bytes. A lone CR is written in the style, and a last
// line without a break gains one in the style.
//
// A byte that does not decode is kept in the text as the lone surrogate
// U+DC80 + (byte - 0x80) and is written back as that byte in every encoding.

struct Iso2022JpEscapes;

enum class TextEncoding { Cp932, EucJp, Iso2022Jp, Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

struct DecodedDocument : DocumentText {
    TextEncoding encoding = TextEncoding::Cp932;  // the encoding the bytes were read in
};

struct EncodedDocument {
    QByteArray bytes;                 // the text and its breaks in the encoding (empty when failed)
    qsizetype unencodableAt = -1;     // index in the text of the first character the encoding cannot hold
    bool Ok() const { return unencodableAt < 0; }
};

// The encoding a file is read in, by the order of reading described in
// encoding_detection.h (DecideEncoding).
TextEncoding DetectEncoding(QByteArrayView bytes);
// Reads a file in the encoding DetectEncoding chooses.
DecodedDocument DecodeDocument(QByteArrayView bytes);
// Reads a file in the given encoding (a byte-order mark of that encoding is
// skipped; UTF-8 asked for a file with the UTF-8 mark gives UTF-8 with its mark).
DecodedDocument DecodeDocument(QByteArrayView bytes, TextEncoding encoding);

// Writes the document in the encoding, or reports the first character that
// the encoding cannot hold (or would read back as another character). The
// JIS forms that a Linux input method types (U+301C 〜, U+2016 ‖, U+2212 −,
// U+00A2 ¢, U+00A3 £, U+00AC ¬, U+2014 —) are the exception: the Japanese
// encodings write them as their JIS X 0208 codes, which read back as the
// encoding's own form of the character. Lone surrogates other than the byte
// holders are never written.
// ISO-2022-JP spells its escape sequences as escapes says (iso2022jp.h).
EncodedDocument EncodeDocument(const DocumentText& document, TextEncoding encoding,
                               const Iso2022JpEscapes* escapes = nullptr);
// Writes plain text (any CR and LF in it as themselves, each kLineBreak as
// CR LF) and a final CR LF.
EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding);

// The short name the user sees, e.g. "Shift_JIS", "UTF-8 (BOM付き)" (kEncodingTable, encoding_table.h).
QString EncodingName(TextEncoding encoding);
