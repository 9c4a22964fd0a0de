#pragma once

#include <QMetaType>
#include <QString>

#include <atomic>
#include <vector>

// Checking a page's HTML with HTML Tidy's library. Only diagnoses: the text is
// handed over as UTF-8 and nothing Tidy would produce is ever used.

enum class CheckLevel { Error, Warning, Info };

struct CheckDiagnostic {
    CheckLevel level = CheckLevel::Warning;
    unsigned code = 0;   // Tidy's message code
    QString key;         // Tidy's name of the code, e.g. "MISSING_ENDTAG_BEFORE"
    QString message;     // the Japanese text, or Tidy's own for a code without one
    // Where it points in the checked text: the position in it (UTF-16
    // units), and the line and column counted from 1, the column in
    // characters (a character outside the BMP counts one). A diagnostic of
    // the whole page has line 0 and position 0.
    qsizetype position = 0;
    int line = 0;
    int column = 0;
};

struct CheckReport {
    // Diagnostics kept at most. A page with more stops the check there: the
    // rest of a page that broken is mostly remarks that follow from the first.
    // Each row keeps a place in the text that every keystroke moves, so the
    // limit also bounds the cost of typing (10000 rows measured +1.2 ms a key).
    static constexpr size_t kMaxDiagnostics = 1000;

    std::vector<CheckDiagnostic> diagnostics;  // ordered by position
    bool cancelled = false;                    // stopped before the end, nothing reported
    bool truncated = false;                    // stopped at kMaxDiagnostics
    bool failed = false;                       // the checker could not run at all
};
Q_DECLARE_METATYPE(CheckReport)

// Checks a page's text. A line ends at CR LF, a lone CR, LF or U+2029, so
// both the document text (breaks written out as their characters) and the
// text area's raw text (each break one U+2029) can be checked, and the
// positions come back in the terms of the text given. Safe to run on any
// thread; one check at a time per thread. Setting cancel makes a running
// check stop soon and report cancelled.
CheckReport CheckHtml(const QString& text, const std::atomic<bool>* cancel = nullptr);

// The same text as Tidy reads it, in UTF-8: a lone surrogate (a byte the
// document's encoding could not decode) and the control characters Tidy
// drops without counting (C0 controls other than tab, LF and CR) become
// U+FFFD, so that Tidy counts exactly one column per character, and every
// line break (CR LF, a lone CR, LF, U+2029) becomes one LF. lineStarts
// receives the position where each line begins.
QByteArray TextForChecker(const QString& text, std::vector<qsizetype>& lineStarts);
