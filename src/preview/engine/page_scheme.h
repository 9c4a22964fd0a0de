#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The address scheme the pane's page is served from: the document as the
// editor holds it (UTF-8, whatever the page declares) at its own path, and
// the files the page names from the disk. A page of no file has no base: it
// gets nothing but itself.
class PageScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr char kName[] = "pomuro";

    explicit PageScheme(QObject* parent = nullptr);

    // Registers the scheme with the engine; before its first page.
    static void Register();

    // The page to serve: its text and its file ("" when it has none).
    void SetPage(const QByteArray& utf8, const QString& file);
    QUrl PageUrl() const { return pageUrl_; }
    // A file address for an address of the scheme, as the desktop opens it.
    static QUrl DesktopUrl(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    bool MayServe(const QString& path) const;

    QByteArray page_;
    QString folder_;  // the page's folder with a final "/", "" for none
    QUrl pageUrl_;
};
