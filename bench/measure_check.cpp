// The HTML check on hostile and on large ordinary pages, as the editor runs
// it (HtmlChecker: its thread, stack and limits): prints the time to the
// report, the process's peak memory and what the check ended with. One page
// a run, so the peak belongs to it:
//   measure_check deep 100000       <div> nested 100,000 deep
//   measure_check attributes 200000 one tag with 200,000 attributes
//   measure_check line 55           55 MB of markup on one line
//   measure_check lines 400000      an ordinary page of 400,000 lines
//   measure_check file PATH         a page from disk (UTF-8)
#include "bench/large_document.h"
#include "check/html_checker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

const QString kHead = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n");
const QString kTail = QStringLiteral("\n</body></html>\n");

QString Page(const char* kind, const char* arg)
{
    const long n = std::atol(arg);
    QString page = kHead;
    if (!std::strcmp(kind, "deep")) {
        page += QStringLiteral("<div>").repeated(n) + u'x' + QStringLiteral("</div>").repeated(n);
    } else if (!std::strcmp(kind, "attributes")) {
        page += QStringLiteral("<p");
        for (long i = 0; i < n; ++i)
            page += QStringLiteral(" a%1=\"v\"").arg(i);
        page += QStringLiteral(">x</p>");
    } else if (!std::strcmp(kind, "line")) {
        const QString unit = QStringLiteral("<p>日本語の段落です。<b>HTML</b> <a href=\"x.htm\">link</a> text</p>");
        const long count = n * 1000000 / unit.toUtf8().size();
        page += unit.repeated(count);
    } else if (!std::strcmp(kind, "lines")) {
        page = QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
            "<HTML><HEAD><TITLE>大きなページ</TITLE></HEAD><BODY>\r\n");
        for (long i = 0; i < n; ++i)
            page += QStringLiteral(
                        "<P>日本語の段落です。ここに説明の文章が入ります。<B>HTML</B> editor sample text %1</P>\r\n")
                        .arg(i);
        return page + QStringLiteral("</BODY></HTML>\r\n");
    } else if (!std::strcmp(kind, "generated")) {
        return LargeDocument(int(n));
    } else if (!std::strcmp(kind, "file")) {
        QFile file(QString::fromLocal8Bit(arg));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    return page + kTail;
}

long PeakMegabytes()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
#else
    return -1;
#endif
}

const char* Ending(const CheckReport& report)
{
    switch (report.stopped) {
    case CheckStopped::TimeUp: return "time limit";
    case CheckStopped::TooLarge: return "too large";
    case CheckStopped::TooDeep: return "nested too deep";
    case CheckStopped::Cancelled: return "cancelled";
    case CheckStopped::No: break;
    }
    return report.failed ? "failed" : "checked";
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: measure_check deep|attributes|line|lines|generated|file N|PATH\n");
        return 2;
    }
    const QString page = Page(argv[1], argv[2]);
    const long before = PeakMegabytes();
    HtmlChecker checker;
    QElapsedTimer timer;
    QObject::connect(&checker, &HtmlChecker::finished, &app, [&](quint64, const CheckReport& report) {
        std::printf(
            "%s %s: %lld characters, %lld lines; %.2f s, peak %ld MB (%ld MB before the check); %s, "
            "%zu remarks%s\n",
            argv[1], argv[2], qlonglong(page.size()), qlonglong(page.count(u'\n') + 1),
            double(timer.nsecsElapsed()) / 1e9, PeakMegabytes(), before, Ending(report), report.diagnostics.size(),
            report.truncated ? " (cut at the limit)" : "");
        app.quit();
    });
    timer.start();
    checker.Start(page);
    return app.exec();
}
