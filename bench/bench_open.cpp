// Opening a large page: the bytes decoded and the text area filled, as Open
// does once the file is read, for a 400,000-line UTF-8 page (about 40 MB)
// whose lines end in CR LF or in LF.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "document/document_codec.h"
#include "editor/text_area.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray& Page(bool lf)
{
    static const QByteArray crLfPage = LargeDocument(400000, LineEnd::CrLf).toUtf8();
    static const QByteArray lfPage = LargeDocument(400000, LineEnd::Lf).toUtf8();
    return lf ? lfPage : crLfPage;
}

void OpenPage(benchmark::State& state)
{
    const bool lf = state.range(0) != 0;
    const QByteArray& bytes = Page(lf);
    TextArea text;
    text.resize(800, 600);
    for (auto _ : state) {
        DecodedDocument doc = DecodeDocument(bytes);
        text.SetDocument(std::move(doc));
        if (text.document()->blockCount() != 400000 || text.DocumentLineEnd() != (lf ? LineEnd::Lf : LineEnd::CrLf)) {
            state.SkipWithError("the page does not read as 400,000 lines");
            return;
        }
        state.PauseTiming();
        text.SetText(QString());
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

}  // namespace

BENCHMARK(OpenPage)->ArgName("lf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
