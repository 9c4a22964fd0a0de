#pragma once

#include "check/html_check.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class QTimer;

// Runs CheckHtml off the GUI thread, one check at a time, on a thread with
// a stack large enough for Tidy's recursion and within a time limit. A new
// check replaces the one running: that one is told to stop, its report is
// dropped, and the new text is checked as soon as it has stopped.
class HtmlChecker : public QObject {
    Q_OBJECT
public:
    // The check thread's stack: many times what a check within
    // CheckLimits::stack needs, whatever the platform's default for threads.
    static constexpr size_t kStackBytes = size_t(16) << 20;
    // A check that runs longer is told to stop and reports TimeUp.
    static constexpr std::chrono::milliseconds kTimeLimit{20000};

    explicit HtmlChecker(QObject* parent = nullptr);
    ~HtmlChecker() override;

    // For the checks started from now on.
    void SetTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
    void SetLimits(const CheckLimits& limits) { limits_ = limits; }
    const CheckLimits& Limits() const { return limits_; }
    // Runs before each check on its thread, given the check's stop flag.
    void SetBeforeCheck(std::function<void(const std::atomic<CheckStop>&)> hook) { beforeCheck_ = std::move(hook); }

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
    QTimer* timer_ = nullptr;
    std::shared_ptr<std::atomic<CheckStop>> stop_;
    std::chrono::milliseconds timeLimit_ = kTimeLimit;
    CheckLimits limits_;
    std::function<void(const std::atomic<CheckStop>&)> beforeCheck_;
};
