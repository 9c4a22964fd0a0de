#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// What the live preview asks of the web engine, which lives in a module of
// its own (loaded when the pane is first shown, so that a run without the
// pane never loads the engine). Plain C++ across the module's edge: no
// signals, no meta-objects shared between the program and the module.
class PreviewEngine {
public:
    virtual ~PreviewEngine() = default;

    // The view that shows the page, owned by the engine's parent widget.
    virtual QWidget* Widget() = 0;
    // Shows `html` as the page of `file` (its folder is the base of relative
    // addresses); an empty file has no base. The scroll position is kept.
    virtual void ShowPage(const QString& html, const QString& file) = 0;
    // Starts the page anew in a fresh render process.
    virtual void Reload() = 0;
    // Brings into view the element whose start tag is the last one at or
    // before `offset` (the attribute MarkedPage writes).
    virtual void RevealSourceOffset(qsizetype offset) = 0;
    // Runs `script` in the page and hands its value to `done` (not called
    // when the page goes away first).
    virtual void RunScript(const QString& script, std::function<void(const QVariant&)> done) = 0;

    // Set by the pane.
    std::function<void(const QUrl&)> openLink;        // a link the user followed
    std::function<void(qsizetype)> sourceClicked;     // Ctrl+click: the element's offset
    std::function<void(bool responsive)> responsive;  // the page stopped or came back
    std::function<void()> pageShown;                  // a page finished loading
};

// The module's one entry point, an extern "C" function of this name and type.
using CreatePreviewEngineFunction = PreviewEngine* (*)(QWidget* parent);
inline constexpr char kCreatePreviewEngine[] = "PomuroCreatePreviewEngine";
