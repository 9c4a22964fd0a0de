#pragma once

#include "check/html_check.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

// Runs CheckHtml off the GUI thread, one check at a time. A new check
// replaces the one running: that one is told to stop, its report is dropped,
// and the new text is checked as soon as it has stopped.
class HtmlChecker : public QObject {
    Q_OBJECT
public:
    explicit HtmlChecker(QObject* parent = nullptr);
    ~HtmlChecker() override;

    // Starts checking text; returns the number finished() will carry.
    quint64 Start(QString text);
    bool Running() const { return thread_ != nullptr; }

signals:
    // The report of the latest check started; never one of a replaced check.
    void finished(quint64 id, const CheckReport& report);

private:
    void Launch();
    void Finished(quint64 id, CheckReport report);

    struct Job {
        quint64 id = 0;
        QString text;
    };
    quint64 lastId_ = 0;
    std::optional<Job> pending_;
    QThread* thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
};
