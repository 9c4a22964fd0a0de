#pragma once

#include "highlight/html_scanner.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

// A line whose scanner state at its start or end is not plain text, the
// states packed as a line's data keeps them.
struct SeededLine {
    int number;
    quint32 entry;
    quint32 exit;
};

// Scans every line of lined text (lines joined by kLineBreak) from the top;
// returns the lines that start or end outside plain text, in order, and sets
// lineCount. Gives up, returning nothing, when stop is requested.
std::vector<SeededLine> ScanAllLines(QStringView lined, int* lineCount, std::stop_token stop = {});

// ScanAllLines on a thread of its own, for a large document while the text
// area takes it in: the states of all its lines are then known without a
// pass over the widget's lines. `done` runs on the thread of `receiver` when
// the scan has finished, unless the seed was destroyed first.
class StateSeed {
public:
    StateSeed(QString lined, QObject* receiver, std::function<void()> done);
    StateSeed(const StateSeed&) = delete;
    StateSeed& operator=(const StateSeed&) = delete;

    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Valid once Finished().
    int LineCount() const { return lineCount_; }
    const std::vector<SeededLine>& Lines() const { return lines_; }

private:
    std::vector<SeededLine> lines_;
    int lineCount_ = 0;
    std::atomic<bool> finished_{false};
    // Last, so that it goes first: its destruction stops the scan and waits
    // for it.
    std::jthread thread_;
};
