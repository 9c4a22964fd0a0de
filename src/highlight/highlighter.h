#pragma once

#include "highlight/color_scheme.h"

#include <optional>

#include <QObject>
#include <QRect>
#include <QSignalBlocker>
#include <QTextBlock>

class HtmlStates;
class TextArea;

// Colours the HTML source in a text area. Only the lines shown are
// coloured: just before the text area paints, each visible line whose colours
// are missing or out of date gets them, from the state at its start; a line
// typed in gets them during the edit, before the widget lays it out, and
// only that line is repainted. Colours live
// in the lines' layouts, never in the document, so the text, its undo history
// and printing know nothing of them.
class Highlighter : public QObject {
    Q_OBJECT
public:
    Highlighter(TextArea& text, HtmlStates& states, QObject* parent = nullptr);

    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    const ColorScheme& Scheme() const { return scheme_; }

    // The colour class at a widget position, as the layout holds it (Plain
    // when none); for tests and screenshots.
    HtmlClass ClassAt(int widgetPosition) const;
    // Colours the lines shown now within area (viewport coordinates, all
    // of the view when empty); the paint hook runs it for what it paints.
    void PrepareVisible(const QRect& area = QRect());

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Colour(const QTextBlock& block, quint32 entry);
    void Uncolour(const QTextBlock& block);
    void Relayout(const QTextBlock& block);
    // Colours a line whose colours are missing or out of date (and has it
    // laid out again).
    void ColourIfStale(const QTextBlock& block, quint32 entry);
    // About how many rows the view shows.
    int RowsShown() const;
    void ColourLastPage();
    void UpdateScheme();
    void OnContentsChange(int from, int removed, int added);
    void OnContentsChanged();
    void OnAdvanced(int knownBlocks);

    TextArea& text_;
    // The text area's viewport, kept so that events the viewport sends while the
    // text area is being destroyed are recognised without calling into it.
    QWidget* const viewport_;
    HtmlStates& states_;
    bool enabled_ = false;
    ColorScheme scheme_;
    int schemeGeneration_ = 0;
    // A line shown was coloured from a guessed state; repaint when the
    // background pass passes the lines shown.
    int guessedUpTo_ = -1;
    // While an edited line is coloured: the widget's repaint requests are
    // held back until the edit is done, and the line's place.
    std::optional<QSignalBlocker> quietLayout_;
    QRect editedLine_;
};
