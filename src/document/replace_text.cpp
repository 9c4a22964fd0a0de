#include "document/replace_text.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The replacement limit of a count argument; 0 means no limit.
qsizetype LimitOf(const QVariant& count)
{
    if (!count.isValid() || count.isNull())
        return 0;
    bool ok = false;
    double value = 0;
    if (count.typeId() == QMetaType::QString) {
        value = QLocale::c().toDouble(count.toString().trimmed(), &ok);
    } else if (count.canConvert<double>()) {
        value = count.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value))
        return 0;
    // A whole number, halves to the even neighbour; a negative limit is never
    // reached by the counter and so means no limit, like 0.
    value = std::nearbyint(value);
    if (value <= 0)
        return 0;
    if (value >= double(std::numeric_limits<qsizetype>::max()))
        return std::numeric_limits<qsizetype>::max();
    return qsizetype(value);
}

bool Overlaps(const QString& text, QStringView part)
{
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    return !part.isEmpty() && part.data() < end && begin < part.data() + part.size();
}

}  // namespace

std::vector<qsizetype> FindOccurrences(QStringView text, QStringView find, qsizetype limit)
{
    // Each search starts after the previous occurrence, so occurrences never
    // overlap and what replaces one is never searched.
    std::vector<qsizetype> at;
    if (find.isEmpty())
        return at;
    for (qsizetype p = text.indexOf(find); p >= 0; p = text.indexOf(find, p + find.size())) {
        at.push_back(p);
        if (limit > 0 && qsizetype(at.size()) == limit)
            break;
    }
    return at;
}

qsizetype ReplaceText(QString& text, QStringView find, QStringView replacement, const QVariant& count)
{
    if (find.isEmpty() || text.size() < find.size())
        return 0;
    const qsizetype limit = LimitOf(count);

    const std::vector<qsizetype> at = FindOccurrences(text, find, limit);
    if (at.empty())
        return 0;

    // The texts are rebuilt in place below; keep find and replacement apart
    // from the buffer they might point into.
    QString ownReplacement;
    if (Overlaps(text, replacement)) {
        ownReplacement = replacement.toString();
        replacement = ownReplacement;
    }

    const qsizetype n = qsizetype(at.size());
    const qsizetype f = find.size();
    const qsizetype r = replacement.size();
    const qsizetype oldSize = text.size();
    if (r <= f) {
        // Shrinking or equal: copy forwards, the write position never passes
        // the read position.
        QChar* d = text.data();
        qsizetype write = at[0];
        for (qsizetype i = 0; i < n; ++i) {
            std::copy_n(replacement.data(), r, d + write);
            write += r;
            const qsizetype from = at[i] + f;
            const qsizetype to = i + 1 < n ? at[i + 1] : oldSize;
            if (write != from)
                std::memmove(d + write, d + from, size_t(to - from) * sizeof(QChar));
            write += to - from;
        }
        text.truncate(write);
    } else {
        // Growing: make room at the end once, then move the pieces backwards
        // from the last occurrence to the first.
        text.resize(oldSize + n * (r - f));
        QChar* d = text.data();
        qsizetype readEnd = oldSize;
        qsizetype writeEnd = text.size();
        for (qsizetype i = n - 1; i >= 0; --i) {
            const qsizetype from = at[i] + f;
            const qsizetype length = readEnd - from;
            writeEnd -= length;
            std::memmove(d + writeEnd, d + from, size_t(length) * sizeof(QChar));
            writeEnd -= r;
            std::copy_n(replacement.data(), r, d + writeEnd);
            readEnd = at[i];
        }
    }
    return n;
}

QString PathToReference(QString path)
{
    ReplaceText(path, u"\\", u"/");
    for (const QStringView drive : {u"A:", u"B:", u"C:", u"D:", u"E:"})
        ReplaceText(path, drive, u"../..");
    return path;
}
