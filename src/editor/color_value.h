#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

// Colours in the settings store are integer colour values as signed decimal
// text: red in the low byte, then green, then blue. Negative values name a
// system colour (the high bit set, the colour's index in the low byte).
qint32 ToColorValue(const QColor& color);
QString ToColorValueText(const QColor& color);
// The colour of a value, std::nullopt when the value is no colour.
std::optional<QColor> FromColorValue(qint64 value, const QPalette& system);
std::optional<QColor> FromColorValueText(const QString& text, const QPalette& system);
