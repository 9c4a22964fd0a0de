#include "preview/engine/web_preview.h"

#include "preview/engine/page_scheme.h"
#include "preview/engine/preview_page.h"
#include "preview/marked_page.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Qt's own call that makes a context the one all others share with (the
// application makes one at its start when asked by Qt::AA_ShareOpenGLContexts).
// Exported by Qt GUI, declared in no public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The engine takes for granted that the application was asked for a shared
// OpenGL context at its start, and crashes without one. Asking there costs
// every run the context and the driver (tens of megabytes, tens of
// milliseconds), so a stand-in is set here, when the pane is first shown. It
// is never created: the view draws in software, and the engine, finding no
// usable context, uses no OpenGL.
// A script of the pane's own with "%A" standing for the attribute that names
// each element's place in the source.
QString OwnScript(QString script) { return script.replace(QLatin1String("%A"), QLatin1String(kSourceOffsetAttribute)); }

void SetShareContext()
{
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(qApp));
}

}  // namespace

WebPreview::WebPreview(QWidget* parent) : QObject(parent)
{
    // The engine's view draws with Qt Quick's software renderer: with OpenGL,
    // the whole main window would be composed through it, and every key
    // typed in the text area would cost a frame of that.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    SetShareContext();
    PageScheme::Register();
    // Off the record: nothing of the page is kept on disk.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    scheme_ = new PageScheme(this);
    profile_->installUrlSchemeHandler(PageScheme::kName, scheme_);
    QWebEngineSettings* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    view_ = new QWebEngineView(parent);
    view_->setObjectName(QStringLiteral("PreviewView"));
    // The engine's menu would offer going back, forward and elsewhere.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    NewPage();

    watch_.setInterval(kAnswerMs);
    connect(&watch_, &QTimer::timeout, this, &WebPreview::Watch);
    watch_.start();
}

WebPreview::~WebPreview()
{
    // The view and its page go before the profile they use.
    delete view_;
}

QWidget* WebPreview::Widget() { return view_; }

void WebPreview::NewPage()
{
    ++generation_;
    asked_ = false;
    missed_ = 0;
    loading_ = false;
    settled_ = false;
    querying_ = false;
    PreviewPage* old = page_;
    page_ = new PreviewPage(profile_, view_);
    connect(page_, &PreviewPage::linkFollowed, this, [this](const QUrl& url) {
        if (openLink)
            openLink(PageScheme::DesktopUrl(url));
    });
    // A load that a newer one cut short finishes without success.
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            Loaded();
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    Hung();
            });
    view_->setPage(page_);
    // The old page goes with its render process, hung or not; later, since
    // this may run in one of its own signals.
    if (old) {
        disconnect(old, nullptr, this, nullptr);
        old->deleteLater();
    }
    WatchClicks();
}

void WebPreview::ShowPage(const QString& html, const QString& file)
{
    html_ = html;
    file_ = file;
    if (querying_)
        return;  // the load after the question takes the newest text
    if (!settled_) {
        Load();
        return;
    }
    // The position the user scrolled to, from the page itself: the view's own
    // report of it lags behind.
    const quint64 generation = generation_;
    RunOwnScript(QStringLiteral("[window.scrollX, window.scrollY]"), [this, generation](const QVariant& value) {
        if (generation != generation_)
            return;
        querying_ = false;
        const QVariantList xy = value.toList();
        if (xy.size() == 2)
            scroll_ = QPointF(xy[0].toDouble(), xy[1].toDouble());
        Load();
    });
    settled_ = false;
    querying_ = true;
}

void WebPreview::Load()
{
    scheme_->SetPage(html_.toUtf8(), file_);
    page_->SetPageUrl(scheme_->PageUrl());
    loading_ = true;
    settled_ = false;
    page_->load(scheme_->PageUrl());
}

void WebPreview::Reload()
{
    NewPage();
    Load();
}

void WebPreview::Loaded()
{
    loading_ = false;
    const quint64 generation = generation_;
    const QString restore =
        QStringLiteral("window.scrollTo(%1, %2); [window.scrollX, window.scrollY]").arg(scroll_.x()).arg(scroll_.y());
    RunOwnScript(restore, [this, generation](const QVariant&) {
        if (generation != generation_ || loading_)
            return;
        settled_ = true;
        if (hung_) {
            hung_ = false;
            if (responsive)
                responsive(true);
        }
        if (pageShown)
            pageShown();
    });
    WatchClicks();
}

void WebPreview::Watch()
{
    if (!view_->isVisible())
        return;
    if (asked_) {
        if (++missed_ * kAnswerMs >= (loading_ ? kLoadingAnswerMs : kAnswerMs))
            Hung();
        return;
    }
    asked_ = true;
    const quint64 generation = generation_;
    RunOwnScript(QStringLiteral("0"), [this, generation](const QVariant&) {
        if (generation == generation_) {
            asked_ = false;
            missed_ = 0;
        }
    });
}

void WebPreview::Hung()
{
    if (!hung_) {
        hung_ = true;
        if (responsive)
            responsive(false);
    }
    // A fresh page in a fresh process; the next change of the text or the
    // user's reload shows the page again.
    NewPage();
}

void WebPreview::RevealSourceOffset(qsizetype offset)
{
    if (!settled_)
        return;
    // The element with the greatest offset at or before the caret; scrolled
    // to only when it is another than last time and out of view.
    const QString script =
        OwnScript(QStringLiteral("(function (at) {"
                                 "  let best = null, bestAt = -1;"
                                 "  for (const e of document.querySelectorAll('[%A]')) {"
                                 "    const v = +e.getAttribute('%A');"
                                 "    if (v <= at && v > bestAt) { best = e; bestAt = v; }"
                                 "  }"
                                 "  if (!best || window.pomuroShown === bestAt) return bestAt;"
                                 "  window.pomuroShown = bestAt;"
                                 "  const r = best.getBoundingClientRect();"
                                 "  if (r.width + r.height > 0 && (r.bottom < 0 || r.top > window.innerHeight))"
                                 "    best.scrollIntoView({block: 'center'});"
                                 "  return bestAt;"
                                 "})(%1)"))
            .arg(offset);
    RunOwnScript(script, [](const QVariant&) {});
}

void WebPreview::RunScript(const QString& script, std::function<void(const QVariant&)> done)
{
    const quint64 generation = generation_;
    page_->runJavaScript(script, QWebEngineScript::MainWorld,
                         [this, generation, done = std::move(done)](const QVariant& value) {
                             if (generation == generation_)
                                 done(value);
                         });
}

void WebPreview::RunOwnScript(const QString& script, std::function<void(const QVariant&)> done)
{
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
}

void WebPreview::WatchClicks()
{
    // The engine draws into a child widget of the view, which takes the mouse.
    if (QWidget* surface = view_->focusProxy())
        surface->installEventFilter(this);
}

bool WebPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && eatRelease_) {
        eatRelease_ = false;
        return true;
    }
    if (e->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, e);
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ControlModifier))
        return QObject::eventFilter(watched, e);
    // Ctrl+click names the element under the mouse to the source.
    eatRelease_ = true;
    const QPointF at = mouse->position() / page_->zoomFactor();
    const QString script = OwnScript(QStringLiteral("(function (x, y) {"
                                                    "  let e = document.elementFromPoint(x, y);"
                                                    "  while (e && !e.hasAttribute('%A')) e = e.parentElement;"
                                                    "  return e ? +e.getAttribute('%A') : -1;"
                                                    "})(%1, %2)"))
                               .arg(at.x())
                               .arg(at.y());
    const quint64 generation = generation_;
    RunOwnScript(script, [this, generation](const QVariant& value) {
        const qsizetype offset = qsizetype(value.toLongLong());
        if (generation == generation_ && value.isValid() && offset >= 0 && sourceClicked)
            sourceClicked(offset);
    });
    return true;
}

extern "C" Q_DECL_EXPORT PreviewEngine* PomuroCreatePreviewEngine(QWidget* parent) { return new WebPreview(parent); }
