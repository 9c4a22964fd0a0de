#pragma once

#include "editor/editor.h"

// The time element of today's HTML; the elements that ask nothing (header,
// nav, …) are fixed tags (fixed_tags.h).
//
// Hides the palette, asks for the date and time the element stands for and
// wraps the selection (the text shown) in a time element with that
// `datetime`; the answer goes into `InputText`. An empty answer or Cancel
// inserts nothing. The palette comes back on every path.
void WrapTime(Editor& editor);
