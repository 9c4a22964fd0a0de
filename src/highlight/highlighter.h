#pragma once

#include "highlight/color_scheme.h"

#include <QObject>
#include <QRect>
#include <QTextBlock>

#include <vector>

class HtmlStates;
class TextArea;

// Colours the HTML source in a text area. Only the lines shown are
// coloured: just before the text area paints, each line it paints whose
// colours are missing or out of date gets them, from the state at its start.
// Colours are runs in the lines' block data, which the text area draws over
// the lines' layouts; they are never in the document or its layouts, so the
// text, its undo history, its layout and printing know nothing of them.
class Highlighter : public QObject {
    Q_OBJECT
public:
    Highlighter(TextArea& text, HtmlStates& states, QObject* parent = nullptr);

    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    const ColorScheme& Scheme() const { return scheme_; }

    // The colour class at a widget position, as the line's runs hold it
    // (Plain when none); for tests and screenshots.
    HtmlClass ClassAt(int widgetPosition) const;
    // Colours the lines shown now within area (viewport coordinates, all
    // of the view when empty); the paint hook runs it for what it paints.
    void PrepareVisible(const QRect& area = QRect());

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Colour(const QTextBlock& block, HtmlState entry);
    void UpdateScheme();
    void OnAdvanced(int knownBlocks);
    void OnLinesBelowChanged(int blockNumber);

    TextArea& text_;
    // The text area's viewport, kept so that events the viewport sends while the
    // text area is being destroyed are recognised without calling into it.
    QWidget* const viewport_;
    HtmlStates& states_;
    bool enabled_ = false;
    ColorScheme scheme_;
    // A line shown was coloured from a guessed state; repaint when the
    // background pass passes the lines shown.
    int guessedUpTo_ = -1;
    std::vector<HtmlSpan> spans_;  // a line's spans while it is coloured
};
