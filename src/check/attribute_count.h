#pragma once

#include <QByteArrayView>

// The largest number of attributes in one tag of a page (UTF-8), counted as
// Tidy lexes them closely enough to bound its cost: the contents of
// comments, script and style elements hold no tags.
qsizetype MostAttributesInATag(QByteArrayView utf8);
