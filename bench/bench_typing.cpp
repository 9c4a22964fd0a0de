// The per-keystroke path on small and large documents: one typed character
// (key event, the text area's own insert and the change handler) and one
// tag insertion, at the start, middle and end of the document.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "platform/qt_platform.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "editor/text_area.h"
#include "tags/insertion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct Session {
    QtPlatform platform;
    std::unique_ptr<Application> app;
};

// One editor per document size and line-end style, shown, as the program runs.
Session& EditorWith(int lines, int lf)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Session>> sessions;
    auto& s = sessions[{lines, lf}];
    if (!s) {
        s = std::make_unique<Session>();
        s->app = std::make_unique<Application>(s->platform, QString());
        s->app->mainWindow().Text1().SetText(LargeDocument(lines, lf ? LineEnd::Lf : LineEnd::CrLf));
        s->app->Show();
        QApplication::processEvents();
    }
    return *s;
}

constexpr int kLinesUsed = 1000;

// The first of the lines typed on: at the start, in the middle or at the end.
int FirstLine(TextArea& text, int where)
{
    const int blocks = text.document()->blockCount();
    return where == 0 ? 0 : where == 1 ? blocks / 2 : blocks - kLinesUsed - 1;
}

// Puts the caret at the start of a line of its own for every iteration, so
// that no line grows with the benchmark.
void CaretToLine(TextArea& text, int first, int iteration)
{
    const int line = first + iteration % kLinesUsed;
    text.setTextCursor(QTextCursor(text.document()->findBlockByNumber(line)));
}

void TypeCharacter(benchmark::State& state)
{
    const int lines = int(state.range(0));
    TextArea& text = EditorWith(lines, int(state.range(3))).app->mainWindow().Text1();
    const int first = FirstLine(text, int(state.range(1)));
    text.SetFocus();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CaretToLine(text, first, iteration++);
        // The caret's jump scrolls and repaints; that is not the keystroke's work.
        QApplication::processEvents();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&text, &press);
        if (state.range(2))
            QApplication::processEvents();
    }
}

void InsertTag(benchmark::State& state)
{
    const int lines = int(state.range(0));
    Application& app = *EditorWith(lines, int(state.range(3))).app;
    TextArea& text = app.mainWindow().Text1();
    const int first = FirstLine(text, int(state.range(1)));
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CaretToLine(text, first, iteration++);
        // The caret's jump scrolls and repaints; that is not the keystroke's work.
        QApplication::processEvents();
        state.ResumeTiming();
        InsertAtCaret(app.editor(), QStringLiteral("<BR>"));
        if (state.range(2))
            QApplication::processEvents();
    }
}

void Arguments(benchmark::internal::Benchmark* b)
{
    // paint = 1 also lets the window repaint after each change; lf = 1 is a
    // document whose lines end in LF, lf = 0 one in CR LF.
    b->ArgNames({"lines", "where", "paint", "lf"});
    for (int paint : {0, 1})
        for (int lf : {0, 1})
            for (int lines : {4000, 400000})
                for (int where : {0, 1, 2})
                    b->Args({lines, where, paint, lf});
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(TypeCharacter)->Apply(Arguments);
BENCHMARK(InsertTag)->Apply(Arguments);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
