// The checker without the window: where Tidy's line and column land in the
// document's own text, which remarks are kept, the Japanese texts, and how a
// running check gives way to a new one.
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
        QVERIFY(!report.failed && !report.cancelled);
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
        QVERIFY(!plain.failed && !plain.cancelled);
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
        QCOMPARE(CheckMessageText(TRIM_EMPTY_ELEMENT, {}), QStringLiteral("中身のない  があります"));
        QCOMPARE(CheckMessageText(BAD_SURROGATE_LEAD, {QStringLiteral("56320")}), QString());
        // A code without a Japanese text shows Tidy's own message.
        const CheckReport report = CheckHtml(kHead + QStringLiteral("<P>&#xDC00;</P>\n</BODY></HTML>\n"));
        const CheckDiagnostic* d = Find(report, QStringLiteral("BAD_SURROGATE_LEAD"));
        QVERIFY2(d, qPrintable(Places(report).join(u"; ")));
        QVERIFY2(d->message.contains(QStringLiteral("U+DC00")), qPrintable(d->message));
        QCOMPARE(d->line, 3);
    }

    // A page with more faults than are kept stops at the limit, in page order,
    // with a remark and its "previously mentioned" place kept together.
    void faultsBeyondTheLimitAndTheirOrder()
    {
        QString page = kHead + QStringLiteral("<TABLE><TR><TD>x</TD></TR>\n");
        for (int i = 0; i < 12000; ++i)
            page += QStringLiteral("<P>日本語</P>\n");
        const CheckReport report = CheckHtml(page + QStringLiteral("</TABLE></BODY></HTML>\n"));
        QVERIFY(report.truncated);
        QCOMPARE(report.diagnostics.size(), CheckReport::kMaxDiagnostics);
        QCOMPARE(Places(report).mid(0, 4), (QStringList{QStringLiteral("TAG_NOT_ALLOWED_IN 4 1"),
                                                          QStringLiteral("PREVIOUS_LOCATION 3 1"),
                                                          QStringLiteral("TAG_NOT_ALLOWED_IN 5 1"),
                                                          QStringLiteral("PREVIOUS_LOCATION 3 1")}));
        QCOMPARE(report.diagnostics[CheckReport::kMaxDiagnostics - 2].line, 3 + int(CheckReport::kMaxDiagnostics) / 2);
    }

    void cancelledCheckReportsNothing()
    {
        std::atomic<bool> cancel{true};
        QString page = kHead;
        for (int i = 0; i < 5000; ++i)
            page += QStringLiteral("<P>日本語</I></P>\n");
        const CheckReport report = CheckHtml(page, &cancel);
        QVERIFY(report.cancelled);
        QVERIFY(report.diagnostics.empty());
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
