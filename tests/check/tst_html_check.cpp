// The checker without the window: where Tidy's line and column land in the
// document's own text, which remarks are kept, the Japanese texts, and how a
// running check gives way to a new one.
#include "check/attribute_count.h"
#include "check/check_messages.h"
#include "check/html_check.h"
#include "check/html_checker.h"

#include <QSignalSpy>
#include <QTest>

#include <tidy/tidy.h>

namespace {

// "KEY line column" for each diagnostic, in order.
QStringList Places(const CheckReport& report)
{
    QStringList places;
    for (const CheckDiagnostic& d : report.diagnostics)
        places << QStringLiteral("%1 %2 %3").arg(d.key).arg(d.line).arg(d.column);
    return places;
}

const CheckDiagnostic* Find(const CheckReport& report, const QString& key)
{
    for (const CheckDiagnostic& d : report.diagnostics)
        if (d.key == key)
            return &d;
    return nullptr;
}

const QString kHead = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
    "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n");

}  // namespace

Q_DECLARE_METATYPE(CheckLimits)

class HtmlCheckTest : public QObject {
    Q_OBJECT

private slots:
    // Tidy counts lines by CR LF, lone CR and LF alike and columns by
    // characters; the document position must land on the fault itself
    // whatever stands before it on its line.
    void placeInTheText_data()
    {
        QTest::addColumn<QString>("line");    // the fault's line, after the head
        QTest::addColumn<QString>("before");  // what stands before the stray </I>
        QTest::newRow("ascii") << QString() << QStringLiteral("ab");
        QTest::newRow("japanese") << QString() << QStringLiteral("日本語");
        QTest::newRow("tabs") << QString() << QStringLiteral("\t\tx\t");
        QTest::newRow("outside the BMP") << QString() << QStringLiteral("😀𠮷a");
        QTest::newRow("held byte") << QString() << QString(QChar(0xDC85)) + QStringLiteral("x");
        QTest::newRow("controls") << QString() << QStringLiteral("a\x01\x1b\x7f") + QChar(0) + QStringLiteral("b");
        QTest::newRow("no-break space and U+2028") << QString() << QStringLiteral("\u00A0\u2028");
        QTest::newRow("the text area's breaks above") << QStringLiteral("a\u2029\u2029b\u2029") << QStringLiteral("日本");
        QTest::newRow("lone CR above") << QStringLiteral("a\rb\r") << QStringLiteral("日本");
        QTest::newRow("CR LF and LF above") << QStringLiteral("a\r\nb\n\r\n") << QStringLiteral("日本");
    }
    void placeInTheText()
    {
        QFETCH(QString, line);
        QFETCH(QString, before);
        const QString page = kHead + line + QStringLiteral("<P>") + before + QStringLiteral("</I></P>\n</BODY></HTML>\n");
        const CheckReport report = CheckHtml(page);
        QVERIFY(!report.failed && report.stopped == CheckStopped::No);
        const CheckDiagnostic* d = Find(report, QStringLiteral("DISCARDING_UNEXPECTED"));
        QVERIFY2(d, qPrintable(Places(report).join(u"; ")));
        QCOMPARE(page.mid(d->position, 4), QStringLiteral("</I>"));
        // Lines of the head, then those of `line`, then the fault's line.
        const int lines = 3 + int(line.count(u'\n') + line.count(u'\r') + line.count(u'\u2029')
                                  - line.count(QStringLiteral("\r\n")));
        QCOMPARE(d->line, lines);
        int characters = 0;
        for (qsizetype i = 0; i < before.size(); ++i, ++characters)
            if (before[i].isHighSurrogate())
                ++i;
        QCOMPARE(d->column, 3 + characters + 1);
    }

    void remarksKeptAndDropped()
    {
        // Unquoted values and an omitted </LI> are plain HTML 4; the remarks
        // without a place (what Tidy would write out) are dropped too.
        const CheckReport plain = CheckHtml(kHead + QStringLiteral("<UL><LI>a<LI>b</UL><P ALIGN=center>x</P>\n</BODY></HTML>\n"));
        QCOMPARE(Places(plain).join(u"; "), QString());
        QVERIFY(!plain.failed && plain.stopped == CheckStopped::No);
        // No doctype: HTML 4 markup is accepted as HTML 4, with one warning.
        const CheckReport old = CheckHtml(QStringLiteral(
            "<HTML><HEAD><TITLE>t</TITLE></HEAD>\n<BODY BGCOLOR=\"#FFFFFF\"><CENTER><FONT COLOR=\"red\">x</FONT></CENTER></BODY></HTML>\n"));
        QCOMPARE(Places(old), QStringList{QStringLiteral("MISSING_DOCTYPE 1 1")});
        QCOMPARE(old.diagnostics[0].level, CheckLevel::Warning);
        // A page that declares HTML5 is checked as HTML5.
        const CheckReport html5 = CheckHtml(QStringLiteral(
            "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body><center>x</center></body></html>\n"));
        QCOMPARE(Places(html5), QStringList{QStringLiteral("REMOVED_HTML5 3 7")});
        // An unknown element is an error.
        const CheckReport unknown = CheckHtml(kHead + QStringLiteral("<P>日本<FOO>x</FOO></P>\n</BODY></HTML>\n"));
        const CheckDiagnostic* d = Find(unknown, QStringLiteral("UNKNOWN_ELEMENT"));
        QVERIFY(d);
        QCOMPARE(d->level, CheckLevel::Error);
        QCOMPARE(d->message, QStringLiteral("<foo> は HTML にない要素です"));
    }

    void japaneseTexts()
    {
        QCOMPARE(CheckMessageText(MISSING_ENDTAG_BEFORE, {QStringLiteral("b"), QStringLiteral("<p>")}),
                 QStringLiteral("<p> の前に終了タグ </b> がありません"));
        // Arguments go in as they are, even one that looks like a place holder.
        QCOMPARE(CheckMessageText(MISSING_ATTR_VALUE, {QStringLiteral("<img>"), QStringLiteral("%2")}),
                 QStringLiteral("<img> の属性 \"%2\" に値がありません"));
        QCOMPARE(CheckMessageText(TRIM_EMPTY_ELEMENT, {QStringLiteral("<span>")}),
                 QStringLiteral("中身のない <span> があります"));
        // A text never shows a hole where the element's name belongs: without
        // the name, Tidy's own text is shown.
        QCOMPARE(CheckMessageText(TRIM_EMPTY_ELEMENT, {}), QString());
        QCOMPARE(CheckMessageText(MISSING_ENDTAG_BEFORE, {QStringLiteral("b"), QString()}), QString());
        QCOMPARE(CheckMessageText(BAD_SURROGATE_LEAD, {QStringLiteral("56320")}), QString());
        // A code without a Japanese text shows Tidy's own message.
        const CheckReport report = CheckHtml(kHead + QStringLiteral("<P>&#xDC00;</P>\n</BODY></HTML>\n"));
        const CheckDiagnostic* d = Find(report, QStringLiteral("BAD_SURROGATE_LEAD"));
        QVERIFY2(d, qPrintable(Places(report).join(u"; ")));
        QVERIFY2(d->message.contains(QStringLiteral("U+DC00")), qPrintable(d->message));
        QCOMPARE(d->line, 3);
    }

    // Tidy reports a fault inside an element before the place where the
    // element began, and repeats that place for every such fault; the report
    // is in the order of the page, the place given once.
    void remarksInPageOrder()
    {
        const CheckReport report = CheckHtml(
            kHead
            + QStringLiteral(
                "<TABLE><TR><TD>x</TD></TR><P>y</P><P>z</P></TABLE>\n<P>a<B></B><SPAN></SPAN></P>\n</BODY></HTML>\n"));
        QCOMPARE(Places(report),
                 (QStringList{QStringLiteral("PREVIOUS_LOCATION 3 1"), QStringLiteral("MISSING_ATTRIBUTE 3 1"),
                              QStringLiteral("TAG_NOT_ALLOWED_IN 3 27"), QStringLiteral("TAG_NOT_ALLOWED_IN 3 35"),
                              QStringLiteral("TRIM_EMPTY_ELEMENT 4 5"), QStringLiteral("TRIM_EMPTY_ELEMENT 4 12")}));
        QStringList messages;
        for (const CheckDiagnostic& d : report.diagnostics)
            messages << d.message;
        QCOMPARE(
            messages,
            (QStringList{
                QStringLiteral("<table> はここから始まっています（この後の <table> についての指摘に関係する位置です）"),
                QStringLiteral("<table> に \"summary\" 属性がありません"),
                QStringLiteral("<p> は <table> の中に書けません"),
                QStringLiteral("<p> は <table> の中に書けません"),
                QStringLiteral("中身のない <b> があります"),
                QStringLiteral("中身のない <span> があります"),
            }));
        for (size_t i = 1; i < report.diagnostics.size(); ++i)
            QVERIFY(report.diagnostics[i - 1].position <= report.diagnostics[i].position);
    }

    // A page with more faults than are kept stops at the limit.
    void faultsBeyondTheLimit()
    {
        QString page = kHead + QStringLiteral("<TABLE><TR><TD>x</TD></TR>\n");
        for (int i = 0; i < 12000; ++i)
            page += QStringLiteral("<P>日本語</P>\n");
        const CheckReport report = CheckHtml(page + QStringLiteral("</TABLE></BODY></HTML>\n"));
        QVERIFY(report.truncated);
        QCOMPARE(report.diagnostics.size(), CheckReport::kMaxDiagnostics);
        QCOMPARE(Places(report).mid(0, 3),
                 (QStringList{QStringLiteral("PREVIOUS_LOCATION 3 1"), QStringLiteral("TAG_NOT_ALLOWED_IN 4 1"),
                              QStringLiteral("TAG_NOT_ALLOWED_IN 5 1")}));
        QCOMPARE(Places(report).last(), QStringLiteral("TAG_NOT_ALLOWED_IN 1002 1"));
    }

    // Each limit stops the check with nothing reported, and a page just
    // within it is checked. The limits are set small so that small pages
    // reach them.
    void limitsStopTheCheck_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<CheckLimits>("limits");
        QTest::addColumn<int>("stopped");  // CheckStopped

        const auto nested = [](int depth) {
            return kHead + QStringLiteral("<DIV>").repeated(depth) + u'x' + QStringLiteral("</DIV>").repeated(depth)
                   + QStringLiteral("\n</BODY></HTML>\n");
        };
        const auto attributes = [](int count) {
            QString tag = QStringLiteral("<P");
            for (int i = 0; i < count; ++i)
                tag += QStringLiteral(" a%1=\"v w\"").arg(i);
            return kHead + tag + QStringLiteral(">x</P>\n</BODY></HTML>\n");
        };
        QString paragraphs = kHead;
        for (int i = 0; i < 3000; ++i)
            paragraphs += QStringLiteral("<P>日本語の<B>段落</B></P>\n");
        paragraphs += QStringLiteral("</BODY></HTML>\n");

        CheckLimits characters;
        characters.characters = nested(10).size();
        QTest::newRow("characters within") << nested(10) << characters << int(CheckStopped::No);
        QTest::newRow("characters beyond") << nested(11) << characters << int(CheckStopped::TooLarge);
        CheckLimits tag;
        tag.attributesInATag = 50;
        QTest::newRow("attributes within") << attributes(50) << tag << int(CheckStopped::No);
        QTest::newRow("attributes beyond") << attributes(51) << tag << int(CheckStopped::TooLarge);
        CheckLimits memory;
        memory.memory = 256 << 10;
        QTest::newRow("memory within") << nested(10) << memory << int(CheckStopped::No);
        QTest::newRow("memory beyond") << paragraphs << memory << int(CheckStopped::TooLarge);
        CheckLimits stack;
        stack.stack = 64 << 10;
        QTest::newRow("nesting within") << nested(100) << stack << int(CheckStopped::No);
        QTest::newRow("nesting beyond") << nested(5000) << stack << int(CheckStopped::TooDeep);
    }
    void limitsStopTheCheck()
    {
        QFETCH(QString, page);
        QFETCH(CheckLimits, limits);
        QFETCH(int, stopped);
        const CheckReport report = CheckHtml(page, nullptr, limits);
        QCOMPARE(int(report.stopped), stopped);
        QVERIFY(!report.failed);
        if (stopped != int(CheckStopped::No)) {
            QVERIFY(report.diagnostics.empty());
            QVERIFY(!report.truncated);
        }
    }

    // Tidy's cost grows with the attributes of one tag; the count follows
    // its lexing, and text that holds no tags counts nothing.
    void attributesInATag_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("most");
        QTest::newRow("none") << QByteArray("<p>text a b c</p>") << 0;
        QTest::newRow("quoted and unquoted") << QByteArray("<img src=\"a b.png\" alt='x > y' width=10 ismap>") << 4;
        QTest::newRow("spaces around =") << QByteArray("<p a = \"1\"  b =2 c>") << 3;
        QTest::newRow("the largest tag") << QByteArray("<p a b><br x y z/><i c>") << 3;
        QTest::newRow("comment") << QByteArray("<!-- <p a b c d> --><p a>") << 1;
        QTest::newRow("script") << QByteArray("<script>if (a<b c d e) x = 1;</script><p a b>") << 2;
        QTest::newRow("style, upper case") << QByteArray("<STYLE>p<q r s t {}</STYLE><p>") << 0;
        QTest::newRow("not a tag") << QByteArray("a < b c d, 1<2 x y") << 0;
        QTest::newRow("open at the end") << QByteArray("<p a b c=\"") << 3;
    }
    void attributesInATag()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, most);
        QCOMPARE(MostAttributesInATag(page), qsizetype(most));
    }

    void stoppedCheckReportsNothing_data()
    {
        QTest::addColumn<int>("stop");  // CheckStop
        QTest::addColumn<int>("stopped");
        QTest::newRow("cancelled") << int(CheckStop::Cancel) << int(CheckStopped::Cancelled);
        QTest::newRow("time is up") << int(CheckStop::TimeUp) << int(CheckStopped::TimeUp);
    }
    void stoppedCheckReportsNothing()
    {
        QFETCH(int, stop);
        QFETCH(int, stopped);
        const std::atomic<CheckStop> flag{CheckStop(stop)};
        QString page = kHead;
        for (int i = 0; i < 5000; ++i)
            page += QStringLiteral("<P>日本語</I></P>\n");
        const CheckReport report = CheckHtml(page, &flag);
        QCOMPARE(int(report.stopped), stopped);
        QVERIFY(report.diagnostics.empty());
    }

    // The checker's own thread holds Tidy's recursion up to the nesting
    // limit: the deep page is refused, not a crash.
    void deepNestingIsRefused()
    {
        HtmlChecker checker;
        QSignalSpy finished(&checker, &HtmlChecker::finished);
        checker.Start(kHead + QStringLiteral("<div>").repeated(100000) + u'x'
                      + QStringLiteral("</div>").repeated(100000));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        QCOMPARE(finished[0][1].value<CheckReport>().stopped, CheckStopped::TooDeep);
    }

    // A check still running at the time limit is told to stop and says so.
    // The check is held at its start until the limit passes, so it is slow
    // however fast the machine.
    void timeLimitStopsTheCheck()
    {
        HtmlChecker checker;
        QSignalSpy finished(&checker, &HtmlChecker::finished);
        checker.SetTimeLimit(std::chrono::milliseconds(1));
        checker.SetBeforeCheck([](const std::atomic<CheckStop>& stop) { stop.wait(CheckStop::None); });
        const quint64 id = checker.Start(kHead + QStringLiteral("<P>x</B></P>\n</BODY></HTML>\n"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished[0][0].value<quint64>(), id);
        const CheckReport report = finished[0][1].value<CheckReport>();
        QCOMPARE(report.stopped, CheckStopped::TimeUp);
        QVERIFY(report.diagnostics.empty());

        // The next check has its own time.
        checker.SetBeforeCheck({});
        checker.SetTimeLimit(HtmlChecker::kTimeLimit);
        checker.Start(kHead + QStringLiteral("<P>x</B></P>\n</BODY></HTML>\n"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        QCOMPARE(Places(finished[1][1].value<CheckReport>()), QStringList{QStringLiteral("DISCARDING_UNEXPECTED 3 5")});
    }

    // A check started while one runs replaces it: only the new report comes.
    void newCheckReplacesTheRunningOne()
    {
        HtmlChecker checker;
        QSignalSpy finished(&checker, &HtmlChecker::finished);
        QString large = kHead;
        for (int i = 0; i < 200000; ++i)
            large += QStringLiteral("<P>日本語の段落</I></P>\n");
        checker.Start(large);
        const quint64 second = checker.Start(kHead + QStringLiteral("<P>x</B></P>\n</BODY></HTML>\n"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY(!checker.Running());
        QCOMPARE(finished[0][0].value<quint64>(), second);
        const CheckReport report = finished[0][1].value<CheckReport>();
        QCOMPARE(Places(report), QStringList{QStringLiteral("DISCARDING_UNEXPECTED 3 5")});
    }
};

QTEST_GUILESS_MAIN(HtmlCheckTest)
#include "tst_html_check.moc"
