#pragma once

#include <QUrl>
#include <QWebEnginePage>

// The pane's page: it shows the document and nothing else. A link the user
// follows (or a page opened in a new window) goes to the desktop's browser;
// the page's own attempts to go elsewhere are refused; in-page jumps stay.
class PreviewPage : public QWebEnginePage {
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile* profile, QObject* parent);

    // The address the pane loads; the page may only show it.
    void SetPageUrl(const QUrl& url) { pageUrl_ = url; }

signals:
    void linkFollowed(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    QUrl pageUrl_;
};
