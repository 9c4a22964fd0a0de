// The HTML check on large pages: the checker itself (off the GUI thread),
// and a check run from the menu in a shown editor, measuring the time to the
// rows and the longest time the GUI thread did not get to its event loop.
// POMURO_LARGE_PAGE names a file to open instead of the generated page, e.g.
// the 40 MB page of bench/make_large_document.py.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "check/check_commands.h"
#include "check/check_panel.h"
#include "check/html_check.h"
#include "editor/text_area.h"
#include "platform/qt_platform.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void CheckPage(benchmark::State& state)
{
    const QString page = LargeDocument(int(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        const CheckReport report = CheckHtml(page);
        found = report.diagnostics.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["diagnostics"] = double(found);
    state.counters["MB"] = double(page.toUtf8().size()) / 1e6;
}

struct Session {
    QtPlatform platform;
    std::unique_ptr<Application> app;
};

// A 40 MB page that has next to nothing to report, so Tidy reads it whole.
QString CleanLargePage()
{
    QString text = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                  "<HTML><HEAD><TITLE>大きなページ</TITLE></HEAD><BODY>\r\n");
    text.reserve(400000 * 104);
    for (int i = 0; i < 400000; ++i)
        text += QStringLiteral("<P>日本語の段落です。ここに説明の文章が入ります。<B>HTML</B> editor sample text %1</P>\r\n").arg(i);
    return text + QStringLiteral("</BODY></HTML>\r\n");
}

// kind 0: the large page (POMURO_LARGE_PAGE or the generated one); 1: the
// clean one; 2: the large page again, in an editor of its own.
Session& Editor400k(int kind = 0)
{
    static std::unique_ptr<Session> sessions[3];
    auto& s = sessions[kind];
    if (!s) {
        s = std::make_unique<Session>();
        KeepForTheRuns([&s] { s.reset(); });
        const QString file = kind != 1 ? qEnvironmentVariable("POMURO_LARGE_PAGE") : QString();
        s->app = std::make_unique<Application>(s->platform, file);
        if (file.isEmpty())
            s->app->mainWindow().Text1().SetText(kind != 1 ? LargeDocument(400000) : CleanLargePage());
        s->app->Show();
        QApplication::processEvents();
    }
    return *s;
}

// F7 on the large page: the time until the rows are in place, and the
// longest stretch in which the GUI thread did not run its event loop (a
// timer firing as often as it can; every gap is time the window could not
// repaint or take a key).
void CheckFromMenu(benchmark::State& state)
{
    Session& s = Editor400k(int(state.range(0)));
    ::Editor& editor = s.app->editor();
    CheckPanel& panel = CheckPanelOf(editor);
    double longestStall = 0;
    double toResult = 0;
    double command = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double last = 0;
        double stall = 0;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            stall = std::max(stall, now - last);
            last = now;
        });
        tick.start();
        clock.start();
        CheckDocument(editor);
        command = std::max(command, double(clock.nsecsElapsed()) / 1e6);
        while (panel.Checking())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double done = double(clock.nsecsElapsed()) / 1e6;
        QApplication::processEvents();  // the first paint of the rows
        const double now = double(clock.nsecsElapsed()) / 1e6;
        stall = std::max(stall, now - last);
        tick.stop();
        toResult = done;
        longestStall = std::max(longestStall, stall);
        state.SetIterationTime(done / 1000);
    }
    state.counters["rows"] = panel.RowCount();
    state.counters["to_result_ms"] = toResult;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["command_ms"] = command;  // F7 itself: the copy of the text
    state.counters["MB"] = double(s.app->mainWindow().Text1().TextLength()) / 1e6;
}

// A keystroke on the large page, without rows and while the panel holds its
// rows (each a place in the text that the text area moves with every edit).
void TypeWithRows(benchmark::State& state)
{
    Session& s = Editor400k(2);
    ::Editor& editor = s.app->editor();
    CheckPanel& panel = CheckPanelOf(editor);
    if (state.range(0) && panel.RowCount() == 0) {
        CheckDocument(editor);
        while (panel.Checking())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    TextArea& text = s.app->mainWindow().Text1();
    const int first = text.document()->blockCount() / 2;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(first + iteration++ % 1000)));
        QApplication::processEvents();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&text, &press);
    }
    state.counters["rows"] = panel.RowCount();
}

}  // namespace

BENCHMARK(CheckPage)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckFromMenu)->ArgName("clean")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeWithRows)->ArgName("rows")->Arg(0)->Arg(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
