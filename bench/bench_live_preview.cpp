// The live preview on a 100 KB page: from a typed key to the pane showing the
// changed page (the 300 ms the pane waits for the keys to stop included), as
// the median of 20 keys.
#include "bench/gui_benchmark_main.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "platform/qt_platform.h"
#include "preview/preview_panel.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

// Runs the event loop until `done` holds; false when the time ran out.
template <class Done>
bool WaitFor(Done done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// About 100 KB of UTF-8: paragraphs of Japanese text with some markup.
QString HundredKilobytePage()
{
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>ページ</title>"
        "</head>\n<body>\n");
    for (int i = 0; page.toUtf8().size() < 100 * 1024; ++i)
        page += QStringLiteral(
                    "<p class=\"t\">第%1段落：日本語の文章を<b>少し</b>書きます。<a href=\"#p%1\">リンク</a></p>\n")
                    .arg(i);
    return page + QStringLiteral("</body></html>\n");
}

void KeyToPane(benchmark::State& state)
{
    static QtPlatform platform;
    static std::unique_ptr<Application> app;
    if (!app) {
        app = std::make_unique<Application>(platform, QString());
        KeepForTheRuns([] { app.reset(); });
        app->mainWindow().Text1().SetText(HundredKilobytePage());
        app->Show();
        app->mainWindow().MenuAction(QStringLiteral("ライブプレビュー"))->trigger();
    }
    PreviewPanel& panel = *app->editor().previewPanel;
    TextArea& text = app->mainWindow().Text1();
    if (!WaitFor([&panel] { return panel.PagesShown() > 0; }, 60000)) {
        state.SkipWithError("the pane showed no page");
        return;
    }
    text.SetSelStart(text.Text().indexOf(QStringLiteral("書きます")));
    text.SetFocus();
    for (auto _ : state) {
        const int shown = panel.PagesShown();
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&text, &press);
        if (!WaitFor([&panel, shown] { return panel.PagesShown() > shown; }, 60000)) {
            state.SkipWithError("the pane did not follow the key");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["page_bytes"] = double(text.Text().toUtf8().size());
}

}  // namespace

BENCHMARK(KeyToPane)->UseManualTime()->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The engine refuses to start its sandbox as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return RunGuiBenchmarks(argc, argv);
}
