#include "shell/document_loader.h"

#include "editor/editor.h"
#include "editor/text_area.h"
#include "shell/load_progress.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How long a load may take before it shows its progress.
int progressDelayMs = 500;
// How long every read waits before it starts (a test's seam); read by the
// loading threads, which follow a change at once. -1 until the environment
// is read.
std::atomic<int> slowdownMs{-1};
// How often a fill lets the window run.
constexpr int kPumpMs = 30;

int Slowdown()
{
    int ms = slowdownMs;
    if (ms < 0) {
        ms = qMax(0, qEnvironmentVariableIntValue("POMURO_SLOW_LOAD_MS"));
        int unread = -1;
        if (!slowdownMs.compare_exchange_strong(unread, ms))
            ms = unread;
    }
    return ms;
}

bool IsTyping(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

// The input of the main window while a document comes in: typing is held
// and goes on once the document is in, in the order typed; clicks, wheels,
// drops and menu shortcuts are dropped, but for the progress's own
// キャンセル. A modal question asked meanwhile (an error, a cancelled load)
// gets its input as usual. One hold covers a read and the fill that follows
// it, so that no key can pass another between the two.
class InputHold final : public QObject {
public:
    explicit InputHold(Editor& editor) : editor_(editor)
    {
        editor.documentLoad = this;
        qApp->installEventFilter(this);
    }

    ~InputHold() override
    {
        qApp->removeEventFilter(this);
        if (editor_.documentLoad == this)
            editor_.documentLoad = nullptr;
        // Sent, not posted: they go in before anything typed later, which
        // the window system delivers only once control is back in the loop.
        auto held = std::move(held_);
        for (auto& [receiver, event] : held)
            if (receiver)
                QCoreApplication::sendEvent(receiver, event.get());
    }

    // The hold of the load under way, or a new one.
    static std::shared_ptr<InputHold> Of(Editor& editor)
    {
        if (auto* running = dynamic_cast<InputHold*>(editor.documentLoad.data()))
            if (auto shared = running->self_.lock())
                return shared;
        auto hold = std::make_shared<InputHold>(editor);
        hold->self_ = hold;
        return hold;
    }

    // The progress shown, whose キャンセル takes clicks and whose cancel
    // Escape runs, wherever the focus is; none when it is hidden.
    void ShowingProgress(QWidget* progress, std::function<void()> cancel)
    {
        progress_ = progress;
        cancel_ = std::move(cancel);
        progressShown_ = progressShown_ || progress;
    }
    // The progress was shown once in this hold: a fill after a read shows its
    // own at once.
    bool ProgressWasShown() const { return progressShown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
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
        // Input reaches a window first and then its widgets; it is held
        // back at the widgets. A menu shortcut goes to its action.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget && type != QEvent::Shortcut)
            return false;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && widget
            && (widget == modal || modal->isAncestorOf(widget)))
            return false;
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && cancel_
            && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel)) {
            // Taken as the widget's own key, so that no shortcut runs and the
            // press follows.
            e->accept();
            if (type == QEvent::KeyPress) {
                auto cancel = cancel_;
                cancel();
            }
            return true;
        }
        const bool atProgress = progress_ && widget && (widget == progress_ || progress_->isAncestorOf(widget));
        if (IsTyping(type)) {
            // A key sent to the progress goes to the document too: a space
            // there must not press キャンセル.
            QWidget* receiver = atProgress ? &editor_.Text1() : widget;
            held_.push_back({receiver, std::unique_ptr<QEvent>(e->clone())});
            return true;
        }
        if (type == QEvent::ShortcutOverride)
            return false;
        // Clicks on the progress, キャンセル among them, go through.
        return !atProgress;
    }

private:
    Editor& editor_;
    std::weak_ptr<InputHold> self_;
    QPointer<QWidget> progress_;
    std::function<void()> cancel_;
    bool progressShown_ = false;
    std::vector<std::pair<QPointer<QWidget>, std::unique_ptr<QEvent>>> held_;
};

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

// The GUI side of one read or one fill: its progress after the delay, the
// hold on the input and the hand-over of the result.
class LoadWatcher final : public QObject {
public:
    LoadWatcher(Editor& editor, std::shared_ptr<LoadJob> job, std::function<void(LoadedDocument&)> done)
        : QObject(editor.form1), editor_(editor), job_(std::move(job)), done_(std::move(done)),
          hold_(InputHold::Of(editor))
    {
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
    }

    // The watcher of a document going into the text area instead of a read:
    // the same progress and held input, and Cancel asks the fill to stop.
    // After a read whose progress showed, it shows at once.
    void WatchFill()
    {
        filling_ = true;
        if (hold_->ProgressWasShown())
            ShowProgress();
    }

    std::shared_ptr<void> Hold() const { return hold_; }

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

private:
    void Tick()
    {
        if (!progress_ && clock_.elapsed() >= progressDelayMs)
            ShowProgress();
        if (progress_)
            UpdateProgress();
    }

    void ShowProgress()
    {
        if (progress_)
            return;
        progress_ = new LoadProgress(job_->path, &editor_.MainForm().Status());
        connect(progress_, &LoadProgress::cancelled, this, &LoadWatcher::Cancel);
        editor_.MainForm().Status().AddLoadProgress(progress_);
        UpdateProgress();
        progress_->show();
        hold_->ShowingProgress(progress_, [this] { Cancel(); });
    }

    void UpdateProgress()
    {
        if (filling_) {
            progress_->SetDone(fillDone_);
            return;
        }
        const qint64 total = job_->progress.bytesTotal;
        const qint64 read = job_->progress.bytesRead;
        // A file that does not tell its size, or one being decoded: a bar
        // that only shows work.
        progress_->SetDone(total <= 0 || read >= total ? -1 : double(read) / double(total));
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

    // The result goes with the hold on the input: what was typed goes on
    // once the caller has put the document in and let the result go.
    void End(LoadedDocument& result)
    {
        result.heldInput = hold_;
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
        hold_->ShowingProgress(nullptr, nullptr);
        // Possibly inside the progress's own clicked signal: it goes once
        // that has returned.
        if (progress_) {
            progress_->hide();
            progress_->deleteLater();
        }
        hold_.reset();
    }

    Editor& editor_;
    std::shared_ptr<LoadJob> job_;
    std::function<void(LoadedDocument&)> done_;
    std::shared_ptr<InputHold> hold_;
    QElapsedTimer clock_;
    QTimer ticker_;
    QPointer<LoadProgress> progress_;
    bool ended_ = false;
    bool filling_ = false;
    bool fillCancelled_ = false;
    double fillDone_ = 0;
    QElapsedTimer pumped_;
};

// Waits out the test's slowdown, unless the load is given up meanwhile.
void WaitSlowdown(const LoadJob& job)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < Slowdown() && !job.progress.cancelled)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void RunLoad(const std::shared_ptr<LoadJob>& job)
{
    WaitSlowdown(*job);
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
    heldInput_ = watcher->Hold();
    watcher_ = watcher;
}

// The held typing goes on once the watcher and its progress are gone.
DocumentFill::~DocumentFill()
{
    delete watcher_.data();
    heldInput_.reset();
}

std::function<bool(double)> DocumentFill::Step() const
{
    return [watcher = watcher_](double done) {
        return watcher && static_cast<LoadWatcher*>(watcher.data())->FillStep(done);
    };
}

void SetDocumentLoadProgressDelay(int ms) { progressDelayMs = ms; }

void SetDocumentLoadSlowdown(int ms) { slowdownMs = qMax(0, ms); }

bool DocumentLoading(const Editor& editor) { return !editor.documentLoad.isNull(); }
