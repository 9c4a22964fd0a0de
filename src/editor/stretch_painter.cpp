#include "editor/stretch_painter.h"

#include <QPainter>
#include <QRegion>
#include <QTextLayout>

#include <algorithm>

bool OneGlyphEach(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x2000)
        return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF && u != 0xAD);
    if (u < 0x3000)
        return (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205E) || (u >= 0x2100 && u <= 0x27BF);
    if (u < 0xA000)
        return !(u >= 0x302A && u <= 0x302F) && u != 0x3099 && u != 0x309A;
    return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE6F)
           || (u >= 0xFF01 && u <= 0xFFEF);
}

bool OneGlyphEachOrTab(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'\t' || OneGlyphEach(c); });
}

void StretchPainter::Start(QPainter& painter, const QTextLayout& layout, const QString& text, const QPointF& origin,
                           const QRegion& area)
{
    painter_ = &painter;
    origin_ = origin;
    text_ = text;
    lines_.clear();
    colours_.clear();
    stretches_.clear();
    fonts_.clear();
    const QRect bounds = area.boundingRect();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The line's band across the area (a line that never wraps is
        // as wide as the widest possible).
        const QRect band = QRectF(bounds.left(), origin.y() + line.y(), bounds.width(), line.height()).toAlignedRect();
        const QRect shown = (area & band).boundingRect();
        if (shown.isEmpty())
            continue;
        const int start = line.textStart();
        const int end = start + line.textLength();
        // A glyph may reach beyond its own character's place.
        const qreal overhang = line.height();
        const qreal left = shown.left() - origin.x() - overhang;
        const qreal right = shown.right() + 1 - origin.x() + overhang;
        // A line not much wider than what is shown is taken whole, its
        // glyphs outside left out by where they stand; finding the
        // characters at the edges costs about as much as the glyphs
        // beyond them. Of a long one only the characters shown are taken.
        if (line.naturalTextWidth() <= 2 * (right - left))
            lines_.push_back({line, start, end, left, right});
        else
            lines_.push_back({line, qMax(int(line.xToCursor(left)), start), qMin(int(line.xToCursor(right)) + 1, end),
                              left, right});
    }
}

void StretchPainter::Add(int from, int to, const QColor& colour)
{
    if (from >= to)
        return;
    int index = int(std::find(colours_.begin(), colours_.end(), colour) - colours_.begin());
    if (index == int(colours_.size()))
        colours_.push_back(colour);
    stretches_.push_back({from, to, index});
}

void StretchPainter::Draw()
{
    for (const ShownLine& shown : lines_)
        DrawLine(shown);
}

void StretchPainter::DrawLine(const ShownLine& shown)
{
    const QTextLine& line = shown.line;
    if (std::none_of(stretches_.begin(), stretches_.end(),
                     [&](const Stretch& o) { return o.from < shown.to && o.to > shown.from; }))
        return;
    const QList<QGlyphRun> runs = line.glyphRuns(shown.from, shown.to - shown.from);
    // Right-to-left glyphs stand against the order of their characters:
    // such a line is drawn a stretch at a time.
    if (std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& run) { return run.flags() & QGlyphRun::RightToLeft; })) {
        for (const Stretch& stretch : stretches_) {
            const int from = qMax(stretch.from, shown.from);
            const int to = qMin(stretch.to, shown.to);
            if (from >= to)
                continue;
            painter_->setPen(colours_[stretch.colour]);
            for (const QGlyphRun& run : line.glyphRuns(from, to - from))
                painter_->drawGlyphRun(origin_, run);
        }
        return;
    }
    if (!ColourByCharacter(runs, shown))
        ColourByPlace(runs, shown);
    DrawRuns(runs);
}

// Where each character has a glyph of its own, in their order, the glyphs
// take the colours of their characters one for one. A tab has no glyph.
bool StretchPainter::ColourByCharacter(const QList<QGlyphRun>& runs, const ShownLine& shown)
{
    if (text_.isNull())
        return false;
    const QStringView shownText = QStringView(text_).mid(shown.from, shown.to - shown.from);
    if (!OneGlyphEachOrTab(shownText))
        return false;
    const qsizetype tabs = std::count(shownText.begin(), shownText.end(), u'\t');
    qsizetype count = 0;
    for (const QGlyphRun& run : runs)
        count += run.glyphIndexes().size();
    // A ligature or a character the font lacks makes the count differ.
    if (count != shownText.size() - tabs)
        return false;
    glyphColours_.clear();
    qreal lastX = -1e9;
    size_t stretch = 0;
    int character = shown.from;
    for (const QGlyphRun& run : runs) {
        for (const QPointF& position : run.positions()) {
            if (position.x() < lastX)
                return false;
            lastX = position.x();
            while (text_[character] == u'\t')
                ++character;
            while (stretch < stretches_.size() && stretches_[stretch].to <= character)
                ++stretch;
            const bool inStretch = stretch < stretches_.size() && stretches_[stretch].from <= character;
            glyphColours_.push_back(inStretch && Reaches(shown, position.x()) ? stretches_[stretch].colour : -1);
            ++character;
        }
    }
    return true;
}

// Otherwise each glyph goes with the stretch whose place it stands at
// the start of (within half a pixel).
void StretchPainter::ColourByPlace(const QList<QGlyphRun>& runs, const ShownLine& shown)
{
    const QTextLine& line = shown.line;
    struct Place {
        qreal left;
        qreal right;
        int colour;
    };
    std::vector<Place> places;
    // Where a stretch ends the next one mostly starts: each place is
    // found once.
    int lastPosition = -1;
    qreal lastX = 0;
    auto xOf = [&](int position) {
        if (position != lastPosition) {
            lastPosition = position;
            lastX = line.cursorToX(position);
        }
        return lastX;
    };
    for (const Stretch& stretch : stretches_) {
        const int from = qMax(stretch.from, shown.from);
        const int to = qMin(stretch.to, shown.to);
        if (from < to) {
            const qreal left = xOf(from);
            places.push_back({left, xOf(to), stretch.colour});
        }
    }
    glyphColours_.clear();
    for (const QGlyphRun& run : runs) {
        size_t place = 0;
        for (const QPointF& position : run.positions()) {
            const qreal x = position.x() + 0.5;
            while (place < places.size() && x >= places[place].right)
                ++place;
            const bool inPlace = place < places.size() && x >= places[place].left;
            glyphColours_.push_back(inPlace && Reaches(shown, position.x()) ? places[place].colour : -1);
        }
    }
}

// Draws the glyphs in the colours sorted out for them, one draw for
// each font and colour of the line; a glyph without a colour is left
// out.
void StretchPainter::DrawRuns(const QList<QGlyphRun>& runs)
{
    size_t first = 0;
    for (const QGlyphRun& run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const auto colourOf = glyphColours_.begin() + first;
        first += glyphs.size();
        const QList<QPointF> positions = run.positions();
        int font = -1;
        size_t piece = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (colourOf[i] < 0)
                continue;
            if (font < 0)
                font = FontOf(run);
            // Neighbouring glyphs mostly share their piece.
            if (i == 0 || colourOf[i] != colourOf[i - 1] || piece >= pieces_.size())
                piece = PieceOf(font, colourOf[i]);
            pieces_[piece].glyphs.append(glyphs[i]);
            pieces_[piece].positions.append(positions[i]);
        }
    }
    for (Piece& piece : pieces_) {
        if (piece.glyphs.isEmpty())
            continue;
        {
            QGlyphRun run;
            run.setRawFont(fonts_[size_t(piece.font)].font);
            run.setFlags(fonts_[size_t(piece.font)].flags);
            run.setGlyphIndexes(piece.glyphs);
            run.setPositions(piece.positions);
            painter_->setPen(colours_[size_t(piece.colour)]);
            painter_->drawGlyphRun(origin_, run);
        }
        // Emptied, not freed, for the next line.
        piece.glyphs.resize(0);
        piece.positions.resize(0);
    }
}

int StretchPainter::FontOf(const QGlyphRun& run)
{
    const QRawFont font = run.rawFont();
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].flags == run.flags() && fonts_[i].font == font)
            return int(i);
    fonts_.push_back({font, run.flags()});
    return int(fonts_.size() - 1);
}

size_t StretchPainter::PieceOf(int font, int colour)
{
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (pieces_[i].font == font && pieces_[i].colour == colour)
            return i;
    pieces_.push_back({font, colour, {}, {}});
    return pieces_.size() - 1;
}
