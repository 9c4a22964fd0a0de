#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

// Replaces the occurrences of find in text, from left to right, and returns how
// many were replaced. Occurrences never overlap and the inserted replacement is
// never searched again, so replacing a text by a longer one containing it ends.
// count limits the number of replacements when it is a number or a text that
// reads as one (taken as a whole number); absent, non-numeric, 0 or negative
// means no limit. An empty find replaces nothing and returns 0.
// O(length of text): one search pass, then the text is rebuilt in place, each
// character moved at most once.
qsizetype ReplaceText(QString& text, QStringView find, QStringView replacement,
                      const QVariant& count = QVariant());

// Where the occurrences of find in text begin, left to right, as ReplaceText
// finds them (never overlapping); at most limit of them when it is above 0.
std::vector<qsizetype> FindOccurrences(QStringView text, QStringView find, qsizetype limit = 0);

// The reference to a chosen file as it stands in an HTML attribute: every
// backslash becomes "/", then each upper-case drive designator "A:" to "E:"
// becomes "../..". Nothing else about the path is consulted.
QString PathToReference(QString path);
