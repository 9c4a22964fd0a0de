#pragma once

#include <QStringView>

// What the current HTML standard holds that HTML Tidy 5.6 does not know, kept
// as tables: its elements, the attributes of each, the values of the
// enumerated attributes Tidy checks, and the elements it made obsolete.
// Names are compared without regard to ASCII case, as HTML reads them.

// An element of the current standard (not counting custom elements).
bool IsHtml5Element(QStringView name);

// An element the current standard lists as obsolete (font, center, ...).
bool IsObsoleteHtml5Element(QStringView name);

// A valid custom element name: a lower-case ASCII letter first, a hyphen
// somewhere, none of the names reserved by SVG and MathML.
bool IsCustomElementName(QStringView name);

// An attribute the standard allows on the element: a global one (with the
// event handlers, aria-* of WAI-ARIA and any data-*), or one of its own.
bool IsHtml5Attribute(QStringView element, QStringView attribute);

// A value the standard allows for one of the enumerated attributes whose
// values Tidy checks (form method, input and button type).
bool IsHtml5AttributeValue(QStringView element, QStringView attribute, QStringView value);

// The elements Tidy does not know that it is told about, as its
// new-blocklevel-tags and new-inline-tags options take them.
const char* Html5BlockElementsForTidy();
const char* Html5InlineElementsForTidy();
