/*
 * Answers the engine's requests for addresses of the pane's scheme, the page from memory and other
 * files from the disk. SetPage sets text, address and folder together, and requestStarted compares
 * a request with that address first, then puts any other path to MayServe before opening it.
 */
#include "preview/engine/page_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// Outside its folder a page gets only files of the kinds pages show, so that
// no settings file or journal can be made into a script or a style sheet.
constexpr const char* kPageResources[] = {
    "css", "js",  "mjs", "png", "jpg", "jpeg", "gif", "webp", "svg", "ico",  "bmp", "avif",  "woff", "woff2",
    "ttf", "otf", "mp3", "ogg", "oga", "wav",  "mp4", "webm", "ogv", "html", "htm", "xhtml", "txt",  "json",
};

}  // namespace

// Starting as an empty untitled page gives pageUrl_ a path to compare with before the first
// SetPage.
PageScheme::PageScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) { SetPage(QByteArray(), QString()); }

void PageScheme::Register()
{
    // An unregistered name yields a scheme with an empty name, so a second call ends here.
    if (!QWebEngineUrlScheme::schemeByName(kName).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(kName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void PageScheme::SetPage(const QByteArray& utf8, const QString& file)
{
    page_ = utf8;
    pageUrl_ = QUrl();
    pageUrl_.setScheme(QString::fromLatin1(kName));
    if (file.isEmpty()) {
        folder_.clear();
        pageUrl_.setPath(QStringLiteral("/untitled.html"));
        return;
    }
    const QFileInfo info(file);
    folder_ = QDir::cleanPath(info.absolutePath());
    // The final slash keeps "/a/site" from matching "/a/site2/x.ini"; the root folder already ends
    // in one.
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
    pageUrl_.setPath(QDir::cleanPath(info.absoluteFilePath()));
}

QUrl PageScheme::DesktopUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kName))
        return url;
    QUrl file = QUrl::fromLocalFile(url.path());
    // fromLocalFile takes a bare path, so the fragment is carried over separately; a query is
    // dropped.
    file.setFragment(url.fragment());
    return file;
}

bool PageScheme::MayServe(const QString& path) const
{
    if (folder_.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return false;
    // Cleaned before the comparison, so "/a/site/../x.ini" counts as "/a/x.ini", outside
    // "/a/site/".
    const QString clean = QDir::cleanPath(path);
    if (clean.startsWith(folder_))
        return true;
    const QString suffix = QFileInfo(clean).suffix().toLower();
    for (const char* kind : kPageResources)
        if (suffix == QLatin1String(kind))
            return true;
    return false;
}

void PageScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    // Only paths are compared, so a query makes no difference; coming before MayServe, this also
    // serves a page without a folder.
    if (url.path() == pageUrl_.path()) {
        // The job owns the buffer, which has to outlive this call while the engine reads it.
        auto* body = new QBuffer(job);
        body->setData(page_);
        body->open(QIODevice::ReadOnly);
        // The charset of the reply outweighs any declaration in the page.
        job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
        return;
    }
    const QString path = url.path();
    if (!MayServe(path) || !QFileInfo(path).isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QMimeDatabase mime;
    // The type comes from the file's name alone; its contents are not examined.
    job->reply(mime.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(), file);
}
