// One press of the find button on the 40 MB, 400,000-line document, for a
// text at the far end of the search: downwards from the start for a text that
// occurs only at the end, upwards from the end for one that occurs only at the
// start, with and without regard to case. The baseline is QString's own search
// over the same text held as one string; the ratio of the two is the figure to
// watch. "first" presses come right after a change of the document and so
// include reading the text area's text; the others follow a press.
// The same for a regular expression (against QRegularExpression over the one
// string), and for presses that wrap: from the middle of the document, for a
// text that occurs only on the other side of the start.
#include "bench/gui_benchmark_main.h"
#include "bench/large_document.h"
#include "platform/qt_platform.h"
#include "search/find.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kHead = QStringLiteral("<!-- 先頭の目印 HeadMarker -->\r\n");
const QString kTail = QStringLiteral("<!-- 末尾の目印 TailMarker -->\r\n");

QString What(bool down) { return down ? QStringLiteral("TailMarker") : QStringLiteral("HeadMarker"); }
// A pattern that matches only the marker at the far end.
QString Pattern(bool down) { return down ? QStringLiteral("T[a-z]{3}Marker") : QStringLiteral("H[a-z]{3}Marker"); }

struct Session {
    QtPlatform platform;
    std::unique_ptr<Application> app;
    QString text;  // the document as one string, for the baseline
    qsizetype head = 0;
    qsizetype tail = 0;
};

Session& Large()
{
    static std::unique_ptr<Session> s;
    if (!s) {
        s = std::make_unique<Session>();
        KeepForTheRuns([] { s.reset(); });
        s->app = std::make_unique<Application>(s->platform, QString());
        s->text = kHead + LargeDocument(400000) + kTail;
        s->head = s->text.indexOf(What(false));
        s->tail = s->text.indexOf(What(true));
        s->app->mainWindow().Text1().SetText(s->text);
        s->app->Show();
        QApplication::processEvents();
    }
    return *s;
}

// range(0): 1 downwards, 0 upwards; range(1): 1 case matters; range(2): 1 the
// first press after a change.
void FindNextPress(benchmark::State& state)
{
    Session& s = Large();
    Editor& editor = s.app->editor();
    TextArea& text1 = editor.Text1();
    const bool down = state.range(0) == 1;
    const bool first = state.range(2) == 1;
    const qsizetype expected = down ? s.tail : s.head;
    editor.state.FindText = state.range(1) ? What(down) : What(down).toLower();
    editor.state.FindMatchCase = int(state.range(1));
    editor.state.FindDirection = int(state.range(0));
    for (auto _ : state) {
        text1.SetSelStart(down ? 0 : text1.TextLength());
        editor.state.FindReset = -1;
        if (first)
            ForgetSearchText(editor);
        FindNext(editor);
        if (text1.SelStart() != expected) {
            state.SkipWithError("the text was not found where it is");
            return;
        }
    }
    state.counters["MB"] = double(s.text.size() * 2) / 1e6;
}

void IndexOfBaseline(benchmark::State& state)
{
    Session& s = Large();
    const bool down = state.range(0) == 1;
    const Qt::CaseSensitivity cs = state.range(1) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString what = state.range(1) ? What(down) : What(down).toLower();
    for (auto _ : state) {
        const qsizetype at = down ? s.text.indexOf(what, 0, cs) : s.text.lastIndexOf(what, -1, cs);
        if (at != (down ? s.tail : s.head)) {
            state.SkipWithError("the text was not found where it is");
            return;
        }
        benchmark::DoNotOptimize(at);
    }
}

// range(0): 1 downwards, 0 upwards; range(1): 1 case matters; range(2): 1 the
// first press after a change.
void RegexPress(benchmark::State& state)
{
    Session& s = Large();
    Editor& editor = s.app->editor();
    TextArea& text1 = editor.Text1();
    const bool down = state.range(0) == 1;
    const bool first = state.range(2) == 1;
    const qsizetype expected = down ? s.tail : s.head;
    editor.state.FindText = state.range(1) ? Pattern(down) : Pattern(down).toLower();
    editor.state.FindMatchCase = int(state.range(1));
    editor.state.FindDirection = int(state.range(0));
    editor.state.FindRegex = true;
    for (auto _ : state) {
        text1.SetSelStart(down ? 0 : text1.TextLength());
        editor.state.FindReset = -1;
        if (first)
            ForgetSearchText(editor);
        FindNext(editor);
        if (text1.SelStart() != expected) {
            state.SkipWithError("the pattern was not found where it is");
            return;
        }
    }
    editor.state.FindRegex = false;
}

void RegexBaseline(benchmark::State& state)
{
    Session& s = Large();
    const bool down = state.range(0) == 1;
    const QRegularExpression pattern =
        FindPattern(state.range(1) ? Pattern(down) : Pattern(down).toLower(), state.range(1) == 1);
    for (auto _ : state) {
        const qsizetype at =
            down ? pattern.match(s.text).capturedStart() : RegexUpward(s.text, pattern, s.text.size()).start;
        if (at != (down ? s.tail : s.head)) {
            state.SkipWithError("the pattern was not found where it is");
            return;
        }
        benchmark::DoNotOptimize(at);
    }
}

// From the middle, 次を検索 for the head marker: nothing below, so the search
// goes on from the start. range(0): 1 a pattern; range(1): 1 the first press
// after a change.
void WrapPress(benchmark::State& state)
{
    Session& s = Large();
    Editor& editor = s.app->editor();
    TextArea& text1 = editor.Text1();
    const bool regex = state.range(0) == 1;
    const bool first = state.range(1) == 1;
    editor.state.FindText = regex ? Pattern(false) : What(false);
    editor.state.FindMatchCase = 1;
    editor.state.FindRegex = regex;
    editor.state.FindWrap = true;
    for (auto _ : state) {
        text1.SetSelStart(text1.TextLength() / 2);
        editor.state.FindReset = -1;
        if (first)
            ForgetSearchText(editor);
        FindAgain(editor, true);
        if (text1.SelStart() != s.head) {
            state.SkipWithError("the text was not found where it is");
            return;
        }
    }
    editor.state.FindRegex = false;
}

// What reading the text area's text costs alone, once per press.
void ReadWidgetText(benchmark::State& state)
{
    Session& s = Large();
    QTextDocument* document = s.app->mainWindow().Text1().document();
    for (auto _ : state) {
        QString raw = document->toRawText();
        benchmark::DoNotOptimize(raw.constData());
    }
}

void PressArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"down", "case", "first"});
    for (int first : {0, 1})
        for (int down : {1, 0})
            for (int matchCase : {1, 0})
                b->Args({down, matchCase, first});
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

void BaselineArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"down", "case"});
    for (int down : {1, 0})
        for (int matchCase : {1, 0})
            b->Args({down, matchCase});
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

void WrapArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"regex", "first"});
    for (int first : {0, 1})
        for (int regex : {0, 1})
            b->Args({regex, first});
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(FindNextPress)->Apply(PressArguments);
BENCHMARK(IndexOfBaseline)->Apply(BaselineArguments);
BENCHMARK(RegexPress)->Apply(PressArguments);
BENCHMARK(RegexBaseline)->Apply(BaselineArguments);
BENCHMARK(WrapPress)->Apply(WrapArguments);
BENCHMARK(ReadWidgetText)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
