#include "check/html_checker.h"

#include <QPointer>
#include <QThread>

HtmlChecker::HtmlChecker(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CheckReport>();
}

HtmlChecker::~HtmlChecker()
{
    pending_.reset();
    if (thread_) {
        cancel_->store(true);
        thread_->wait();
        delete thread_;
    }
}

quint64 HtmlChecker::Start(QString text)
{
    pending_ = Job{++lastId_, std::move(text)};
    if (thread_)
        cancel_->store(true);  // the pending check starts once it has stopped
    else
        Launch();
    return lastId_;
}

void HtmlChecker::Launch()
{
    Job job = std::move(*pending_);
    pending_.reset();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<HtmlChecker> self(this);
    thread_ = QThread::create([self, job = std::move(job), cancel = cancel_]() mutable {
        CheckReport report = CheckHtml(job.text, cancel.get());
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
    thread_->start();
}

void HtmlChecker::Finished(quint64 id, CheckReport report)
{
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    if (pending_) {
        Launch();
        return;
    }
    if (id == lastId_ && !report.cancelled)
        emit finished(id, report);
}
