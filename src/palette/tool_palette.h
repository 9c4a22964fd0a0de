#pragma once

#include "editor/palette_window.h"

class Editor;
class QButtonGroup;
class QStackedWidget;
class QToolButton;

// The floating tool palette `Form2`: a tool window that stays on top, never
// takes the keyboard focus, and offers the commands as picture buttons on nine
// tabs in three rows of three. Created when first needed, destroyed on close;
// closing it switches the palette off.
class ToolPalette : public PaletteWindow {
    Q_OBJECT
public:
    // Builds the palette and runs its load: size and dock it; shown when show
    // is true, without taking the focus.
    ToolPalette(Editor& editor, QWidget* owner, bool show);

    int CurrentTab() const override;
    void SetCurrentTab(int tab) override;
    QToolButton* Button(const QString& key) const override;
    QToolButton* TabButton(int tab) const override;
    QSize OuterSize() const override;

signals:
    // A button was clicked; the shell runs the command of its key.
    void keyClicked(const QString& key);

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void ApplySize();

    Editor& editor_;
    QWidget* tabControl_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    // The window frame the size was last computed with; the desktop reports
    // it only after the window is first shown.
    QSize appliedFrame_;
};
