#include "highlight/html_state_seed.h"

#include "document/text_model.h"

#include <QMetaObject>

std::vector<SeededLine> ScanAllLines(QStringView lined, int* lineCount, std::stop_token stop)
{
    std::vector<SeededLine> lines;
    HtmlState state;
    int number = 0;
    for (qsizetype from = 0;; ++number) {
        if ((number & 4095) == 0 && stop.stop_requested()) {
            *lineCount = 0;
            return {};
        }
        const qsizetype end = lined.indexOf(QChar(kLineBreak), from);
        const QStringView line = lined.sliced(from, (end < 0 ? lined.size() : end) - from);
        const HtmlState exit = ScanHtmlLine(line, state, nullptr);
        if (!state.IsText() || !exit.IsText())
            lines.push_back({number, state.Pack(), exit.Pack()});
        state = exit;
        if (end < 0)
            break;
        from = end + 1;
    }
    *lineCount = number + 1;
    return lines;
}

StateSeed::StateSeed(QString lined, QObject* receiver, std::function<void()> done)
{
    thread_ = std::jthread([this, lined = std::move(lined), receiver,
                            done = std::move(done)](std::stop_token stop) mutable {
        lines_ = ScanAllLines(lined, &lineCount_, stop);
        lined = QString();  // the text's memory goes as soon as it is read
        if (stop.stop_requested())
            return;
        finished_.store(true, std::memory_order_release);
        // Queued, so it runs on the receiver's thread; dropped if the
        // receiver is gone by then (it outlives this thread, which its
        // seed's destruction waits for).
        QMetaObject::invokeMethod(receiver, std::move(done), Qt::QueuedConnection);
    });
}
