#pragma once

#include <QString>

// Every value the editor keeps between runs, by section and key of the
// settings store.
struct SettingKey {
    const char* section;
    const char* key;
    QString Section() const { return QString::fromLatin1(section); }
    QString Key() const { return QString::fromLatin1(key); }
};

namespace settings {
inline constexpr SettingKey StartupFile{"user", "ofile"};
inline constexpr SettingKey BackColor{"back", "BackColor"};
inline constexpr SettingKey FontName{"font", "FontName"};
inline constexpr SettingKey FontSize{"font", "FontSize"};
inline constexpr SettingKey FontBold{"font", "FontBold"};
inline constexpr SettingKey FontItalic{"font", "FontItalic"};
inline constexpr SettingKey ForeColor{"font", "ForeColor"};
inline constexpr SettingKey StatusBar{"view", "StatusBar"};     // "1" shown, "0" hidden
inline constexpr SettingKey NewEncoding{"new", "Encoding"};     // an encoding's label, e.g. "Shift_JIS"
inline constexpr SettingKey NewLineEnd{"new", "LineEnd"};       // "CRLF" or "LF"
inline constexpr SettingKey NewTemplate{"new", "Template"};     // "classic" or "html5"
// What the text area shows and how it helps typing: "1" on, "0" off.
inline constexpr SettingKey Highlight{"view", "Highlight"};
inline constexpr SettingKey LineNumbers{"view", "LineNumbers"};
inline constexpr SettingKey CloseTags{"edit", "CloseTags"};
inline constexpr SettingKey CaretInside{"edit", "CaretInside"};
// The case commands write tags in: "auto" (the page's), "upper" or "lower".
inline constexpr SettingKey TagCase{"edit", "TagCase"};
// The check results panel is open; every save runs the check.
inline constexpr SettingKey CheckPanel{"view", "CheckPanel"};
inline constexpr SettingKey CheckOnSave{"edit", "CheckOnSave"};
// The live preview pane is open: "1" open, "0" closed.
inline constexpr SettingKey Preview{"view", "Preview"};
// The recent files, newest first: the key followed by the place, File1 … File10.
inline constexpr SettingKey RecentFile{"recent", "File"};
inline constexpr SettingKey WindowGeometry{"window", "Geometry"};  // the main window's place, base64
// A search that reaches the end of the document goes on from the other end: "1" on, "0" off.
inline constexpr SettingKey FindWrap{"find", "Wrap"};
}  // namespace settings
