#include "document/replace_text.h"

#include <benchmark/benchmark.h>

// Replace-all's hot path: 400,000 occurrences in a 40 MB document (20 million
// UTF-16 units), against a plain copy of the same text as the baseline. The
// ratio of the two times is what to compare between versions.

namespace {

constexpr qsizetype kUnits = 20 * 1000 * 1000;
constexpr qsizetype kOccurrences = 400000;

QString makeDocument()
{
    // Each 50-unit piece holds one "<B>": Japanese text, markup, a line break.
    const QString piece = QStringLiteral("日本語の本文です。<B>強調</B>と<I>斜体</I>、abc def ghi\r\n");
    const QString filler = QStringLiteral("あいうえおかきくけこ abcdefghij ");
    QString text;
    text.reserve(kUnits);
    const qsizetype perPiece = kUnits / kOccurrences;
    for (qsizetype i = 0; i < kOccurrences; ++i) {
        text += piece;
        const qsizetype want = perPiece * (i + 1);
        while (text.size() < want)
            text += QStringView(filler).left(std::min(filler.size(), want - text.size()));
    }
    return text;
}

const QString& document()
{
    static const QString text = makeDocument();
    return text;
}

// The baseline: one deep copy of the document.
void BM_CopyDocument(benchmark::State& state)
{
    const QString& source = document();
    for (auto _ : state) {
        QString copy(source.constData(), source.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * source.size() * 2);
}

void replace(benchmark::State& state, QStringView find, QStringView replacement)
{
    const QString& source = document();
    for (auto _ : state) {
        state.PauseTiming();
        QString text(source.constData(), source.size());
        state.ResumeTiming();
        const qsizetype n = ReplaceText(text, find, replacement);
        benchmark::DoNotOptimize(text.data());
        if (n != kOccurrences) {
            state.SkipWithError("wrong number of replacements");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * source.size() * 2);
}

void BM_ReplaceLonger(benchmark::State& state) { replace(state, u"<B>", u"<STRONG>"); }
void BM_ReplaceSameLength(benchmark::State& state) { replace(state, u"<B>", u"<S>"); }
void BM_ReplaceShorter(benchmark::State& state) { replace(state, u"<B>", u"<"); }
void BM_ReplaceJapanese(benchmark::State& state) { replace(state, u"本文", u"ほんぶん"); }

}  // namespace

BENCHMARK(BM_CopyDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceLonger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceSameLength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceShorter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceJapanese)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
