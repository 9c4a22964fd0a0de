#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

// What a benchmark keeps from one run to the next (an editor with its page)
// is let go here before the application ends: a window that outlived the
// application would crash the program's exit.
inline std::vector<std::function<void()>>& KeptForTheRuns()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

inline void KeepForTheRuns(std::function<void()> release) { KeptForTheRuns().push_back(std::move(release)); }

// The main of a benchmark that needs widgets: an offscreen application with
// the settings of a fresh user, never the real ones.
inline int RunGuiBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::function<void()>& release : KeptForTheRuns())
        release();
    return 0;
}
