/*
 * Finds a text or a pattern in decoded text, and for a plain text can rule out a file from its
 * undecoded bytes. Make checks the options, then either compiles the pattern or has
 * PrepareRawNeedles work out, per encoding, a byte string to expect in a file with a hit. MayMatch
 * looks for that string, and FindAll goes through the decoded text and collects the hits. Where a
 * spelling is in doubt the byte string is shortened or given up, so that doubt costs a decoding
 * and not a hit.
 */
#include "search/site_matcher.h"

#include "document/text_model.h"
#include "search/find.h"
#include "search/find_pattern.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Must equal the length of raw_: PrepareRawNeedles casts each index below it to a TextEncoding,
// and MayMatch indexes raw_ by encoding.
constexpr int kEncodings = 7;

// How a character is spelled in an encoding's bytes: every spelling a file
// can hold it as, and whether it is a part of something larger there.
struct Spellings {
    // A character missing here has no code of its own; an empty table means the encoding could not
    // be worked out.
    QHash<char32_t, QList<QByteArray>> of;
    QSet<char32_t> inSequences;  // code points some code decodes to together with others
};

// 128 lone low surrogates, as many as there are bytes from 0x80 to 0xFF. LegacySpellings drops a
// code that decodes to one.
bool IsHeldByte(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The code points of s, a surrogate pair read as one.
QList<char32_t> CodePoints(QStringView s)
{
    QList<char32_t> points;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            points.append(QChar::surrogateToUcs4(s[i], s[i + 1]));
            ++i;
        } else {
            // A surrogate without its partner is kept as it stands, so that IsHeldByte and
            // PrepareRawNeedles can still recognise it.
            points.append(s[i].unicode());
        }
    }
    return points;
}

// Every code of a legacy encoding decoded by the document codec itself, one
// code a line: what each character can be spelled as, exactly as reading
// a file gives it (twin codes of CP932 included).
Spellings LegacySpellings(TextEncoding encoding)
{
    QList<QByteArray> codes;
    const auto add = [&codes](std::initializer_list<int> bytes) {
        QByteArray code;
        for (int b : bytes)
            code.append(char(b));
        codes.append(code);
    };
    // LF and CR are left out: a code read as a break would add a line and shift the later lines
    // off their codes.
    for (int b = 0; b < 0x100; ++b)
        if (b != '\n' && b != '\r')
            add({b});
    if (encoding == TextEncoding::Cp932) {
        // Leads are 0x81-0x9F and 0xE0-0xFC; the bytes between them are single-byte codes, already
        // added above.
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F)
                    add({lead, trail});
        }
    } else {
        for (int b = 0xA1; b <= 0xFE; ++b)
            add({0x8E, b});
        for (int lead = 0xA1; lead <= 0xFE; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                add({lead, trail});
                add({0x8F, lead, trail});
            }
    }
    // LF is never part of a code in either encoding: each code reads as one line.
    QByteArray all;
    for (const QByteArray& code : codes)
        all += code + '\n';
    const DecodedDocument decoded = DecodeDocument(all, encoding);
    Spellings spellings;
    const QList<QStringView> lines = QStringView(decoded.text).split(QChar(kLineBreak));
    if (lines.size() != codes.size()) {
        // Not one line a code: no spelling can be trusted.
        spellings.of.clear();
        // With an empty table PrepareRawNeedles skips the encoding, and MayMatch then lets its
        // files through.
        return spellings;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<char32_t> points = CodePoints(lines[i]);
        if (points.isEmpty() || std::any_of(points.begin(), points.end(), IsHeldByte))
            continue;
        // A character met under two codes gets both. The members of a longer sequence are only
        // marked, since their own codes don't tell how the sequence is written.
        if (points.size() == 1)
            spellings.of[points.front()].append(codes[i]);
        else
            for (char32_t c : points)
                spellings.inSequences.insert(c);
    }
    return spellings;
}

// Only the bytes within a unit change places, not the surrogates: U+1F600 is D8 3D DE 00 with big,
// 3D D8 00 DE without.
QByteArray Utf16Units(char32_t c, bool big)
{
    QByteArray bytes;
    const auto put = [&bytes, big](char16_t unit) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes.append(big ? high : low);
        bytes.append(big ? low : high);
    };
    if (QChar::requiresSurrogates(c)) {
        put(QChar::highSurrogate(c));
        put(QChar::lowSurrogate(c));
    } else {
        put(char16_t(c));
    }
    return bytes;
}

QString StringOf(char32_t c) { return QString::fromUcs4(&c, 1); }

// The characters the find compares as the same as c (FindDownward's own
// verdict): c itself when case matters.
QList<char32_t> SameCharacters(char32_t c, Qt::CaseSensitivity cs, const QHash<char32_t, QList<char32_t>>& byUpper)
{
    if (cs == Qt::CaseSensitive)
        return {c};
    // Only candidates: FindDownward decides below. For s they are s, S and ſ (U+017F), whose
    // simple upper case is S too.
    QSet<char32_t> candidates{c, char32_t(QChar::toUpper(c))};
    for (char32_t d : byUpper.value(char32_t(QChar::toUpper(c))))
        candidates.insert(d);
    const QString what = StringOf(c);
    QList<char32_t> same;
    for (char32_t d : candidates)
        if (FindDownward(StringOf(d), what, 0, cs) == 0)
            same.append(d);
    return same;
}

// Works on bytes, not characters, so it also folds a trail byte that happens to be in a-z. That
// can let a file through needlessly but hides no occurrence.
uchar FoldAscii(uchar b) { return (b >= 'a' && b <= 'z') ? uchar(b - 0x20) : b; }

bool SameFolded(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAscii(uchar(a[i])) != FoldAscii(uchar(b[i])))
            return false;
    return true;
}

// Whether needle occurs in bytes, ASCII letters of either case alike:
// Horspool's search over folded bytes.
bool ContainsFolded(QByteArrayView bytes, const QByteArray& needle)
{
    const qsizetype m = needle.size();
    const qsizetype n = bytes.size();
    if (m == 0)
        return true;
    if (m > n)
        return false;
    std::array<qsizetype, 256> shift;
    shift.fill(m);
    QByteArray folded(m, '\0');
    for (qsizetype i = 0; i < m; ++i)
        folded[i] = char(FoldAscii(uchar(needle[i])));
    // The last byte is left out, which keeps each shift at 1 or more, so the search moves on. For
    // "ABCA" the shifts are A 3, B 2, C 1 and 4 for other bytes.
    for (qsizetype i = 0; i + 1 < m; ++i) {
        const uchar b = uchar(folded[i]);
        shift[b] = m - 1 - i;
        // The table is read with the unfolded byte of the text, so the lower-case letter needs the
        // same shift.
        if (b >= 'A' && b <= 'Z')
            shift[b + 0x20] = m - 1 - i;
    }
    const uchar* data = reinterpret_cast<const uchar*>(bytes.data());
    const uchar last = uchar(folded[m - 1]);
    for (qsizetype at = 0; at + m <= n;) {
        const uchar b = data[at + m - 1];
        if (FoldAscii(b) == last) {
            qsizetype k = 0;
            while (k < m - 1 && FoldAscii(data[at + k]) == uchar(folded[k]))
                ++k;
            if (k == m - 1)
                return true;
        }
        at += shift[b];
    }
    return false;
}

}  // namespace

std::optional<SiteMatcher> SiteMatcher::Make(const Options& options, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (options.text.isEmpty())
        return fail(QStringLiteral("検索する文字列を入力してください。"));
    SiteMatcher matcher;
    matcher.text_ = options.text;
    matcher.regex_ = options.regex;
    matcher.cs_ = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (options.regex) {
        // Compiled as the find dialog compiles it.
        matcher.pattern_ = FindPattern(options.text, options.matchCase);
        if (!matcher.pattern_.isValid())
            return fail(PatternErrorMessage(matcher.pattern_));
        // Compiles the pattern now instead of during the first searches.
        matcher.pattern_.optimize();
    } else {
        // No hit spans a break, so such a text could not be found. LegacySpellings relies on this
        // too, having no code for LF or CR.
        if (options.text.contains(QChar(kLineBreak)) || options.text.contains(u'\r') || options.text.contains(u'\n'))
            return fail(QStringLiteral("改行を含む文字列は検索できません。"));
        // Reads text_ and cs_, so both must be set before.
        matcher.PrepareRawNeedles();
    }
    return matcher;
}

SiteMatcher SiteMatcher::Copy() const
{
    SiteMatcher copy = *this;
    if (regex_) {
        // A copied QRegularExpression shares its data with the original; building it from the
        // pattern string gives the copy its own.
        copy.pattern_ = QRegularExpression(pattern_.pattern(), pattern_.patternOptions());
        copy.pattern_.optimize();
    }
    return copy;
}

// Works out raw_ in three steps: the characters equal to each one of the text, their spellings in
// each encoding, and the longest run with a single spelling. For "café" without regard to case,
// UTF-8 gives "caf" with fold: é is C3 A9 and É is C3 89, which differ by more than ASCII case.
void SiteMatcher::PrepareRawNeedles()
{
    const QList<char32_t> points = CodePoints(text_);
    // The characters whose simple upper case is a given one.
    QHash<char32_t, QList<char32_t>> byUpper;
    if (cs_ == Qt::CaseInsensitive) {
        QSet<char32_t> uppers;
        for (char32_t c : points)
            uppers.insert(char32_t(QChar::toUpper(c)));
        // One walk over the code points serves the whole text; the surrogates are jumped over. A
        // character that is its own upper case is left out, as SameCharacters adds it itself.
        for (char32_t d = 0; d <= 0x10FFFF; ++d) {
            if (d == 0xD800)
                d = 0xE000;
            const char32_t upper = QChar::toUpper(d);
            if (upper != d && uppers.contains(upper))
                byUpper[upper].append(d);
        }
    }
    QList<QList<char32_t>> same;
    for (char32_t c : points)
        same.append(SameCharacters(c, cs_, byUpper));

    const Spellings cp932 = LegacySpellings(TextEncoding::Cp932);
    const Spellings eucJp = LegacySpellings(TextEncoding::EucJp);
    for (int e = 0; e < kEncodings; ++e) {
        const auto encoding = TextEncoding(e);
        // Skipping leaves the needle at its default, not usable, which MayMatch answers with true.
        if (encoding == TextEncoding::Iso2022Jp)
            continue;  // its escape sequences stand between characters
        const Spellings* legacy = encoding == TextEncoding::Cp932   ? &cp932
                                  : encoding == TextEncoding::EucJp ? &eucJp
                                                                    : nullptr;
        if (legacy && legacy->of.isEmpty())
            continue;
        // Each character of the text as its one spelling (folded or not),
        // or nothing when it has several.
        struct Part {
            bool single = false;
            bool fold = false;
            QByteArray bytes;
        };
        QList<Part> parts;
        bool impossible = false;
        for (const QList<char32_t>& chars : same) {
            QList<QByteArray> all;
            bool several = false;
            for (char32_t d : chars) {
                // Such a character may stand in a file in a form not listed here, so it counts as
                // several spellings and not as impossible.
                if (QChar::isSurrogate(d) || (legacy && legacy->inSequences.contains(d))) {
                    several = true;
                    continue;
                }
                // A form the encoding lacks adds nothing; the character is impossible only when
                // none of its forms has a code.
                if (legacy)
                    all += legacy->of.value(d);
                else if (encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom)
                    all.append(Utf16Units(d, encoding == TextEncoding::Utf16BeBom));
                else
                    all.append(StringOf(d).toUtf8());
            }
            Part part;
            if (!several && all.isEmpty()) {
                // The encoding cannot hold this character: no file in it has a hit.
                impossible = true;
                break;
            }
            if (!several) {
                part.single =
                    std::all_of(all.begin(), all.end(), [&](const QByteArray& b) { return b == all.front(); });
                // For a and A the spellings are 61 and 41, or 61 00 and 41 00 in little-endian
                // UTF-16: one spelling once folded. Which of them comes first then makes no
                // difference.
                if (!part.single && std::all_of(all.begin(), all.end(), [&](const QByteArray& b) {
                        return SameFolded(b, all.front());
                    })) {
                    part.single = true;
                    part.fold = true;
                }
                part.bytes = all.front();
            }
            parts.append(part);
        }
        RawNeedle& raw = raw_[e];
        if (impossible) {
            // Usable with no bytes is the mark for "no hit possible", on which MayMatch returns
            // false.
            raw.usable = true;
            raw.bytes.clear();
            raw.fold = false;
            continue;
        }
        // The longest run of characters with one spelling each.
        QByteArray best, run;
        bool bestFold = false, runFold = false;
        for (const Part& part : parts) {
            if (!part.single) {
                // The bytes of this character are unknown, so those before and after it cannot be
                // joined into one needle.
                run.clear();
                runFold = false;
                continue;
            }
            run += part.bytes;
            runFold = runFold || part.fold;
            // Length is in bytes, and the first of equally long runs stays. One folded character
            // makes the whole run folded, which only widens what it matches.
            if (run.size() > best.size()) {
                best = run;
                bestFold = runFold;
            }
        }
        // Without any run the needle must not be usable, or its empty bytes would read as "no hit
        // possible".
        raw.usable = !best.isEmpty();
        raw.bytes = best;
        raw.fold = bestFold;
    }
}

bool SiteMatcher::MayMatch(QByteArrayView bytes, TextEncoding encoding) const
{
    const RawNeedle& raw = raw_[int(encoding)];
    // Must come before the test for empty bytes, because an unusable needle has empty bytes as
    // well.
    if (regex_ || !raw.usable)
        return true;
    if (raw.bytes.isEmpty())
        return false;  // the encoding cannot hold the text
    if (raw.fold)
        return ContainsFolded(bytes, raw.bytes);
    // A find may begin inside a character or lie across two, so it only means that decoding is
    // worthwhile.
    return bytes.size() >= raw.bytes.size()
           && ::memmem(bytes.data(), size_t(bytes.size()), raw.bytes.constData(), size_t(raw.bytes.size())) != nullptr;
}

qsizetype SiteMatcher::FindAll(QStringView text, qsizetype keep, std::vector<Match>& out) const
{
    qsizetype count = 0;
    const auto found = [&](qsizetype start, qsizetype length) {
        // Appends without clearing out; with keep 0 the hits are only counted.
        if (count++ < keep)
            out.push_back({start, length});
    };
    if (!regex_) {
        // Going on after the whole hit keeps hits from overlapping: "aa" in "aaaa" is found at 0
        // and 2. The loop needs a text that is not empty, which Make ensures.
        for (qsizetype at = 0; (at = FindDownward(text, text_, at, cs_)) >= 0; at += text_.size())
            found(at, text_.size());
        return count;
    }
    QRegularExpressionMatchIterator it = pattern_.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The pattern x* over "axb" also matches emptily around the x, but counts as one hit.
        if (match.capturedLength() > 0)
            found(match.capturedStart(), match.capturedLength());
    }
    return count;
}
