#include "shell/document_loader.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How long a load may take before it shows its progress.
int progressDelayMs = 500;
constexpr int kProgressSteps = 1000;
// How often a fill lets the window run.
constexpr int kPumpMs = 30;

class LoadWatcher;

// What the loading thread and the GUI thread share. The thread may outlive
// the watcher (a read that blocks for ever is given up, not waited for).
struct LoadJob {
    QString path;
    std::optional<TextEncoding> encoding;  // none: as the bytes call for
    ReadProgress progress;

    std::mutex mutex;  // guards the rest
    LoadWatcher* watcher = nullptr;  // null once given up
    bool finished = false;
    LoadedDocument result;
};

void RunLoad(const std::shared_ptr<LoadJob>& job);

// The GUI side of one load: the progress window, the held-back input and the
// hand-over of the result.
class LoadWatcher final : public QObject {
public:
    LoadWatcher(Editor& editor, std::shared_ptr<LoadJob> job, std::function<void(LoadedDocument&)> done)
        : QObject(editor.form1), editor_(editor), job_(std::move(job)), done_(std::move(done))
    {
        editor.documentLoad = this;
        qApp->installEventFilter(this);
        clock_.start();
        ticker_.setInterval(qMin(50, qMax(1, progressDelayMs)));
        connect(&ticker_, &QTimer::timeout, this, &LoadWatcher::Tick);
        ticker_.start();
    }

    ~LoadWatcher() override
    {
        Abandon();
        if (!ended_)
            CleanUp();
        delete progressWindow_.data();
    }

    // The watcher of a document going into the text area instead of a read:
    // the same window and held input, and Cancel asks the fill to stop.
    void WatchFill() { filling_ = true; }

    // Between two slices of the fill: shows how far it is, lets the window
    // run now and then, and says whether to go on.
    bool FillStep(double done)
    {
        fillDone_ = done;
        if (!pumped_.isValid() || pumped_.elapsed() >= kPumpMs) {
            QCoreApplication::processEvents();
            pumped_.start();
        }
        return !fillCancelled_;
    }

    // Called on the GUI thread once the loading thread has finished.
    void Finished()
    {
        LoadedDocument result;
        {
            std::lock_guard lock(job_->mutex);
            if (!job_->watcher)
                return;
            job_->watcher = nullptr;
            result = std::move(job_->result);
        }
        End(result);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Escape cancels, wherever it is pressed (Qt's own Escape of the
        // progress window competes with the other windows' shortcuts).
        if (progressWindow_ && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)
            && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) {
            Cancel();
            return true;
        }
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        // Only the progress window takes clicks while the file comes in: a
        // click or a menu shortcut (which goes to its action) for anything
        // else waits. Input reaches a window first and then its widgets; it
        // is held back at the widgets.
        if (e->type() != QEvent::Shortcut && !watched->isWidgetType())
            return false;
        const bool typing = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease
                            || e->type() == QEvent::InputMethod;
        bool atProgress = false;
        for (QObject* o = watched; o; o = o->parent())
            atProgress = atProgress || (progressWindow_ && o == progressWindow_);
        if (atProgress && !typing)
            return false;
        // Typing waits for the document and then goes on in it, also when
        // the progress window has the focus (it comes up while the user
        // types, and a space there would press its Cancel button); clicks,
        // menus and drops are dropped.
        if (typing)
            heldKeys_.push_back({atProgress ? static_cast<QObject*>(&editor_.Text1()) : watched,
                                 std::unique_ptr<QEvent>(e->clone())});
        return true;
    }

private:
    void Tick()
    {
        if (!progressWindow_ && clock_.elapsed() >= progressDelayMs)
            ShowProgress();
        if (!progressWindow_)
            return;
        // Its Escape cancels without a signal of its own.
        if (progressWindow_->wasCanceled()) {
            Cancel();
            return;
        }
        UpdateProgress();
    }

    void ShowProgress()
    {
        progressWindow_ = new QProgressDialog(editor_.form1);
        progressWindow_->setObjectName(QStringLiteral("DocumentLoadProgress"));
        progressWindow_->setWindowTitle(QStringLiteral("読み込み"));
        progressWindow_->setLabelText(
            QStringLiteral("%1 を読み込んでいます…").arg(DisplayPath(job_->path)));
        auto* cancel = new QPushButton(QStringLiteral("キャンセル"), progressWindow_);
        cancel->setObjectName(QStringLiteral("CancelLoad"));
        progressWindow_->setCancelButton(cancel);
        progressWindow_->setWindowModality(Qt::WindowModal);
        progressWindow_->setAutoReset(false);
        progressWindow_->setAutoClose(false);
        progressWindow_->setMinimumDuration(0);
        progressWindow_->setRange(0, kProgressSteps);
        connect(progressWindow_, &QProgressDialog::canceled, this, &LoadWatcher::Cancel);
        // Escape hides the window without a canceled signal.
        connect(progressWindow_, &QDialog::rejected, this, &LoadWatcher::Cancel);
        UpdateProgress();
        progressWindow_->show();
        progressWindow_->activateWindow();
        cancel->setFocus();
    }

    void UpdateProgress()
    {
        if (filling_) {
            progressWindow_->setRange(0, kProgressSteps);
            progressWindow_->setValue(int(kProgressSteps * fillDone_));
            return;
        }
        const qint64 total = job_->progress.bytesTotal;
        const qint64 read = job_->progress.bytesRead;
        if (total <= 0 || read >= total) {
            // A file that does not tell its size, or one being decoded: a
            // bar that only shows work.
            progressWindow_->setRange(0, 0);
            return;
        }
        progressWindow_->setRange(0, kProgressSteps);
        progressWindow_->setValue(int(kProgressSteps * read / total));
    }

    // The user gave up: the loading thread stops at its next step, or is
    // left to itself if it is stuck in a read.
    void Cancel()
    {
        if (filling_) {
            fillCancelled_ = true;
            return;
        }
        if (ended_)
            return;
        job_->progress.cancelled = true;
        Abandon();
        LoadedDocument result;
        result.read.cancelled = true;
        End(result);
    }

    void Abandon()
    {
        std::lock_guard lock(job_->mutex);
        job_->progress.cancelled = true;
        job_->watcher = nullptr;
    }

    void End(LoadedDocument& result)
    {
        CleanUp();
        auto done = std::move(done_);
        deleteLater();
        if (done)
            done(result);
    }

    void CleanUp()
    {
        ended_ = true;
        ticker_.stop();
        qApp->removeEventFilter(this);
        // Possibly inside the progress window's own canceled signal: it
        // goes once that has returned.
        if (progressWindow_) {
            progressWindow_->hide();
            progressWindow_->deleteLater();
        }
        if (editor_.documentLoad == this)
            editor_.documentLoad = nullptr;
        for (auto& [receiver, event] : heldKeys_)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        heldKeys_.clear();
    }

    Editor& editor_;
    std::shared_ptr<LoadJob> job_;
    std::function<void(LoadedDocument&)> done_;
    QElapsedTimer clock_;
    QTimer ticker_;
    QPointer<QProgressDialog> progressWindow_;
    bool ended_ = false;
    bool filling_ = false;
    bool fillCancelled_ = false;
    double fillDone_ = 0;
    QElapsedTimer pumped_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> heldKeys_;
};

void RunLoad(const std::shared_ptr<LoadJob>& job)
{
    LoadedDocument result;
    result.read = ReadDocumentFile(job->path, job->encoding, &job->progress);
    std::lock_guard lock(job->mutex);
    job->finished = true;
    if (!job->watcher)
        return;  // given up: what was read goes with this thread
    job->result = std::move(result);
    QMetaObject::invokeMethod(job->watcher, [watcher = job->watcher] { watcher->Finished(); },
                              Qt::QueuedConnection);
}

}  // namespace

QObject* StartDocumentLoad(Editor& editor, const QString& path, std::function<void(LoadedDocument&)> done,
                           std::optional<TextEncoding> encoding)
{
    auto job = std::make_shared<LoadJob>();
    job->path = path;
    job->encoding = encoding;
    auto* watcher = new LoadWatcher(editor, job, std::move(done));
    job->watcher = watcher;
    std::thread([job] { RunLoad(job); }).detach();
    return watcher;
}

LoadedDocument LoadDocument(Editor& editor, const QString& path, std::optional<TextEncoding> encoding)
{
    std::optional<LoadedDocument> loaded;
    QEventLoop loop;
    QPointer<QObject> watcher = StartDocumentLoad(
        editor, path,
        [&](LoadedDocument& result) {
            loaded = std::move(result);
            loop.quit();
        },
        encoding);
    if (!loaded)
        loop.exec();
    if (!loaded) {
        // The program is ending and left this loop: the load is given up
        // and must not call back into this finished frame.
        delete watcher.data();
        LoadedDocument given;
        given.read.cancelled = true;
        return given;
    }
    return std::move(*loaded);
}

DocumentFill::DocumentFill(Editor& editor, const QString& path)
{
    auto job = std::make_shared<LoadJob>();
    job->path = path;
    job->finished = true;
    auto* watcher = new LoadWatcher(editor, job, nullptr);
    watcher->WatchFill();
    watcher_ = watcher;
}

DocumentFill::~DocumentFill() { delete watcher_.data(); }

std::function<bool(double)> DocumentFill::Step() const
{
    return [watcher = watcher_](double done) {
        return watcher && static_cast<LoadWatcher*>(watcher.data())->FillStep(done);
    };
}

void SetDocumentLoadProgressDelay(int ms) { progressDelayMs = ms; }

bool DocumentLoading(const Editor& editor) { return !editor.documentLoad.isNull(); }
