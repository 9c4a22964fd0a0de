#include "check/html_checker.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

HtmlChecker::HtmlChecker(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CheckReport>();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    // The check looks at the flag as it reads, as for a replaced check.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (stop_) {
            CheckStop none = CheckStop::None;
            stop_->compare_exchange_strong(none, CheckStop::TimeUp);
            stop_->notify_all();
        }
    });
}

HtmlChecker::~HtmlChecker()
{
    pending_.reset();
    if (thread_) {
        stop_->store(CheckStop::Cancel);
        stop_->notify_all();
        thread_->wait();
        delete thread_;
    }
}

quint64 HtmlChecker::Start(QString text)
{
    pending_ = Job{++lastId_, std::move(text)};
    if (thread_) {
        stop_->store(CheckStop::Cancel);  // the pending check starts once it has stopped
        stop_->notify_all();
    } else {
        Launch();
    }
    return lastId_;
}

void HtmlChecker::Launch()
{
    Job job = std::move(*pending_);
    pending_.reset();
    stop_ = std::make_shared<std::atomic<CheckStop>>(CheckStop::None);
    QPointer<HtmlChecker> self(this);
    thread_ = QThread::create([self, job = std::move(job), stop = stop_, limits = limits_,
                               before = beforeCheck_]() mutable {
        if (before)
            before(*stop);
        CheckReport report = CheckHtml(job.text, stop.get(), limits);
        job.text = QString();  // let the copy of a large page go before the report travels
        const quint64 id = job.id;
        // The checker waits for this thread before it goes, so it still
        // lives when the report is posted.
        QMetaObject::invokeMethod(
            self.data(), [self, id, report = std::move(report)]() mutable {
                if (self)
                    self->Finished(id, std::move(report));
            },
            Qt::QueuedConnection);
    });
    thread_->setStackSize(uint(kStackBytes));
    thread_->start();
    timer_->start(timeLimit_);
}

void HtmlChecker::Finished(quint64 id, CheckReport report)
{
    timer_->stop();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    if (pending_) {
        Launch();
        return;
    }
    if (id == lastId_ && report.stopped != CheckStopped::Cancelled)
        emit finished(id, report);
}
