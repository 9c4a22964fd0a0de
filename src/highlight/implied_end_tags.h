#pragma once

#include <QStringView>
#include <QtGlobal>

// The elements whose end tag HTML lets a page leave out, and the start tags
// that close such an element when they come after it at its own level
// (`<p>a<div>` closes the paragraph, `<li>a<li>` the first item).

// A set of elements with an optional end tag, one bit each.
using ImpliedEndSet = quint32;

// The bit of `name` when its end tag may be left out; 0 for any other element.
ImpliedEndSet OptionalEndTagBit(QStringView name);

// The elements that a start tag `name` closes when one of them is open just
// above it.
ImpliedEndSet ClosedByStartTag(QStringView name);
