#pragma once

#include <QWidget>

class QToolButton;

// The tool palette window as the editor context sees it: what the visibility
// rules and the commands ask of it. palette/ builds the window; the shell
// hands the editor a way to create it.
class PaletteWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The size the window takes on screen, frame included, in pixels.
    virtual QSize OuterSize() const = 0;
    virtual int CurrentTab() const = 0;
    virtual void SetCurrentTab(int tab) = 0;
    // The button of a key; nullptr when no button carries it.
    virtual QToolButton* Button(const QString& key) const = 0;
    // The tab header button of a tab.
    virtual QToolButton* TabButton(int tab) const = 0;
};
