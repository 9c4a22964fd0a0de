#pragma once

#include "editor/palette_window.h"

#include <functional>

class Editor;
class QAction;
class QButtonGroup;
class QStackedWidget;
class QToolButton;

// The floating tool palette `Form2`: a tool window of the main window (above
// the editor's own windows, not above other programs'), never takes the
// keyboard focus, and offers the commands as picture buttons on ten tabs in
// rows of three. Created when first needed, destroyed on close;
// closing it switches the palette off.
class ToolPalette : public PaletteWindow {
    Q_OBJECT
public:
    // The action of a command id; nullptr when there is none.
    using ActionOf = std::function<QAction*(const QString& id)>;

    // Builds the palette and runs its load: size and dock it; shown when show
    // is true, without taking the focus. Each button runs the action of its
    // command.
    ToolPalette(Editor& editor, QWidget* owner, bool show, const ActionOf& actionOf);

    int CurrentTab() const override;
    void SetCurrentTab(int tab) override;
    QToolButton* Button(const QString& key) const override;
    QToolButton* TabButton(int tab) const override;
    QSize OuterSize() const override;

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
