#pragma once

#include <QMainWindow>

#include <functional>
#include <vector>

class Editor;
class QAction;
class QToolBar;
class QToolButton;
class RememberedDock;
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
    // furnish puts the menus and the toolbar's buttons in place before the
    // window takes its restored size.
    explicit MainWindow(Editor& editor, const std::function<void(MainWindow&)>& furnish = {});

    TextArea& Text1() const { return *text1_; }
    QToolBar& Toolbar1() const { return *toolbar1_; }
    // The docks the user opens and closes, each with its View menu item.
    struct RememberedDockItem {
        RememberedDock* dock;
        const char16_t* menuItem;
    };
    const std::vector<RememberedDockItem>& RememberedDocks() const { return docks_; }
    QWidget& ClientArea() const { return *client_; }
    StatusBar& Status() const { return *status_; }
    // Source colours, line numbers, tag marks and end-tag completion of Text1.
    SourceView& Source() const { return *source_; }

    // The action of a menu item (or of a menu, or of any command) by its
    // name; stops the program when there is none.
    QAction* MenuAction(const QString& name) const;
    bool IsMenuTicked(const QString& name) const;
    // The toolbar button of a key; nullptr when there is none.
    QToolButton* ToolbarButton(const QString& key) const;
    // Asked before the window closes at the user's request; false keeps it open.
    void SetCloseQuery(std::function<bool()> query) { queryClose_ = std::move(query); }

    // Runs the layout rule: the palette follows the window's state, and the
    // text area fills the client area below the toolbar band.
    void ApplyLayoutRule();
    // Ends the program without asking again.
    void EndProgram();
    // Takes the size, place and maximized state the window had at the last
    // exit; false (and the window as it was) when none is stored, it cannot
    // be read, or its place lies off every screen.
    bool RestoreLastGeometry();

signals:
    // The window has closed for good: the program ends.
    void programEnded();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildToolbar();
    void BuildCheckPanel();
    void BuildSiteSearchPanel();
    void BuildPreviewPanel();
    void PlaceTextArea();
    void StoreGeometry();

    Editor& editor_;
    QWidget* client_ = nullptr;
    QToolBar* toolbar1_ = nullptr;
    TextArea* text1_ = nullptr;
    StatusBar* status_ = nullptr;
    SourceView* source_ = nullptr;
    std::vector<RememberedDockItem> docks_;
    std::function<bool()> queryClose_;
    bool ending_ = false;
};
