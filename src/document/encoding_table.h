#pragma once

#include "document/document_codec.h"

#include <array>
#include <cstddef>

// What the program knows of each encoding by name, one row per encoding in
// the order of TextEncoding: the menus list them in this order and the
// journal stores an encoding as its index here.
struct EncodingRow {
    TextEncoding encoding;
    const char16_t* label;        // the status bar's and the settings' name (EncodingName)
    const char16_t* charsetName;  // the name a page's declaration gives it (CharsetNameOf)
    const char* iconvName;        // glibc iconv's name; nullptr for the Unicode forms, which the codec writes itself
};

inline constexpr std::array kEncodingTable{
    EncodingRow{TextEncoding::Cp932, u"Shift_JIS", u"Shift_JIS", "CP932"},
    EncodingRow{TextEncoding::EucJp, u"EUC-JP", u"EUC-JP", "EUC-JP"},
    EncodingRow{TextEncoding::Iso2022Jp, u"ISO-2022-JP", u"ISO-2022-JP", "ISO-2022-JP"},
    EncodingRow{TextEncoding::Utf8, u"UTF-8", u"UTF-8", nullptr},
    EncodingRow{TextEncoding::Utf8Bom, u"UTF-8 (BOM付き)", u"UTF-8", nullptr},
    // The mark gives the byte order; declarations name the encoding only.
    EncodingRow{TextEncoding::Utf16LeBom, u"UTF-16LE (BOM付き)", u"UTF-16", nullptr},
    EncodingRow{TextEncoding::Utf16BeBom, u"UTF-16BE (BOM付き)", u"UTF-16", nullptr},
};

constexpr bool RowsInEncodingOrder()
{
    for (size_t k = 0; k < kEncodingTable.size(); ++k)
        if (kEncodingTable[k].encoding != TextEncoding(k))
            return false;
    return true;
}
static_assert(RowsInEncodingOrder(), "kEncodingTable has one row per TextEncoding, in its order");

constexpr const EncodingRow& EncodingRowOf(TextEncoding encoding) { return kEncodingTable[size_t(encoding)]; }
