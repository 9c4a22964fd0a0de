// Opening a large page: the bytes decoded and the text area filled, as Open
// does once the file is read, for a 400,000-line UTF-8 page (about 40 MB)
// whose lines end in CR LF or in LF, or in CR LF with every tenth in LF.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "bench/quiet_platform.h"
#include "document/document_codec.h"
#include "editor/text_area.h"
#include "shell/application.h"
#include "shell/document_loader.h"
#include "shell/main_window.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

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

// The program opening the page from its file, as from the command line: how
// long the window waits at most between two turns of its event loop while
// the file is read and goes into the text area, and how long until it is in.
void OpenFromFile(benchmark::State& state)
{
    const bool lf = state.range(0) == 1;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.htm"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(Page(lf ? 1 : 0)) < 0) {
            state.SkipWithError("the page could not be written");
            return;
        }
    }
    for (auto _ : state) {
        QuietPlatform platform;
        QElapsedTimer clock;
        clock.start();
        Application app(platform, path);
        app.Show();
        qint64 lastTurn = clock.elapsed();
        qint64 longestWait = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longestWait = qMax(longestWait, clock.elapsed() - lastTurn);
            lastTurn = clock.elapsed();
        });
        turns.start(1);
        while (DocumentLoading(app.editor()) || app.mainWindow().Text1().document()->blockCount() < 400000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (clock.elapsed() > 60000) {
                state.SkipWithError("the page did not come in");
                return;
            }
        }
        // The wait that ended with the page in counts as well.
        longestWait = qMax(longestWait, clock.elapsed() - lastTurn);
        state.counters["in_ms"] = double(clock.elapsed());
        state.counters["longest_wait_ms"] = double(longestWait);
    }
}

}  // namespace

BENCHMARK(OpenFromFile)->ArgName("lf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenPage)->ArgName("style")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
