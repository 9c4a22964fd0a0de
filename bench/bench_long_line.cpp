// A minified page: markup of 2 MB or 100 MB on one line, and the same
// characters with a break every 100 of them. Opening it, one typed
// character at the start, middle and end of the line (with the repaint),
// End from the start, find of a string near the end (its first press, which
// reads the text), replace-all and writing it out. The editor runs shown, as
// the program does, one page at a time.
#include "bench/gui_benchmark_main.h"
#include "bench/quiet_platform.h"
#include "document/document_codec.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "search/find.h"
#include "search/replace_all.h"
#include "shell/application.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The page bench/make_long_line.py writes: after a doctype and a head, divs
// with Japanese words up to about the megabytes given, one line, LF at the
// end; with breaks, an LF after every 100 characters.
QByteArray LongLinePage(int megabytes, bool breaks)
{
    static const char16_t* const words[] = {
        u"日本語",       u"東京都の天気予報", u"ひらがなとカタカナ", u"漢字の読み方", u"新しいお知らせ",
        u"商品のご案内", u"会社概要と沿革",   u"よくあるご質問",     u"サイトマップ", u"お問い合わせ窓口"};
    auto word = [](int k) { return QString::fromUtf16(words[k % 10]); };
    QString text =
        u"<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>一行のページ</title>"
        u"<link rel=\"stylesheet\" href=\"/s.css\"></head><body>"_qs;
    const qsizetype target = qsizetype(megabytes) * 1000000;
    qsizetype size = text.toUtf8().size();
    for (int n = 0; size < target; ++n) {
        const QString div = QStringLiteral("<div class=\"c%1\"><a href=\"/p/%1.html\">%2</a><span>%3</span></div>")
                                .arg(n)
                                .arg(word(n) + word(n * 7 + 3))
                                .arg(word(n * 3 + 1) + u"、"_qs + word(n * 5 + 2) + u"。"_qs);
        text += div;
        size += div.toUtf8().size();
    }
    text += u"</body></html>"_qs;
    if (breaks) {
        QString lined;
        lined.reserve(text.size() + text.size() / 100 + 1);
        for (qsizetype i = 0; i < text.size(); i += 100) {
            if (i > 0)
                lined += u'\n';
            lined += QStringView(text).mid(i, 100);
        }
        text = std::move(lined);
    }
    return (text + u'\n').toUtf8();
}

struct Session {
    int megabytes = 0;
    bool breaks = false;
    QByteArray bytes;
    QuietPlatform platform;
    std::unique_ptr<Application> app;
};

// The editor with the page open; one page at a time (the 100 MB ones are large).
Session& EditorWith(int megabytes, bool breaks)
{
    static std::unique_ptr<Session> s;
    if (!s)
        KeepForTheRuns([] { s.reset(); });
    if (!s || s->megabytes != megabytes || s->breaks != breaks) {
        s.reset();
        s = std::make_unique<Session>();
        s->megabytes = megabytes;
        s->breaks = breaks;
        s->bytes = LongLinePage(megabytes, breaks);
        s->app = std::make_unique<Application>(s->platform, QString());
        s->app->Show();
        s->app->mainWindow().Text1().SetDocument(DecodeDocument(s->bytes));
        QApplication::processEvents();
    }
    return *s;
}

TextArea& Text1(Session& s) { return s.app->mainWindow().Text1(); }

void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void Label(benchmark::State& state)
{
    state.SetLabel(
        QStringLiteral("%1 MB%2").arg(state.range(0)).arg(state.range(1) ? " in lines" : " one line").toStdString());
}

void Open(benchmark::State& state)
{
    Session& s = EditorWith(int(state.range(0)), state.range(1));
    TextArea& text = Text1(s);
    for (auto _ : state) {
        text.SetDocument(DecodeDocument(s.bytes));
        Settle();
    }
    Label(state);
}

// range(2): 0 at the start of the line, 1 in the middle, 2 at the end.
void TypeCharacter(benchmark::State& state)
{
    Session& s = EditorWith(int(state.range(0)), state.range(1));
    TextArea& text = Text1(s);
    text.SetFocus();
    const qsizetype length = text.TextLength();
    const qsizetype at = state.range(2) == 0 ? 200 : state.range(2) == 1 ? length / 2 : length - 20;
    for (auto _ : state) {
        state.PauseTiming();
        text.SetSelStart(at);
        Settle();
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(&text, &press);
        Settle();
    }
    Label(state);
}

void EndFromStart(benchmark::State& state)
{
    Session& s = EditorWith(int(state.range(0)), state.range(1));
    TextArea& text = Text1(s);
    text.SetFocus();
    for (auto _ : state) {
        state.PauseTiming();
        text.SetSelStart(0);
        Settle();
        state.ResumeTiming();
        // End of the line; on the page in lines Ctrl+End, to the same place.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, state.range(1) ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(&text, &press);
        Settle();
    }
    if (text.SelStart() < text.TextLength() - 2)
        state.SkipWithError("End did not reach the end of the page");
    Label(state);
}

void FindNearTheEnd(benchmark::State& state)
{
    Session& s = EditorWith(int(state.range(0)), state.range(1));
    Editor& editor = s.app->editor();
    TextArea& text = Text1(s);
    const QString page = text.Text();
    const QString what = page.mid(page.size() - 300, 12);
    editor.state.FindText = what;
    editor.state.FindMatchCase = 1;
    editor.state.FindDirection = 1;
    for (auto _ : state) {
        text.SetSelStart(0);
        editor.state.FindReset = -1;
        ForgetSearchText(editor);
        FindNext(editor);
        Settle();
    }
    if (text.SelStart() != page.indexOf(what))
        state.SkipWithError("the text was not found where it is");
    Label(state);
}

void ReplaceEverywhere(benchmark::State& state)
{
    Session& s = EditorWith(int(state.range(0)), state.range(1));
    Editor& editor = s.app->editor();
    TextArea& text = Text1(s);
    for (auto _ : state) {
        ReplaceAll(editor, u"<span>", u"<span class=\"w\">");
        Settle();
        state.PauseTiming();
        text.Undo();
        Settle();
        state.ResumeTiming();
    }
    Label(state);
}

void Save(benchmark::State& state)
{
    Session& s = EditorWith(int(state.range(0)), state.range(1));
    TextArea& text = Text1(s);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    for (auto _ : state) {
        const EncodedDocument encoded = EncodeDocument(text.Document(), TextEncoding::Utf8);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(encoded.bytes) != encoded.bytes.size()) {
            state.SkipWithError("the page was not written");
            return;
        }
    }
    Label(state);
}

// Page by page (one editor at a time), each operation on it.
const bool kRegistered = [] {
    struct Op {
        const char* name;
        void (*run)(benchmark::State&);
        int where;
    };
    const Op ops[] = {{"Open", Open, -1},
                      {"TypeAtStart", TypeCharacter, 0},
                      {"TypeInMiddle", TypeCharacter, 1},
                      {"TypeAtEnd", TypeCharacter, 2},
                      {"EndFromStart", EndFromStart, -1},
                      {"FindNearTheEnd", FindNearTheEnd, -1},
                      {"ReplaceAll", ReplaceEverywhere, -1},
                      {"Save", Save, -1}};
    for (int megabytes : {2, 100})
        for (int breaks : {0, 1})
            for (const Op& op : ops) {
                auto* b = benchmark::RegisterBenchmark(op.name, op.run)->Unit(benchmark::kMillisecond);
                b->Args({megabytes, breaks, op.where < 0 ? 0 : op.where})->Iterations(megabytes > 2 ? 3 : 10);
            }
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
