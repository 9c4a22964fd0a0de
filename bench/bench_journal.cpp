// The journal's cost on the GUI thread: one typed character with the
// journal recording it, at 4,000 and 400,000 lines, against the same with no
// journal; and the longest the GUI thread is held while a 40 MB document
// (400,000 lines) is journaled for the first time under continuous typing,
// plain or with a mark on every line (a Shift_JIS page that spells a
// character in its twin code), and how soon its snapshot is on disk.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "journal/journal.h"
#include "platform/qt_platform.h"
#include "shell/application.h"
#include "shell/journal_hooks.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <map>
#include <tuple>
#include <memory>

namespace {

struct Session {
    QtPlatform platform;
    std::unique_ptr<Application> app;
};

bool JournalOnDisk(Journal& journal)
{
    return !journal.capturing() && QFileInfo::exists(journal.path());
}

void WaitForJournal(Journal& journal)
{
    QElapsedTimer timer;
    timer.start();
    while (!JournalOnDisk(journal) && timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The large document with one character on every line written in its twin
// code (≒ as 0x8790 rather than 0x81E0), as a page of the NEC rows reads.
DocumentText MarkedLargeDocument(int lines)
{
    DocumentText document = LinedDocument(LargeDocument(lines, LineEnd::Lf));
    QString& text = document.text;
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = text.indexOf(QChar(kLineBreak), at + 1)) {
        const qsizetype mark = at == 0 ? 1 : at + 2;
        if (mark < text.size()) {
            text[mark] = u'≒';
            document.marks.push_back({mark, 0x8790});
        }
    }
    return document;
}

// One editor per document size, journal state and marks, shown, with a
// document the user has changed.
Session& EditorWith(int lines, bool journalOn, bool marked = false)
{
    static std::map<std::tuple<int, bool, bool>, std::unique_ptr<Session>> sessions;
    auto& s = sessions[{lines, journalOn, marked}];
    if (!s) {
        s = std::make_unique<Session>();
        s->app = std::make_unique<Application>(s->platform, QString());
        Editor& editor = s->app->editor();
        if (!journalOn)
            delete JournalOf(editor);
        if (marked)
            s->app->mainWindow().Text1().SetDocument(MarkedLargeDocument(lines));
        else
            s->app->mainWindow().Text1().SetText(LargeDocument(lines));
        s->app->mainWindow().Text1().SetSelText(QStringLiteral("x"));  // the user's change
        s->app->Show();
        QApplication::processEvents();
        if (journalOn)
            WaitForJournal(*JournalOf(editor));
    }
    return *s;
}

void Key(TextArea& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&text, &press);
}

void TypeCharacter(benchmark::State& state)
{
    const int lines = int(state.range(0));
    TextArea& text = EditorWith(lines, state.range(1) != 0, state.range(2) != 0).app->mainWindow().Text1();
    const int middle = text.document()->blockCount() / 2;
    text.SetFocus();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A line of its own for each character, in the middle of the page.
        text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(middle + iteration++ % 1000)));
        QApplication::processEvents();
        state.ResumeTiming();
        Key(text);
    }
}

// Continuous typing, a character every 10 ms for 4 s, starting on a 40 MB
// document just put in: the first character starts the journal's snapshot,
// read in slices between the keystrokes. Reports the longest single hold of
// the GUI thread (a keystroke, or one pass of the event loop) and how long
// the journal took to reach the disk.
void LongestStallWhileJournaling(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QtPlatform platform;
        auto app = std::make_unique<Application>(platform, QString());
        TextArea& text = app->mainWindow().Text1();
        if (state.range(1))
            text.SetDocument(MarkedLargeDocument(400000));
        else
            text.SetText(LargeDocument(400000));
        app->editor().state.Modified = 0;
        app->Show();
        QApplication::processEvents();
        Journal* journal = JournalOf(app->editor());
        journal->TakeLongestHoldNs();
        if (state.range(0) == 0) {
            delete journal;
            journal = nullptr;
        }
        text.SetFocus();
        state.ResumeTiming();

        QElapsedTimer clock, piece;
        clock.start();
        qint64 longest = 0, longestKey = 0, longestCapturing = 0;
        int passes = 0, passesOver16ms = 0;
        qint64 onDiskAt = -1, capturedAt = -1;
        int keys = 0;
        while (clock.elapsed() < 4000) {
            piece.start();
            Key(text);
            longestKey = qMax(longestKey, piece.nsecsElapsed());
            ++keys;
            const qint64 next = clock.elapsed() + 10;
            while (clock.elapsed() < next) {
                const bool capturing = journal && journal->capturing();
                piece.start();
                QApplication::processEvents();
                longest = qMax(longest, piece.nsecsElapsed());
                ++passes;
                passesOver16ms += piece.nsecsElapsed() > 16000000;
                if (capturing)
                    longestCapturing = qMax(longestCapturing, piece.nsecsElapsed());
            }
            if (journal && capturedAt < 0 && !journal->capturing())
                capturedAt = clock.elapsed();
            if (journal && onDiskAt < 0 && JournalOnDisk(*journal))
                onDiskAt = clock.elapsed();
        }
        state.counters["longest_event_ms"] = double(longest) / 1e6;
        state.counters["longest_key_ms"] = double(longestKey) / 1e6;
        state.counters["longest_slice_ms"] = double(longestCapturing) / 1e6;
        state.counters["longest_journal_ms"] = journal ? double(journal->TakeLongestHoldNs()) / 1e6 : 0.0;
        state.counters["keys"] = keys;
        state.counters["passes"] = passes;
        state.counters["passes_over_16ms"] = passesOver16ms;
        state.counters["journal_on_disk_ms"] = double(onDiskAt);
        state.counters["captured_ms"] = double(capturedAt);
        state.PauseTiming();
        if (journal)
            journal->End();
        app.reset();
        state.ResumeTiming();
    }
}

// For comparison: reading the whole 40 MB document with its marks at once,
// as a snapshot taken in one piece on the GUI thread would.
void WholeDocumentOnce(benchmark::State& state)
{
    TextArea text;
    text.SetDocument(MarkedLargeDocument(400000));
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Document());
}

}  // namespace

BENCHMARK(TypeCharacter)
    ->ArgNames({"lines", "journal", "marked"})
    ->Args({4000, 0, 0})
    ->Args({4000, 1, 0})
    ->Args({400000, 0, 0})
    ->Args({400000, 1, 0})
    ->Args({4000, 1, 1})
    ->Args({400000, 0, 1})
    ->Args({400000, 1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(LongestStallWhileJournaling)
    ->ArgNames({"journal", "marked"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WholeDocumentOnce)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
