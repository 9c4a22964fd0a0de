/*
 * Chooses the light or dark colour table from the background's lightness; the highlighter passes
 * it to the text area, which indexes it by class when painting.
 */
#include "highlight/color_scheme.h"

ColorScheme ColorScheme::For(const QColor& background)
{
    ColorScheme scheme;
    // HSL lightness, the mean of the largest and smallest channels: 0x7F7F7F (0.498) is dark,
    // 0x808080 (0.502) light.
    scheme.dark = background.lightnessF() < 0.5;
    // A class not set here would keep an invalid QColor.
    auto set = [&](HtmlClass cls, QRgb light, QRgb dark) {
        scheme.colors[size_t(cls)] = QColor::fromRgb(scheme.dark ? dark : light);
    };
    set(HtmlClass::Plain, 0x000000, 0xFFFFFF);  // not used: plain text keeps ForeColor
    set(HtmlClass::TagName, 0x1A33B8, 0x82AAFF);
    set(HtmlClass::AttributeName, 0x9C3D00, 0xF2A65A);
    set(HtmlClass::AttributeValue, 0x1B7A1B, 0x9CD67E);
    set(HtmlClass::Comment, 0x767676, 0x9A9A9A);
    set(HtmlClass::CharReference, 0xA6247A, 0xF08DD1);
    set(HtmlClass::Doctype, 0x6C3FA8, 0xC8A2F5);
    set(HtmlClass::ScriptComment, 0x767676, 0x9A9A9A);
    set(HtmlClass::ScriptString, 0xB3261E, 0xFF8F85);
    return scheme;
}
