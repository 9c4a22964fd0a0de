// A search across the files of a generated site (bench/make_site.py: 10,000
// pages, 500 MB, UTF-8, Shift_JIS, EUC-JP and UTF-16 pages in sub-folders),
// from the start of the walk to the last hit in the GUI thread's hands, for
// the ASCII word and the Japanese word planted in it, with and without
// regard to case, for a text on every page (every page decoded) and for a
// regular expression. Compare with
// `grep -rn WORD SITE` on the same tree with a warm page cache: grep finds
// the word in the UTF-8 pages only.
//
//   python3 bench/make_site.py /tmp/site
//   POMURO_SITE=/tmp/site build/bench/bench_site_search
#include "search/site_search.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QString Site()
{
    const char* site = std::getenv("POMURO_SITE");
    return site ? QString::fromLocal8Bit(site) : QStringLiteral("/tmp/site");
}

void Search(benchmark::State& state, const QString& text, bool regex, bool matchCase)
{
    const std::optional<SiteMatcher> matcher = SiteMatcher::Make({text, regex, matchCase}, nullptr);
    SiteSearchCounts counts;
    for (auto _ : state) {
        SiteSearch search;
        qsizetype rows = 0;
        QEventLoop loop;
        QObject::connect(&search, &SiteSearch::progressed, &loop, [&] {
            for (const SiteFileHits& file : search.TakeHits())
                rows += qsizetype(file.hits.size());
        });
        QObject::connect(&search, &SiteSearch::finished, &loop, &QEventLoop::quit);
        search.Start(*matcher, Site(), SplitNamePatterns(QStringLiteral("*.htm;*.html;*.css;*.js")), true);
        loop.exec();
        counts = search.Counts();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["files"] = counts.done;
    state.counters["hits"] = double(counts.hits);
    state.counters["unreadable"] = counts.unreadable;
}

void BM_AsciiWord(benchmark::State& state) { Search(state, QStringLiteral("pomuroneedle"), false, true); }
void BM_AsciiWordAnyCase(benchmark::State& state) { Search(state, QStringLiteral("pomuroneedle"), false, false); }
void BM_JapaneseWord(benchmark::State& state) { Search(state, QStringLiteral("検索目印語"), false, true); }
void BM_JapaneseWordAnyCase(benchmark::State& state) { Search(state, QStringLiteral("検索目印語"), false, false); }
// On every page, so that every page is decoded and searched in full.
void BM_EveryPage(benchmark::State& state) { Search(state, QStringLiteral("</html>"), false, false); }
void BM_Regex(benchmark::State& state) { Search(state, QStringLiteral("pomuro[a-z]+dle"), true, true); }

// Making the matcher, which the dialog does on the GUI thread: the spellings
// of the legacy encodings and the case forms of the text.
void BM_MakeMatcher(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SiteMatcher::Make({QStringLiteral("検索目印語"), false, false}, nullptr));
}

}  // namespace

BENCHMARK(BM_MakeMatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiWord)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_AsciiWordAnyCase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_JapaneseWord)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_JapaneseWordAnyCase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_EveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Regex)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
