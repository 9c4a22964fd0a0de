// Opening a large page: the bytes decoded and the text area filled, as Open
// does once the file is read, for a 400,000-line UTF-8 page (about 40 MB)
// whose lines end in CR LF or in LF, or in CR LF with every tenth in LF.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "document/document_codec.h"
#include "editor/text_area.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray MixedPage()
{
    QByteArray page = LargeDocument(400000, LineEnd::CrLf).toUtf8();
    qsizetype line = 0;
    for (qsizetype i = page.indexOf("\r\n"); i >= 0; i = page.indexOf("\r\n", i + 1))
        if (++line % 10 == 0)
            page.remove(i, 1);
    return page;
}

const QByteArray& Page(int style)
{
    static const QByteArray crLfPage = LargeDocument(400000, LineEnd::CrLf).toUtf8();
    static const QByteArray lfPage = LargeDocument(400000, LineEnd::Lf).toUtf8();
    static const QByteArray mixedPage = MixedPage();
    return style == 2 ? mixedPage : style == 1 ? lfPage : crLfPage;
}

void OpenPage(benchmark::State& state)
{
    const int style = int(state.range(0));
    const bool lf = style == 1;
    const QByteArray& bytes = Page(style);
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

BENCHMARK(OpenPage)->ArgName("style")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
