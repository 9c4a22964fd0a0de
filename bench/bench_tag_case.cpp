// The case rule on the 40 MB page: a plain count of every tag name (what a
// command would pay if it scanned the page each time, and what the first
// command after a new document pays once), and a tag command after a typed
// edit with the case following the page (the count kept line by line) and
// with the case fixed (no count at all).
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "editor/text_area.h"
#include "platform/qt_platform.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tags/fixed_tags.h"
#include "tags/tag_case.h"

#include <QApplication>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 400000;  // about 40 MB as Shift-JIS

struct Session {
    QtPlatform platform;
    std::unique_ptr<Application> app;
};

Session& LargeEditor()
{
    static std::unique_ptr<Session> session;
    if (!session) {
        session = std::make_unique<Session>();
        KeepForTheRuns([] { session.reset(); });
        session->app = std::make_unique<Application>(session->platform, QString());
        session->app->mainWindow().Text1().SetText(LargeDocument(kLines));
        session->app->Show();
        QApplication::processEvents();
    }
    return *session;
}

void PlainCount(benchmark::State& state)
{
    TextArea& text = LargeEditor().app->mainWindow().Text1();
    for (auto _ : state) {
        const TagNameCount count = CountTagNames(text.document()->toRawText());
        benchmark::DoNotOptimize(count);
    }
}

// One character typed in a line of the middle, then 強調 at the caret.
void CommandAfterEdit(benchmark::State& state)
{
    Application& app = *LargeEditor().app;
    TextArea& text = app.mainWindow().Text1();
    app.editor().state.TagCaseSetting = state.range(0) ? TagCase::Page : TagCase::Upper;
    TagNameCounter::Of(*text.document()).Total();  // the first count, once
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(kLines / 2 + iteration++ % 1000)));
        state.ResumeTiming();
        text.textCursor().insertText(QStringLiteral("x"));
        WrapBold(app.editor());
    }
}

}  // namespace

BENCHMARK(PlainCount)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CommandAfterEdit)
    ->ArgName("page")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
