#pragma once

#include "document/document_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// What a search across files looks for: a text (with or without regard to
// case, compared as the find dialog compares, FindDownward) or a regular
// expression searched as the find dialog searches it: compiled by
// FindPattern over the text with each break as "\n", so ^ and $ stand at
// each line's ends and \n matches a break. Safe to use from several threads
// at once once made.
class SiteMatcher {
public:
    struct Options {
        QString text;
        bool regex = false;
        bool matchCase = false;
    };
    struct Match {
        qsizetype start;  // in the text searched
        qsizetype length;
    };

    // A matcher, or std::nullopt with why (in Japanese) in error when the
    // text is empty or the pattern is not a valid regular expression.
    static std::optional<SiteMatcher> Make(const Options& options, QString* error);

    bool Regex() const { return regex_; }
    // The same matcher with a pattern of its own, for another thread.
    SiteMatcher Copy() const;
    // Every hit in a text, in order: for a text, lines joined by kLineBreak
    // or "\n" (no hit spans a break); for a regular expression, by "\n".
    // An empty match of a pattern is no hit. The first `keep` hits go into
    // out; all are counted, and the count is returned.
    qsizetype FindAll(QStringView text, qsizetype keep, std::vector<Match>& out) const;

    // False only when bytes, read in encoding, surely hold no hit: a plain
    // text is first looked for in the bytes themselves, spelled as the
    // encoding spells it (all of it, or its longest part that has one
    // spelling in every case form), which is much quicker than decoding.
    // True whenever that cannot be decided from the bytes.
    bool MayMatch(QByteArrayView bytes, TextEncoding encoding) const;

private:
    SiteMatcher() = default;
    void PrepareRawNeedles();

    // A part of the text as bytes of one encoding; with fold, ASCII letters
    // of the bytes match either case.
    struct RawNeedle {
        bool usable = false;
        QByteArray bytes;
        bool fold = false;
    };

    QString text_;
    bool regex_ = false;
    Qt::CaseSensitivity cs_ = Qt::CaseInsensitive;
    QRegularExpression pattern_;
    RawNeedle raw_[7];  // by TextEncoding
};
