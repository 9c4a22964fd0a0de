/*
 * Compiles search patterns, words their faults in Japanese and finds matches downwards or upwards
 * in a text. A caller compiles with FindPattern, checks the result, shows PatternErrorMessage if
 * it is invalid, and hands only a valid pattern to the two searches. Both return positions in the
 * whole text, with a start of -1 for no match. As matching runs only forwards, the upward search
 * goes through stretches of text from back to front and keeps the last match of each.
 */
#include "search/find_pattern.h"

namespace {

// The common faults of a pattern in Japanese; others keep Qt's own words.
QString PatternFault(const QString& qtMessage)
{
    static const struct {
        const char* qt;
        const char16_t* japanese;
    } kFaults[] = {
        {"missing closing parenthesis", u"閉じかっこ「)」がありません"},
        {"unmatched closing parenthesis", u"「)」に対応する開きかっこ「(」がありません"},
        {"missing terminating ] for character class", u"文字クラスを閉じる「]」がありません"},
        {"quantifier does not follow a repeatable item", u"繰り返しの記号（* + ? {}）の前に繰り返せるものがありません"},
        {"\\ at end of pattern", u"パターンが「\\」で終わっています"},
        {"range out of order in character class", u"文字クラスの範囲の順序が逆です"},
        {"reference to non-existent subpattern", u"存在しないグループを参照しています"},
        {"numbers out of order in {} quantifier", u"{} の回数の順序が逆です"},
        {"number too big in {} quantifier", u"{} の回数が大きすぎます"},
        {"lookbehind assertion is not fixed length", u"後読みの長さが決まっていません"},
        {"unrecognized character follows \\", u"「\\」の後の文字は使えません"},
        {"unrecognized character after (? or (?-", u"「(?」の後の文字は使えません"},
        {"POSIX named classes are supported only within a class", u"POSIX の文字クラスは [ ] の中でしか使えません"},
        {"unknown POSIX class name", u"POSIX の文字クラスの名前が正しくありません"},
        {"malformed \\P or \\p sequence", u"\\p または \\P の書き方が正しくありません"},
        {"unknown property name after \\P or \\p", u"\\p または \\P の後の性質の名前が正しくありません"},
        {"unknown property after \\P or \\p", u"\\p または \\P の後の性質の名前が正しくありません"},
    };
    // The whole message must be equal apart from case; one that differs by a single word is
    // returned untranslated.
    for (const auto& fault : kFaults)
        if (qtMessage.compare(QLatin1String(fault.qt), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(fault.japanese);
    return qtMessage;
}

}  // namespace

QRegularExpression FindPattern(const QString& pattern, bool matchCase)
{
    // The option that lets a dot match everything is not set, so "." stops at a line break.
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

QString PatternErrorMessage(const QRegularExpression& pattern)
{
    if (pattern.isValid())
        return QString();
    // Offsets count from 0 and the message from 1: offset 2 gives "3 文字目". Offset 4 in a pattern
    // of 4 characters lies behind the last one and is told as the pattern's end.
    const qsizetype offset = pattern.patternErrorOffset();
    const QString place = offset >= pattern.pattern().size()
                              ? QStringLiteral("パターンの末尾")
                              : QString::number(qMax<qsizetype>(offset, 0) + 1) + QStringLiteral(" 文字目");
    return QStringLiteral("正規表現が正しくありません（") + place + QStringLiteral("）: ")
           + PatternFault(pattern.errorString());
}

PatternSpan RegexDownward(const QString& text, const QRegularExpression& pattern, qsizetype from)
{
    if (from > text.size())
        return {};
    // A negative offset would count from the end of the text, hence the clamp to 0. A from equal
    // to the text's size is still tried, since an empty match such as that of $ can stand there.
    const QRegularExpressionMatch match = pattern.match(text, qMax<qsizetype>(from, 0));
    if (!match.hasMatch())
        return {};
    return {match.capturedStart(), match.capturedLength()};
}

PatternSpan RegexUpward(const QString& text, const QRegularExpression& pattern, qsizetype last)
{
    constexpr qsizetype kReach = 65536;
    qsizetype high = qMin(last, text.size());
    qsizetype subjectEnd = text.size();
    qsizetype window = 4096;
    while (high >= 0) {
        // With high 10000 the window starts at 5905, and with the nearest break before it at 5900
        // it is moved back to 5901. Without a break, lastIndexOf gives -1 and low becomes 0. The
        // test for low > 0 matters because a start of -1 would make lastIndexOf search from the
        // text's end.
        qsizetype low = qMax<qsizetype>(0, high - window + 1);
        if (low > 0)
            low = text.lastIndexOf(u'\n', low - 1) + 1;
        // The view is cut only at its end, so positions stay those of the text and a lookbehind
        // can see what precedes the window.
        const QStringView subject = QStringView(text).first(subjectEnd);
        PatternSpan best;
        // Goes on behind each match, by at least one character so that an empty match cannot hold
        // the loop in place. For "aa" in "aaaaa" with last 3, the matches start at 0 and 2, and 2
        // is returned although "aa" also stands at 3.
        for (qsizetype offset = low; offset <= high;) {
            const QRegularExpressionMatch match = pattern.match(subject, offset);
            if (!match.hasMatch() || match.capturedStart() > high)
                break;
            best = {match.capturedStart(), match.capturedLength()};
            offset = best.start + qMax<qsizetype>(best.length, 1);
        }
        if (best.start >= 0)
            return best;
        if (low == 0)
            return {};
        // Ending at a break keeps $ true there, as in the full text. With low at 5901 the end is
        // the first break from 71437 on, or the text's end if there is none.
        subjectEnd = text.indexOf(u'\n', qMin(low + kReach, text.size()));
        if (subjectEnd < 0)
            subjectEnd = text.size();
        // The next window ends right before this one, so no start position is skipped or tried
        // twice.
        high = low - 1;
        window *= 2;
    }
    // Reached only when last is negative.
    return {};
}
