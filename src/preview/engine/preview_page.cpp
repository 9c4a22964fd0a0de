#include "preview/engine/preview_page.h"

namespace {

// The page a link with a target opens: it hands the address on and goes.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, PreviewPage* opener) : QWebEnginePage(profile, opener), opener_(opener)
    {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        emit opener_->linkFollowed(url);
        deleteLater();
        return false;
    }

private:
    PreviewPage* opener_;
};

}  // namespace

PreviewPage::PreviewPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    // No camera, microphone, place, notifications or screen for the page.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;  // frames of the page are its contents
    const bool samePage = url.adjusted(QUrl::RemoveFragment) == pageUrl_.adjusted(QUrl::RemoveFragment);
    if (type == NavigationTypeLinkClicked) {
        if (samePage && url.hasFragment())
            return true;
        emit linkFollowed(url);
        return false;
    }
    return samePage && type != NavigationTypeFormSubmitted;
}

QWebEnginePage* PreviewPage::createWindow(WebWindowType) { return new NewWindowCatcher(profile(), this); }
