#pragma once

#include <QMainWindow>

class Editor;
class QAction;
class QToolBar;
class QToolButton;
class SourceView;
class StatusBar;
class TextArea;

// The main window `Form1`: the menu bar, the toolbar `Toolbar1` in a band at
// the top of the client area, the text area `Text1` below it, placed by
// ApplyLayoutRule rather than by a layout, so that hiding the toolbar leaves
// its band empty, and the status bar at the bottom, below the client area.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Editor& editor);

    TextArea& Text1() const { return *text1_; }
    QToolBar& Toolbar1() const { return *toolbar1_; }
    QWidget& ClientArea() const { return *client_; }
    StatusBar& Status() const { return *status_; }
    // Shows the document's file and whether it is modified in the status bar.
    void ShowDocumentState();
    // Source colours, line numbers, tag marks and end-tag completion of Text1.
    SourceView& Source() const { return *source_; }

    // The menu action of a menu item by its name; nullptr when there is none.
    QAction* MenuAction(const QString& name) const;
    bool IsMenuTicked(const QString& name) const;
    // Ticks the View menu's switches as they stand: the palette and its
    // automatic hiding from `ToolboxOn` and `AutoHideOn`, the toolbar and the
    // check results from whether they are shown; and the Settings menu's
    // check on save from `CheckOnSave`.
    void ShowViewTicks();
    // The toolbar button of a key; nullptr when there is none.
    QToolButton* ToolbarButton(const QString& key) const;
    // Undo's menu item and toolbar button are enabled together.
    void SetUndoEnabled(bool enabled);

    // Runs the layout rule: the palette follows the window's state, and the
    // text area fills the client area below the toolbar band.
    void ApplyLayoutRule();
    // Ends the program without asking again.
    void EndProgram();

signals:
    // The window has closed for good: the program ends.
    void programEnded();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildCheckPanel();
    void PlaceTextArea();

    Editor& editor_;
    QWidget* client_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    TextArea* text1_ = nullptr;
    StatusBar* status_ = nullptr;
    SourceView* source_ = nullptr;
    // Undo's menu item and toolbar button, switched on every keystroke.
    QAction* undoItem_ = nullptr;
    QAction* undoButton_ = nullptr;
    bool ending_ = false;
};
