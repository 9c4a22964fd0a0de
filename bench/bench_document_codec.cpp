#include "document/document_codec.h"
#include "document/encoding_detection.h"

#include <benchmark/benchmark.h>

// A 40 MB, 400,000-line HTML-like document with Japanese text, decoded and
// encoded in CP932 and in UTF-8.

namespace {

QString makeDocument()
{
    const QString lines[] = {
        QStringLiteral("<p class=\"body\">日本語の文章です。漢字とかなが混ざり、ｶﾀｶﾅも少し入ります。①Ⅰ㈱ⅰ纊"),
        QStringLiteral("<td align=\"right\">価格：１，２３４円</td><td>在庫あり</td><td>備考なし</td>"),
        QStringLiteral("<a href=\"https://example.invalid/page.html\">次のページへ進む</a>"),
        QStringLiteral("    <li>見出し、本文、表、リンクの例。</li>"),
    };
    const QString filler = QStringLiteral(" あいうえおかきくけこ abcdefghij さしすせそ");
    // 72 characters a line comes to about 40 MB in CP932.
    const qsizetype lineCount = 400000, lineLength = 72;
    QString text;
    text.reserve(lineCount * (lineLength + 2));
    for (qsizetype i = 0; i < lineCount; ++i) {
        QString line = lines[i % 4];
        while (line.size() < lineLength)
            line += filler;
        text += QStringView(line).first(lineLength);
        if (i + 1 < lineCount)
            text += u"\r\n";
    }
    return text;
}

const QString& document()
{
    static const QString text = makeDocument();
    return text;
}

const QByteArray& encoded(TextEncoding encoding)
{
    static const QByteArray cp932 = EncodeDocument(document(), TextEncoding::Cp932).bytes;
    static const QByteArray utf8 = EncodeDocument(document(), TextEncoding::Utf8).bytes;
    return encoding == TextEncoding::Cp932 ? cp932 : utf8;
}

void decode(benchmark::State& state, TextEncoding encoding)
{
    const QByteArray& bytes = encoded(encoding);
    if (bytes.isEmpty()) {
        state.SkipWithError("the document does not encode");
        return;
    }
    for (auto _ : state) {
        DecodedDocument doc = DecodeDocument(bytes);
        // Each CR LF is one break character in the document read.
        if (doc.encoding != encoding || doc.text.size() != document().size() - 400000 + 1) {
            state.SkipWithError("the document does not read back");
            return;
        }
        benchmark::DoNotOptimize(doc.text.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// Writes with write() once per iteration and counts the bytes written.
template <typename Write>
void measureWriting(benchmark::State& state, Write&& write)
{
    qsizetype size = 0;
    for (auto _ : state) {
        EncodedDocument result = write();
        if (!result.Ok()) {
            state.SkipWithError("the document does not encode");
            return;
        }
        size = result.bytes.size();
        benchmark::DoNotOptimize(result.bytes.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void encode(benchmark::State& state, TextEncoding encoding)
{
    const QString& text = document();
    measureWriting(state, [&] { return EncodeDocument(text, encoding); });
}

// Saving: the document as the text area gives it (lined, with its marks),
// read from the page's bytes, written back in the encoding.
void encodeDocument(benchmark::State& state, TextEncoding encoding)
{
    const DecodedDocument doc = DecodeDocument(encoded(encoding), encoding);
    measureWriting(state, [&] { return EncodeDocument(doc, encoding); });
}

void BM_SaveCp932(benchmark::State& state) { encodeDocument(state, TextEncoding::Cp932); }
void BM_SaveUtf8(benchmark::State& state) { encodeDocument(state, TextEncoding::Utf8); }

// Deciding the encoding alone, for a page that declares Shift_JIS: the one
// case that checks the whole file before it is read.
void BM_DecideDeclaredCp932(benchmark::State& state)
{
    const QByteArray bytes = "<meta charset=\"Shift_JIS\">\r\n" + encoded(TextEncoding::Cp932);
    for (auto _ : state) {
        if (DecideEncoding(bytes) != TextEncoding::Cp932) {
            state.SkipWithError("the page is not read as it declares");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_DecodeCp932(benchmark::State& state) { decode(state, TextEncoding::Cp932); }
void BM_DecodeUtf8(benchmark::State& state) { decode(state, TextEncoding::Utf8); }
void BM_EncodeCp932(benchmark::State& state) { encode(state, TextEncoding::Cp932); }
void BM_EncodeUtf8(benchmark::State& state) { encode(state, TextEncoding::Utf8); }

}  // namespace

BENCHMARK(BM_DecideDeclaredCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUtf8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
