/*
 * Converts between QColor and the store's integer form, the text functions going through the
 * numeric ones. System colours are looked up in the palette passed in, so one that is read and
 * written back becomes a plain RGB value.
 */
#include "editor/color_value.h"

namespace {

constexpr qint64 kSystemColorBit = 0x80000000LL;

std::optional<QColor> SystemColor(int index, const QPalette& system)
{
    switch (index) {
    case 5: return system.color(QPalette::Base);            // window background
    case 8: return system.color(QPalette::Text);            // window text
    case 13: return system.color(QPalette::Highlight);
    case 14: return system.color(QPalette::HighlightedText);
    case 15: return system.color(QPalette::Button);         // button face
    case 18: return system.color(QPalette::ButtonText);
    default: return std::nullopt;
    }
}

}  // namespace

qint32 ToColorValue(const QColor& color)
{
    // Alpha is dropped: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    const QRgb rgb = color.rgb();
    return qint32(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

QString ToColorValueText(const QColor& color) { return QString::number(ToColorValue(color)); }

std::optional<QColor> FromColorValue(qint64 value, const QPalette& system)
{
    // For example, -2147483643 becomes 0x80000005, which is index 5, the palette's Base.
    if (value < 0)
        value += 0x100000000LL;  // the signed form of a system colour
    if (value >= 0 && value <= 0xFFFFFF)
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    if ((value & ~0xFFLL) == kSystemColorBit)
        return SystemColor(int(value & 0xFF), system);
    return std::nullopt;
}

std::optional<QColor> FromColorValueText(const QString& text, const QPalette& system)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // Both signed and unsigned 32-bit forms pass. Without the lower bound, -4294967291 would wrap
    // to 5 and count as a dark red.
    if (!ok || value < -0x80000000LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return FromColorValue(value, system);
}
