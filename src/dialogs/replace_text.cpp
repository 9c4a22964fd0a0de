#include "dialogs/replace_text.h"

#include <QLocale>
#include <cmath>
#include <limits>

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

}  // namespace

qsizetype ReplaceText(QString& text, QStringView find, QStringView replacement, const QVariant& count)
{
    if (find.isEmpty() || text.size() < find.size())
        return 0;
    const qsizetype limit = LimitOf(count);
    const QStringView source(text);

    qsizetype at = source.indexOf(find, 0, Qt::CaseSensitive);
    if (at < 0)
        return 0;

    QString result;
    // Room for the text as it is plus some growth; append grows it
    // geometrically when the replacement is longer than what it replaces.
    result.reserve(text.size() + (replacement.size() > find.size() ? text.size() / 8 + replacement.size() : 0));
    qsizetype n = 0;
    qsizetype copied = 0;  // source characters already taken over
    while (at >= 0) {
        result.append(source.sliced(copied, at - copied));
        result.append(replacement);
        copied = at + find.size();
        ++n;
        if (limit != 0 && n == limit)
            break;
        at = source.indexOf(find, copied, Qt::CaseSensitive);
    }
    result.append(source.sliced(copied));
    text = std::move(result);
    return n;
}

QString PathToReference(QString path)
{
    ReplaceText(path, u"\\", u"/");
    for (const QStringView drive : {u"A:", u"B:", u"C:", u"D:", u"E:"})
        ReplaceText(path, drive, u"../..");
    return path;
}
