// The check of pages that declare HTML5: what the current standard allows
// raises nothing, real faults still do, obsolete elements are named, and a
// page of the older kind is checked as before.
#include "check/html5_page.h"
#include "check/html_check.h"

#include <QFile>
#include <QTest>

namespace {

// "KEY line column message" for each diagnostic, in order.
QStringList Remarks(const CheckReport& report)
{
    // The message is filled in last, so a percent sign inside it cannot be taken for a further
    // place marker.
    QStringList remarks;
    for (const CheckDiagnostic& d : report.diagnostics)
        remarks << QStringLiteral("%1 %2 %3 %4").arg(d.key).arg(d.line).arg(d.column).arg(d.message);
    return remarks;
}

QString Fixture(const QString& name)
{
    // The folder comes from the environment, so the test must be started with that variable set. A
    // file that cannot be opened gives an empty string, which the caller has to test for.
    QFile file(qEnvironmentVariable("POMURO_TEST_FIXTURES") + QStringLiteral("/check/fixtures/html5/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString PageOfHtml5(const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<title>t</title>\n</head>\n<body>\n") + body
           + QStringLiteral("\n</body>\n</html>\n");
}

}  // namespace

// These tests call the check directly on strings, without editor or panel, and each gets its whole
// report back from the call.
class Html5CheckTest : public QObject {
    Q_OBJECT

private slots:
    void doctype_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("doctype");  // DeclaredDoctype
        // The enum values are kept as int so that the data table and QCOMPARE need no registration
        // of the type.
        const int html5 = int(DeclaredDoctype::Html5);
        const int other = int(DeclaredDoctype::Other);
        QTest::newRow("lower case") << QStringLiteral("<!doctype html>") << html5;
        QTest::newRow("upper case") << QStringLiteral("<!DOCTYPE HTML>") << html5;
        QTest::newRow("spaces inside") << QStringLiteral("<!DOCTYPE  html >") << html5;
        QTest::newRow("legacy compat") << QStringLiteral("<!DOCTYPE html SYSTEM \"about:legacy-compat\">") << html5;
        // What may stand before a doctype (byte order mark, blank line, comment) is passed over.
        QTest::newRow("after a comment and a BOM")
            << QStringLiteral("\uFEFF\n<!-- 見出し -->\n<!DOCTYPE html>") << html5;
        QTest::newRow("HTML 4.01")
            << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">") << other;
        // The name alone does not decide. This one is "html" as well, but its public identifier
        // makes it an older page.
        QTest::newRow("XHTML")
            << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">")
            << other;
        QTest::newRow("none") << QStringLiteral("<html>") << int(DeclaredDoctype::None);
        // A doctype after content declares nothing, so the answer is None and not Html5.
        QTest::newRow("not first") << QStringLiteral("<p>x</p><!DOCTYPE html>") << int(DeclaredDoctype::None);
    }
    void doctype()
    {
        QFETCH(QString, start);
        QFETCH(int, doctype);
        // DoctypeOf reads UTF-8 bytes. The fixed end gives each start some markup to follow, also
        // where the start is only a doctype.
        QCOMPARE(int(DoctypeOf(start.toUtf8() + "<html></html>")), doctype);
    }

    // Pages of real shapes, each valid HTML5 with what Tidy 5.6 does not know.
    void validPagesReportNothing_data()
    {
        QTest::addColumn<QString>("file");
        // The file name serves as the name of the row too, so a failure tells which page caused
        // it.
        for (const char* file :
             {"blog_article.html", "form_input_types.html", "picture_srcset.html", "aria_navigation.html",
              "template_slot.html", "custom_elements.html", "details_summary.html", "dialog_popover.html",
              "table_sections.html", "video_audio.html", "meter_progress_output.html", "main_search.html",
              "iframe_lazy.html"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void validPagesReportNothing()
    {
        QFETCH(QString, file);
        const QString page = Fixture(file);
        // A missing file reads as empty. Stopping here keeps a wrong fixture folder from looking
        // like a fault in the check.
        QVERIFY(!page.isEmpty());
        const CheckReport report = CheckHtml(page);
        // A check that failed or was stopped could also come back with no remarks, so it must be
        // ruled out before the empty list means anything.
        QVERIFY(!report.failed && report.stopped == CheckStopped::No);
        QCOMPARE(Remarks(report), QStringList());
    }

    // Faults planted among what HTML5 allows are each still reported, at
    // their places; templates and custom elements do not shift the columns.
    void plantedFaultsAreReported()
    {
        const CheckReport report = CheckHtml(PageOfHtml5(QStringLiteral(
            "<main>\n"
            "<my-card data-x=\"日本\"><img scr=\"a.jpg\" alt=\"a\" loading=\"lazy\"></my-card>\n"
            "<section><h2>見出し<p>段落</p></section>\n"
            "<template><li>x</li></template><foo>x</foo>\n"
            "<font color=\"red\">赤</font>\n"
            "<div id=\"a\">1</div><div id=\"a\">2</div>\n"
            "<a href=\"/\" aria-lable=\"x\">x</a>\n"
            "<form method=\"dailog\"><input type=\"emial\" name=\"e\"></form>\n"
            "</main>")));
        // The whole list is compared, so an extra remark fails as well as a missing one. The
        // misspelt "scr" gives two: the required attribute is absent and the written one is
        // unknown. "aria-lable" shows that the prefix alone does not make a name valid.
        QCOMPARE(Remarks(report),
                 (QStringList{
                     QStringLiteral("MISSING_ATTRIBUTE 8 22 <img> に \"src\" 属性がありません"),
                     QStringLiteral("PROPRIETARY_ATTRIBUTE 8 22 <img> の属性 \"scr\" は標準にない属性です"),
                     QStringLiteral("MISSING_ENDTAG_BEFORE 9 10 <p> の前に終了タグ </h2> がありません"),
                     QStringLiteral("UNKNOWN_ELEMENT 10 32 <foo> は HTML にない要素です"),
                     QStringLiteral("DISCARDING_UNEXPECTED 10 32 ここにあるはずのない <foo> があります（無視されます）"),
                     QStringLiteral("DISCARDING_UNEXPECTED 10 38 ここにあるはずのない </foo> があります（無視されます）"),
                     QStringLiteral("REMOVED_HTML5 11 1 <font> は HTML5 では使われなくなった要素です"),
                     QStringLiteral("ANCHOR_NOT_UNIQUE 12 20 <div> のアンカー名 \"a\" はすでに使われています"),
                     QStringLiteral("PROPRIETARY_ATTRIBUTE 13 1 <a> の属性 \"aria-lable\" は標準にない属性です"),
                     QStringLiteral("BAD_ATTRIBUTE_VALUE 14 1 <form> の属性 \"method\" の値 \"dailog\" は正しくありません"),
                     QStringLiteral("BAD_ATTRIBUTE_VALUE 14 23 <input> の属性 \"type\" の値 \"emial\" は正しくありません"),
                 }));
    }

    // Each obsolete element is named, once, where its start tag is, whether
    // Tidy knows it as removed, proprietary, replaced or not at all.
    void obsoleteElementsAreNamed_data()
    {
        QTest::addColumn<QString>("element");
        for (const char* element : {"font", "center", "blink", "marquee", "big", "strike", "tt", "applet", "acronym",
                                    "basefont", "dir", "isindex", "listing", "xmp", "nobr", "spacer", "keygen",
                                    "image", "plaintext"})
            QTest::newRow(element) << QString::fromLatin1(element);
    }
    void obsoleteElementsAreNamed()
    {
        QFETCH(QString, element);
        const CheckReport report =
            CheckHtml(PageOfHtml5(QStringLiteral("<div>日本<%1>x</%1></div>").arg(element.toUpper())));
        // Other remarks may come with some of these elements, so only those with the obsolete
        // message are gathered.
        QStringList named;
        for (const CheckDiagnostic& d : report.diagnostics)
            if (d.message.contains(QStringLiteral("HTML5 では使われなくなった要素です")))
                named << QStringLiteral("%1 %2 %3").arg(d.line).arg(d.column).arg(d.message);
        // Comparing with a list of one also proves that the end tag adds no second remark.
        QCOMPARE(named, QStringList{QStringLiteral("7 8 <%1> は HTML5 では使われなくなった要素です").arg(element)});
    }

    // Obsolete elements in comments, scripts and templates are not elements.
    void obsoleteOnlyWhereMarkup()
    {
        // The names appear as comment text, as a script string and inside a template. A plain
        // search for "<font" or "<center" would report them, so the test requires that the markup
        // is really told apart.
        const CheckReport report = CheckHtml(PageOfHtml5(QStringLiteral(
            "<!-- <font>x</font> -->\n<script>const s = '<center>';</script>\n<template><marquee>x</marquee></template>")));
        QCOMPARE(Remarks(report), QStringList());
    }

    // Without the HTML5 doctype nothing of the above applies: the remarks
    // are those the check always made.
    void olderPagesCheckedAsBefore()
    {
        // Uses what the HTML5 tests accept or name as obsolete: lazy loading, an aria attribute, a
        // custom element and FONT.
        const QString body = QStringLiteral(
            "<P><IMG SRC=\"a.jpg\" ALT=\"a\" loading=\"lazy\"><A HREF=\"/\" aria-current=\"page\">x</A></P>\n"
            "<FONT COLOR=\"red\">x</FONT><my-card>x</my-card>\n</BODY></HTML>\n");
        const CheckReport report = CheckHtml(
            QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                           "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n")
            + body);
        QCOMPARE(Remarks(report),
                 (QStringList{
                     QStringLiteral("PROPRIETARY_ATTRIBUTE 3 4 <img> の属性 \"loading\" は標準にない属性です"),
                     QStringLiteral("PROPRIETARY_ATTRIBUTE 3 44 <a> の属性 \"aria-current\" は標準にない属性です"),
                     QStringLiteral("UNKNOWN_ELEMENT 4 27 <my-card> は HTML にない要素です"),
                     QStringLiteral(
                         "DISCARDING_UNEXPECTED 4 27 ここにあるはずのない <my-card> があります（無視されます）"),
                     QStringLiteral(
                         "DISCARDING_UNEXPECTED 4 37 ここにあるはずのない </my-card> があります（無視されます）"),
                 }));
    }
};

// Nothing here opens a window, so the main function without a GUI is enough and the tests need no
// display.
QTEST_GUILESS_MAIN(Html5CheckTest)
#include "tst_html5_check.moc"
