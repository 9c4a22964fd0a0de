#pragma once

#include <QString>
#include <QStringList>

// The Japanese text of one of HTML Tidy's message codes, with the message's
// arguments (element and attribute names, values) put in for %1, %2, ...
// Empty for a code without a Japanese text, or when an argument it names is
// missing or empty; the caller then shows Tidy's own.
QString CheckMessageText(unsigned code, const QStringList& arguments);
