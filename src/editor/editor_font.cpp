/*
 * Builds fonts whose family list starts with the wanted face and goes on with Japanese gothic
 * faces, which Qt tries in order when earlier ones are missing.
 */
#include "editor/editor_font.h"

#include <QStringList>

namespace {

const QStringList& JapaneseFallbacks()
{
    static const QStringList faces{
        QStringLiteral("MS PGothic"),      QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Sans JP"),    QStringLiteral("IPAPGothic"),
        QStringLiteral("VL PGothic"),      QStringLiteral("TakaoPGothic"),
        QStringLiteral("Source Han Sans JP"),
    };
    return faces;
}

}  // namespace

void SetFontFace(QFont& font, const QString& face)
{
    QStringList faces{face};
    // A face that is itself a fallback is not listed twice: "MS PGothic" gives seven families, any
    // face outside the list eight.
    for (const QString& fallback : JapaneseFallbacks())
        if (fallback != face)
            faces << fallback;
    font.setFamilies(faces);
}

QFont DialogFont() { return EditorFont(QStringLiteral("ＭＳ Ｐゴシック"), 9); }

QFont EditorFont(const QString& face, double points)
{
    QFont font;
    SetFontFace(font, face);
    font.setPointSizeF(points);
    font.setBold(false);
    font.setItalic(false);
    return font;
}
