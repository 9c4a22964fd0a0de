#pragma once

#include <QMetaType>
#include <QString>

#include <atomic>
#include <cstddef>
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

// Why a running check is told to stop: the check looks at this as it reads
// the page and stops soon after it changes from None.
enum class CheckStop : int { None, Cancel, TimeUp };

// Why a check stopped short of its end (and so reported nothing).
enum class CheckStopped {
    No,
    Cancelled,  // told to stop by CheckStop::Cancel
    TimeUp,     // told to stop by CheckStop::TimeUp
    TooLarge,   // the page, a tag or Tidy's tree of it exceeds CheckLimits
    TooDeep,    // elements nested deeper than the stack allows
};

// What one check may hold. Tidy builds a tree of the whole page, lexes a tag's
// attributes and checks them for repeats pair by pair (the cost grows with the
// square of their number), and recurses once per level of nesting. The
// defaults come from measurements on pages of 40 to 55 MB.
struct CheckLimits {
    // Characters (UTF-16 units) of the largest page checked at all.
    qsizetype characters = qsizetype(64) << 20;
    // Bytes Tidy may hold at once (its tree and its copy of the text): an
    // ordinary page of 46 MB in 400,000 lines takes 263 MB, 55 MB of dense
    // markup on one line 664 MB.
    size_t memory = size_t(384) << 20;
    // Attributes in one tag: 20,000 take Tidy 0.8 s, 200,000 about 100 s.
    qsizetype attributesInATag = 20000;
    // Bytes of stack Tidy's parse may use below the check's own frame. Its
    // passes after the parse recurse over the same tree and took up to 1.5
    // times as much, so the thread needs some twice this. 1 MB holds 13,000
    // nested <div> or 5,000 nested tables, and suits a thread of 8 MB.
    size_t stack = size_t(1) << 20;
};

struct CheckReport {
    // Diagnostics kept at most. A page with more stops the check there: the
    // rest of a page that broken is mostly remarks that follow from the first.
    // Each row keeps a place in the text that every keystroke moves, so the
    // limit also bounds the cost of typing (10000 rows measured +1.2 ms a key).
    static constexpr size_t kMaxDiagnostics = 1000;

    std::vector<CheckDiagnostic> diagnostics;  // ordered by position, stably
    CheckStopped stopped = CheckStopped::No;   // stopped before the end, nothing reported
    bool truncated = false;                    // stopped at kMaxDiagnostics
    bool failed = false;                       // the checker could not run at all
};
Q_DECLARE_METATYPE(CheckReport)

// Checks a page's text. A line ends at CR LF, a lone CR, LF or U+2029, so
// both the document text (breaks written out as their characters) and the
// text area's raw text (each break one U+2029) can be checked, and the
// positions come back in the terms of the text given. Safe to run on any
// thread; one check at a time per thread. When stop changes from None, or
// a limit is reached, the check stops soon and says why in stopped. The same
// remark at the same place is reported once.
CheckReport CheckHtml(const QString& text, const std::atomic<CheckStop>* stop = nullptr,
                      const CheckLimits& limits = {});

// The same text as Tidy reads it, in UTF-8: a lone surrogate (a byte the
// document's encoding could not decode) and the control characters Tidy
// drops without counting (C0 controls other than tab, LF and CR) become
// U+FFFD, so that Tidy counts exactly one column per character, and every
// line break (CR LF, a lone CR, LF, U+2029) becomes one LF. lineStarts
// receives the position where each line begins.
QByteArray TextForChecker(const QString& text, std::vector<qsizetype>& lineStarts);
