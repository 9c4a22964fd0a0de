// The pane's copy of the page: every start tag of markup carries its offset
// in the document, and nothing else of the text changes.
#include "preview/marked_page.h"

#include <QTest>

// A table of inputs is run through MarkedPage and the whole result is compared, so a character
// lost or added outside the marks fails a row too. The expected strings use a short form, M(n),
// which the test expands before it compares.
class MarkedPageTest : public QObject {
    Q_OBJECT
private slots:
    void startTagsCarryTheirOffsets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marked");
        // M(n) stands for the attribute with offset n.
        QTest::newRow("tags with and without attributes, end tags untouched")
            << "<p class=a>x</p><br/>" << "<pM(0) class=a>x</p><brM(16)/>";
        QTest::newRow("offsets count CR LF as two characters")
            << "<HTML>\r\n<BODY>\r\n<P>\nx" << "<HTMLM(0)>\r\n<BODYM(8)>\r\n<PM(16)>\nx";
        QTest::newRow("a lone CR is a break too") << "<a>\r<b>" << "<aM(0)>\r<bM(4)>";
        QTest::newRow("a tag over two lines") << "<img\r\nsrc=x>" << "<imgM(0)\r\nsrc=x>";
        QTest::newRow("comments and declarations are no tags")
            << "<!DOCTYPE html><!-- <p> --><i>" << "<!DOCTYPE html><!-- <p> --><iM(27)>";
        // The script's start tag takes 8 characters, its text 19 and its end tag 9, so style
        // stands at 36. The quoted p tag and the comparison of a with b get no mark.
        QTest::newRow("script and style contents are no tags")
            << "<script>if (a<b) x = '<p>';</script><style>b>i{}</style><u>"
            << "<scriptM(0)>if (a<b) x = '<p>';</script><styleM(36)>b>i{}</style><uM(56)>";
        QTest::newRow("title and textarea hold text")
            << "<title><b>t</b></title><textarea>\n<i>x</TEXTAREA><s>"
            << "<titleM(0)><b>t</b></title><textareaM(23)>\n<i>x</TEXTAREA><sM(49)>";
        QTest::newRow("a lone < and text stay") << "a < b <3 &lt;" << "a < b <3 &lt;";
        QTest::newRow("empty") << "" << "";
    }

    void startTagsCarryTheirOffsets()
    {
        QFETCH(QString, text);
        QFETCH(QString, marked);
        QString expected = marked;
        static const QRegularExpression mark(QStringLiteral("M\\((\\d+)\\)"));
        // The digits caught by the pattern go into the attribute as \1, so M(16) becomes
        // data-pomuro-at with the value 16, after one space.
        expected.replace(mark, QStringLiteral(" data-pomuro-at=\"\\1\""));
        QCOMPARE(MarkedPage(text), expected);
    }
};

QTEST_MAIN(MarkedPageTest)

#include "tst_marked_page.moc"
