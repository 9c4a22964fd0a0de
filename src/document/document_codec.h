#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

// Turns the bytes of a file into the document text and back.
//
// The text in memory breaks its lines with CR LF and has no break after the
// last line. Reading ends a line at CR LF or at a lone CR (a lone LF stays in
// its line as an LF character) and drops the final break; writing appends one
// CR LF to the text.
//
// A byte that does not decode is kept in the text as the lone surrogate
// U+DC80 + (byte - 0x80) and is written back as that byte in every encoding,
// so that opening a file and saving it unchanged gives back its bytes.

enum class TextEncoding { Cp932, EucJp, Iso2022Jp, Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

// The line-end style a document writes its breaks in.
enum class LineEnd { CrLf, Lf };

struct DecodedDocument {
    QString text;           // reading rule applied: CR LF breaks, no final break
    TextEncoding encoding;  // the encoding the bytes were read in
};

struct EncodedDocument {
    QByteArray bytes;                 // text + CR LF in the encoding (empty when failed)
    qsizetype unencodableAt = -1;     // UTF-16 index of the first character the encoding cannot hold
    bool ok() const { return unencodableAt < 0; }
};

// CP932 has more than one code for some characters (NEC row 13 and the IBM
// rows 0xFA-0xFC, and the NEC-selected copies of the IBM rows in 0xED/0xEE).
// They all read as the same character; writing uses the usual Windows code.
// A Cp932Spellings remembers the other codes a file used, character by
// character, so that saving can write them back as they were.
struct Cp932Spellings {
    QHash<char16_t, quint16> codes;  // character -> its two bytes, lead byte high
    bool isEmpty() const { return codes.isEmpty(); }
};

// Reads a file in the encoding DecideEncoding chooses (encoding_detection.h).
DecodedDocument DecodeDocument(QByteArrayView bytes);
// Reads a file in the given encoding; bytes that do not decode are held. A
// byte-order mark of that encoding at the start is the file's own (UTF-8
// asked for a file with a mark gives UTF-8 with its mark).
DecodedDocument DecodeDocumentAs(QByteArrayView bytes, TextEncoding encoding);
// Writes the text and one CR LF in the encoding, or reports the first
// character that the encoding cannot hold (or would read back as another
// character, as CP932 does with U+301C WAVE DASH). Lone surrogates other
// than the byte holders are never written.
EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding);
QString EncodingName(TextEncoding encoding);   // short user-facing name, e.g. "Shift_JIS", "EUC-JP", "UTF-8", "UTF-8 (BOM付き)"

// The non-standard duplicate codes in CP932 bytes. For a character that the
// file writes in several ways, the first way it appears in wins.
Cp932Spellings FindCp932Spellings(QByteArrayView bytes);
// As EncodeDocument; with Cp932 a character found in spellings is written
// with the code recorded there.
EncodedDocument EncodeDocument(QStringView text, TextEncoding encoding,
                               const Cp932Spellings& spellings);
