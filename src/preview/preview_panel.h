#pragma once

#include "editor/remembered_dock.h"

#include <QString>
#include <QTimer>

#include <functional>

class Editor;
class PreviewEngine;
class QLabel;
class QPushButton;
class TextArea;

// Whether the engine would refuse to start: its sandbox does not run for the
// root user, and the engine then ends the whole program. The environment's
// two ways of turning the sandbox off (for a test run as root: the variable
// QTWEBENGINE_DISABLE_SANDBOX set to anything, or --no-sandbox among the
// engine's flags) let it start.
bool EngineSandboxRefuses(bool root, bool disableSandboxSet, const QString& chromiumFlags);

// The dock "ライブプレビュー" at the right of the main window: the page as a
// browser shows it, made from the document's text as it stands, 300 ms after
// the last change. The web engine is loaded when the pane is first shown.
// The pane follows the caret to the element it is in; Ctrl+click on an
// element puts the caret at its start tag.
class PreviewPanel : public RememberedDock {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 300;  // after the last change, the pane follows

    PreviewPanel(Editor& editor, TextArea& text, QWidget* parent = nullptr);
    ~PreviewPanel() override;

    // The engine, once the pane has been shown; nullptr before, or when its
    // module cannot be loaded.
    PreviewEngine* Engine() const { return engine_; }
    // Pages shown so far (each refresh counts).
    int PagesShown() const { return pagesShown_; }
    bool Responding() const { return responding_; }
    QString NoticeText() const;

    void setVisible(bool visible) override;

signals:
    void pageShown();

private:
    bool StartEngine();
    void Refresh();
    void CaretMoved();
    void ShowResponding(bool responding);

    PreviewEngine* engine_ = nullptr;
    bool engineFailed_ = false;
    QWidget* notice_ = nullptr;  // the bar above the page when it stops answering
    QLabel* noticeText_ = nullptr;
    QPushButton* reload_ = nullptr;
    QLabel* missing_ = nullptr;
    QTimer quiet_;
    QTimer caretQuiet_;
    bool sized_ = false;
    bool stale_ = true;  // the text changed since the page was made
    bool responding_ = true;
    int pagesShown_ = 0;
};
