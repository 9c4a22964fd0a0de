#pragma once

#include "preview/preview_engine.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class PageScheme;
class PreviewPage;
class QWebEngineProfile;
class QWebEngineView;

// The pane's web engine: an off-the-record profile of its own, a view, and
// its page, which runs in the engine's render process. A page that stops
// answering (a script in an endless loop) is dropped with its process.
class WebPreview : public QObject, public PreviewEngine {
    Q_OBJECT
public:
    // Unanswered this long, the page counts as hung; while it loads (a large
    // page parsed on a busy machine, the engine's first start), much longer.
    static constexpr int kAnswerMs = 3000;
    static constexpr int kLoadingAnswerMs = 12000;

    explicit WebPreview(QWidget* parent);
    ~WebPreview() override;

    QWidget* Widget() override;
    void ShowPage(const QString& html, const QString& file) override;
    void Reload() override;
    void RevealSourceOffset(qsizetype offset) override;
    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void NewPage();
    void Load();
    void Loaded();
    void Watch();
    void Hung();
    // Runs a script of the pane's own, apart from the page's scripts.
    void RunOwnScript(const QString& script, std::function<void(const QVariant&)> done);
    void WatchClicks();

    QWebEngineProfile* profile_ = nullptr;
    PageScheme* scheme_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QPointer<PreviewPage> page_;
    QTimer watch_;
    quint64 generation_ = 0;  // of the page, so that a dropped page's answers are ignored
    bool asked_ = false;      // a ping is out
    int missed_ = 0;          // looks since then that found it unanswered
    bool loading_ = false;
    bool hung_ = false;
    bool settled_ = false;   // loaded, and the scroll position put back
    bool querying_ = false;  // asking the page where it is scrolled to
    QPointF scroll_;         // the position each new load of the page takes
    QString html_;
    QString file_;
    bool eatRelease_ = false;
};
