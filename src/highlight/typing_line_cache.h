#pragma once

#include <QObject>
#include <QTextCursor>

#include <vector>

class QTextDocument;

// Keeps the shaped glyphs of the line being typed on and of the lines
// beside it. The text layout lets go of a line's glyphs once it has laid the
// line out or painted it, and shapes it again for the next use: a keystroke
// shaped its line to lay it out, again to place the caret and again to paint
// it, and painted the lines beside it (the repaint reaches a pixel into
// them), shaping those too: most of a keystroke's cost. Those lines keep
// their glyphs instead, so a keystroke shapes its line once; when typing
// moves to another line, the lines left behind let go of them.
class TypingLineCache : public QObject {
    Q_OBJECT
public:
    explicit TypingLineCache(QTextDocument* document, QObject* parent = nullptr);

    // Whether the block keeps its glyphs; for tests.
    bool Keeps(const QTextBlock& block) const;

private:
    void OnContentsChange(int from, int removed, int added);
    void OnContentsChanged();

    QTextDocument* document_;
    int blockCount_;
    // In the lines that keep their glyphs, and in those to let go of them
    // once the edit is done.
    std::vector<QTextCursor> kept_;
    std::vector<QTextCursor> released_;
};
