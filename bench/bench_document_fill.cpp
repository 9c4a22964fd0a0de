// Filling the text area with a read document: the time the GUI thread is
// busy when the text is set in the widget itself, against building the
// widget document elsewhere (the loading thread's share) and handing it
// over (the GUI thread's share).
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "editor/text_area.h"
#include "editor/text_fill.h"

#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <map>

namespace {

const QString& DocumentOf(int lines)
{
    static std::map<int, QString> documents;
    auto& text = documents[lines];
    if (text.isEmpty())
        text = LargeDocument(lines);
    return text;
}

// The GUI thread fills the widget itself.
void SetTextInTheWidget(benchmark::State& state)
{
    const QString& text = DocumentOf(int(state.range(0)));
    for (auto _ : state) {
        TextArea area;
        area.resize(800, 600);
        area.SetText(text);
    }
}

// The loading thread's work.
void BuildOffTheGuiThread(benchmark::State& state)
{
    const QString& text = DocumentOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildWidgetDocument(text, nullptr, nullptr));
}

// What the GUI thread still does: take the built document.
void AdoptOnTheGuiThread(benchmark::State& state)
{
    const QString& text = DocumentOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto built = BuildWidgetDocument(text, nullptr, nullptr);
        TextArea area;
        area.resize(800, 600);
        state.ResumeTiming();
        AdoptWidgetDocument(area, std::move(built));
    }
}

}  // namespace

BENCHMARK(SetTextInTheWidget)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BuildOffTheGuiThread)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AdoptOnTheGuiThread)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
