// Replace-all on the 40 MB, 400,000-line document: 400,000 occurrences (every
// line break gets a <BR> before it), from the press of "一括置換" until the
// text area holds the result as one undoable step. The baseline is loading
// the same result into the text area as a new document; the ratio of the two
// is the figure to watch. Undo of the replacement is measured as well.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "bench/quiet_platform.h"
#include "search/replace_dialog.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "editor/text_area.h"
#include "platform/freed_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>

namespace {

const QString kFind = QStringLiteral("\r\n");
const QString kReplacement = QStringLiteral("<BR>\r\n");

struct Session {
    QuietPlatform platform;
    std::unique_ptr<Application> app;
    QString original;
    QString replaced;
};

Session& Large()
{
    static std::unique_ptr<Session> s;
    if (!s) {
        s = std::make_unique<Session>();
        KeepForTheRuns([] { s.reset(); });
        s->app = std::make_unique<Application>(s->platform, QString());
        s->original = LargeDocument(400000);
        s->replaced = s->original;
        s->replaced.replace(kFind, kReplacement);
        s->app->Show();
        QApplication::processEvents();
    }
    return *s;
}

ReplaceDialog& OpenDialog(Session& s)
{
    ShowReplaceDialog(s.app->editor());
    auto& dialog = *static_cast<ReplaceDialog*>(s.app->editor().form9.data());
    dialog.Text1().setText(kFind);
    dialog.Text2().setText(kReplacement);
    return dialog;
}

void ReplaceAllPress(benchmark::State& state)
{
    Session& s = Large();
    TextArea& text1 = s.app->mainWindow().Text1();
    ReplaceDialog& dialog = OpenDialog(s);
    for (auto _ : state) {
        state.PauseTiming();
        text1.SetText(s.original);
        const int before = s.platform.messages;
        state.ResumeTiming();
        dialog.Command1().click();
        state.PauseTiming();
        if (s.platform.messages != before + 1 || text1.TextLength() != s.replaced.size()) {
            state.SkipWithError("the replacement did not happen");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["occurrences"] = double(s.original.count(kFind));
}

void ReplaceAllUndo(benchmark::State& state)
{
    Session& s = Large();
    TextArea& text1 = s.app->mainWindow().Text1();
    ReplaceDialog& dialog = OpenDialog(s);
    for (auto _ : state) {
        state.PauseTiming();
        text1.SetText(s.original);
        dialog.Command1().click();
        state.ResumeTiming();
        text1.Undo();
        state.PauseTiming();
        if (text1.TextLength() != s.original.size()) {
            state.SkipWithError("undo did not restore the text");
            return;
        }
        state.ResumeTiming();
    }
}

void LoadBaseline(benchmark::State& state)
{
    Session& s = Large();
    TextArea& text1 = s.app->mainWindow().Text1();
    for (auto _ : state) {
        state.PauseTiming();
        text1.SetText(s.original);
        state.ResumeTiming();
        text1.SetText(s.replaced);
    }
}

// The process's resident memory now and at its peak, in MiB.
std::pair<double, double> ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    double resident = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            resident = std::stod(line.substr(6)) / 1024;
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stod(line.substr(6)) / 1024;
    }
    return {resident, peak};
}

// Memory as the user meets it: the program opens the 40 MB LF page from its
// file, as from the command line, and replace-all changes one word on every
// line (400,000 occurrences) with its undo kept. Run it alone
// (--benchmark_filter=ReplaceAllMemory): the other benchmarks keep copies of
// their own page.
void ReplaceAllMemory(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.htm"));
    {
        QString page = LargeDocument(400000, LineEnd::Lf);
        page.replace(QStringLiteral("\n"), QStringLiteral("<BR>\n"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
            state.SkipWithError("the page could not be written");
            return;
        }
    }
    ReleaseFreedMemory();
    for (auto _ : state) {
        QuietPlatform platform;
        Application app(platform, path);
        app.Show();
        TextArea& text1 = app.mainWindow().Text1();
        QElapsedTimer clock;
        clock.start();
        while (text1.document()->blockCount() < 400000 && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        const auto [openResident, openPeak] = ResidentMiB();
        ShowReplaceDialog(app.editor());
        auto& dialog = *static_cast<ReplaceDialog*>(app.editor().form9.data());
        dialog.Text1().setText(QStringLiteral("<BR>"));
        dialog.Text2().setText(QStringLiteral("<br>"));
        QElapsedTimer press;
        press.start();
        dialog.Command1().click();
        const double pressMs = double(press.nsecsElapsed()) / 1e6;
        // Settled: what runs after an edit (the journal's snapshot among it) is done.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const auto [resident, peak] = ResidentMiB();
        if (!text1.CanUndo() || !text1.document()->find(QStringLiteral("<BR>"), 0, QTextDocument::FindCaseSensitively).isNull()) {
            state.SkipWithError("the replacement did not happen");
            return;
        }
        state.counters["open_resident_MiB"] = openResident;
        state.counters["open_peak_MiB"] = openPeak;
        state.counters["resident_MiB"] = resident;
        state.counters["peak_MiB"] = peak;
        state.counters["press_ms"] = pressMs;
    }
}

}  // namespace

BENCHMARK(ReplaceAllMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReplaceAllPress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReplaceAllUndo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
