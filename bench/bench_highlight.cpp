// Source colours and line numbers on and off, on small and large documents
// with CR LF and LF breaks: opening (text set and first paint), one typed
// character at the start, middle and end (with its repaint), and scrolling
// from the top to the end (with the paint there). With colours on, each
// figure should stay within 10 % of the one with them off.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "editor/text_area.h"
#include "highlight/html_states.h"
#include "highlight/source_view.h"
#include "platform/qt_platform.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

struct Session {
    QtPlatform platform;
    std::unique_ptr<Application> app;
    TextArea& Text() { return app->mainWindow().Text1(); }
};

QString Document(int lines, bool lf)
{
    QString text = LargeDocument(lines);
    if (lf)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void Switch(Session& s, bool on)
{
    // POMURO_BENCH_VIEW=1 switches only the colours, 2 only the line numbers.
    static const int mask = qEnvironmentVariableIsSet("POMURO_BENCH_VIEW") ? qEnvironmentVariableIntValue("POMURO_BENCH_VIEW") : 3;
    s.app->mainWindow().Source().SetHighlight(on && (mask & 1));
    s.app->mainWindow().Source().SetLineNumbers(on && (mask & 2));
}

Session& NewSession(bool on)
{
    // One editor for the process, kept to its end (a second application in
    // the same process would find the first one's journal and ask about it),
    // emptied for each benchmark.
    static Session* session = nullptr;
    if (!session) {
        session = new Session;
        session->app = std::make_unique<Application>(session->platform, QString());
        session->app->Show();
    }
    session->Text().SetText(QString());
    Switch(*session, on);
    QApplication::processEvents();
    return *session;
}

// One shown editor per document (or more, told apart by `copy`), with the
// switches as asked.
Session& EditorWith(int lines, bool lf, bool on, int copy = 0)
{
    static auto& sessions = *new std::map<std::tuple<int, bool, int>, std::unique_ptr<Session>>;
    auto& s = sessions[{lines, lf, copy}];
    if (!s) {
        s = std::make_unique<Session>();
        s->app = std::make_unique<Application>(s->platform, QString());
        s->Text().SetText(Document(lines, lf));
        s->app->Show();
        QApplication::processEvents();
    }
    Switch(*s, on);
    QApplication::processEvents();
    return *s;
}

void Open(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool lf = state.range(1);
    const bool on = state.range(2);
    const QString text = Document(lines, lf);
    Session& s = NewSession(on);
    for (auto _ : state) {
        s.Text().SetText(text);
        s.Text().viewport()->repaint();
        state.PauseTiming();
        s.Text().SetText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

constexpr int kLinesUsed = 1000;

void TypeCharacter(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool lf = state.range(1);
    const bool on = state.range(2);
    const int where = int(state.range(3));
    TextArea& text = EditorWith(lines, lf, on).Text();
    const int blocks = text.document()->blockCount();
    const int first = where == 0 ? 0 : where == 1 ? blocks / 2 : blocks - kLinesUsed - 1;
    text.SetFocus();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A line of its own for every iteration; the caret's jump is not timed.
        const int line = first + iteration++ % kLinesUsed;
        text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(line)));
        QApplication::processEvents();
        text.viewport()->repaint();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&text, &press);
        QApplication::processEvents();
    }
}

// The line typed on: the first (where 0), the middle one (1) or the one
// before the last (2).
QTextBlock TypingLine(const TextArea& text, int where)
{
    const int blocks = text.document()->blockCount();
    return text.document()->findBlockByNumber(where == 0 ? 0 : where == 1 ? blocks / 2 : blocks - 2);
}

// A character typed and erased again, the events of each key delivered by
// `deliver`.
void TypeAndEraseOnce(TextArea& text, void (*deliver)())
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&text, &press);
    deliver();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&text, &erase);
    deliver();
}

// Keys only, with no caret jump between them: a character typed and erased
// again on one line, both keys timed with their repaints. A profiler sees
// nothing but the per-key path here.
void TypeAndErase(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool lf = state.range(1);
    const bool on = state.range(2);
    const int where = int(state.range(3));
    TextArea& text = EditorWith(lines, lf, on).Text();
    text.SetFocus();
    text.setTextCursor(QTextCursor(TypingLine(text, where)));
    QApplication::processEvents();
    text.viewport()->repaint();
    for (auto _ : state)
        TypeAndEraseOnce(text, [] { QApplication::processEvents(); });
}

// "<!--" typed at the top of the document, which makes every later line a
// comment's, and erased again, which makes them tags again: eight keys, each
// with its repaint (posted events only, as a key's own work; the background
// pass that comes by later runs on timers). Only the lines shown are scanned
// again, so each key costs what any key costs.
void CommentAtTheTop(benchmark::State& state)
{
    TextArea& text = EditorWith(int(state.range(0)), state.range(1), true).Text();
    text.SetFocus();
    text.setTextCursor(QTextCursor(text.document()->firstBlock()));
    QApplication::processEvents();
    text.viewport()->repaint();
    for (auto _ : state) {
        for (const QChar c : QStringLiteral("<!--")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&text, &press);
            QApplication::sendPostedEvents();
        }
        for (int i = 0; i < 4; ++i) {
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(&text, &erase);
            QApplication::sendPostedEvents();
        }
    }
    state.SetItemsProcessed(state.iterations() * 8);
}

// What is left to do after a document is set until the states of all its
// lines are known: for a large one nothing (it was scanned on a thread of
// its own while it went in), for a smaller one the pass that runs in idle
// time, slice by slice.
void BackgroundPass(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool lf = state.range(1);
    const QString document = Document(lines, lf);
    Session& s = NewSession(true);
    const HtmlStates& states = s.app->mainWindow().Source().States();
    for (auto _ : state) {
        state.PauseTiming();
        s.Text().SetText(QString());
        QApplication::processEvents();
        s.Text().SetText(document);
        s.Text().viewport()->repaint();
        state.ResumeTiming();
        while (states.KnownBlocks() < s.Text().document()->blockCount())
            QApplication::processEvents();
    }
}

// The scroll bar dragged to its end, and the paint there.
void ScrollToTheEnd(TextArea& text)
{
    QScrollBar* bar = text.verticalScrollBar();
    bar->setValue(bar->maximum());
    text.viewport()->repaint();
}

void ScrollToEnd(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool lf = state.range(1);
    const bool on = state.range(2);
    const QString document = Document(lines, lf);
    Session& s = NewSession(on);
    for (auto _ : state) {
        state.PauseTiming();
        // A freshly opened document: nothing below the first page is known.
        s.Text().SetText(document);
        s.Text().viewport()->repaint();
        state.ResumeTiming();
        ScrollToTheEnd(s.Text());
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Colours off and on in turn, each timed alone: the machine's speed drifts
// by tens of percent from run to run, and two figures taken a moment apart
// share it. `once(on)` does one timed step and returns its milliseconds.
// Reports the median of each and the median of the pairs' ratios.
template <typename Once>
void InTurn(benchmark::State& state, Once once)
{
    std::vector<double> ms[2];
    std::vector<double> ratios;
    bool onFirst = false;
    for (auto _ : state) {
        // Which goes first changes each time: the first finds the heap as
        // the other left it.
        onFirst = !onFirst;
        double total = 0;
        for (const bool on : {onFirst, !onFirst}) {
            ms[on].push_back(once(on));
            total += ms[on].back();
        }
        ratios.push_back(ms[1].back() / ms[0].back());
        state.SetIterationTime(total / 1000);
    }
    state.counters["off_ms"] = Median(ms[0]);
    state.counters["on_ms"] = Median(ms[1]);
    state.counters["on_per_off"] = Median(ratios);
}

double MsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void OpenInTurn(benchmark::State& state)
{
    const QString document = Document(int(state.range(0)), state.range(1));
    Session& s = NewSession(false);
    InTurn(state, [&](bool on) {
        Switch(s, on);
        s.Text().SetText(QString());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        s.Text().SetText(document);
        s.Text().viewport()->repaint();
        return MsSince(timer);
    });
}

// Two editors on one document, one with colours off and one on.
void TypeAndEraseInTurn(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const bool lf = state.range(1);
    const int where = int(state.range(2));
    TextArea* editors[2];
    for (const bool on : {false, true}) {
        TextArea& text = EditorWith(lines, lf, on, on).Text();
        text.setTextCursor(QTextCursor(TypingLine(text, where)));
        editors[on] = &text;
    }
    InTurn(state, [&](bool on) {
        TextArea& text = *editors[on];
        text.SetFocus();
        QApplication::processEvents();
        text.viewport()->repaint();
        // Posted events only (the repaint among them): the timers of the
        // other editors in the process are not the keys' cost.
        QElapsedTimer timer;
        timer.start();
        TypeAndEraseOnce(text, [] { QApplication::sendPostedEvents(); });
        return MsSince(timer);
    });
}

void ScrollToEndInTurn(benchmark::State& state)
{
    const QString document = Document(int(state.range(0)), state.range(1));
    Session& s = NewSession(false);
    InTurn(state, [&](bool on) {
        Switch(s, on);
        s.Text().SetText(document);
        s.Text().viewport()->repaint();
        QElapsedTimer timer;
        timer.start();
        ScrollToTheEnd(s.Text());
        return MsSince(timer);
    });
}

void Sizes(benchmark::internal::Benchmark* b, bool typing)
{
    if (typing)
        b->ArgNames({"lines", "lf", "colours", "where"});
    else
        b->ArgNames({"lines", "lf", "colours"});
    for (int lines : {4000, 400000})
        for (int lf : {0, 1})
            for (int on : {0, 1}) {
                if (typing)
                    for (int where : {0, 1, 2})
                        b->Args({lines, lf, on, where});
                else
                    b->Args({lines, lf, on});
            }
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Open)->Apply([](auto* b) { Sizes(b, false); })->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(TypeCharacter)
    ->Apply([](auto* b) {
        Sizes(b, true);
        b->Unit(benchmark::kMicrosecond);
    })
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(TypeAndErase)
    ->Apply([](auto* b) {
        Sizes(b, true);
        b->Unit(benchmark::kMicrosecond);
    })
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(CommentAtTheTop)
    ->ArgNames({"lines", "lf"})
    ->ArgsProduct({{4000, 400000}, {0, 1}})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BackgroundPass)
    ->ArgNames({"lines", "lf"})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Args({400000, 0})
    ->Args({400000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// POMURO_BENCH_ITER sets the iterations of the scroll and of the pairs
// timed in turn, instead of `iterations`.
int IterationsOr(int iterations)
{
    return qEnvironmentVariableIsSet("POMURO_BENCH_ITER") ? qEnvironmentVariableIntValue("POMURO_BENCH_ITER") : iterations;
}
BENCHMARK(ScrollToEnd)
    ->Apply([](auto* b) { Sizes(b, false); })
    ->Iterations(IterationsOr(3))
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK(OpenInTurn)
    ->ArgNames({"lines", "lf"})
    ->ArgsProduct({{4000, 400000}, {0, 1}})
    ->Iterations(IterationsOr(15))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TypeAndEraseInTurn)
    ->ArgNames({"lines", "lf", "where"})
    ->ArgsProduct({{4000, 400000}, {0, 1}, {0, 1, 2}})
    ->Iterations(IterationsOr(200))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollToEndInTurn)
    ->ArgNames({"lines", "lf"})
    ->ArgsProduct({{4000, 400000}, {0, 1}})
    ->Iterations(IterationsOr(31))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
