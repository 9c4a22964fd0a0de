// Substring replacement and the conversion of chosen paths into references.
#include "document/replace_text.h"

#include <QTest>

class TestReplaceText : public QObject {
    Q_OBJECT
private slots:
    void replaceText_data();
    void replaceText();
    void replacementViewingTheText();
    void pathToReference_data();
    void pathToReference();
};

void TestReplaceText::replaceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("replaced");

    const QVariant none;
    QTest::newRow("all occurrences") << "a-a-a" << "a" << "b" << none << "b-b-b" << qsizetype(3);
    QTest::newRow("count 2 stops after two") << "a-a-a" << "a" << "b" << QVariant(2) << "b-b-a" << qsizetype(2);
    QTest::newRow("count 0 means no limit") << "a-a-a" << "a" << "b" << QVariant(0) << "b-b-b" << qsizetype(3);
    QTest::newRow("count -1 means no limit") << "a-a-a" << "a" << "b" << QVariant(-1) << "b-b-b" << qsizetype(3);
    QTest::newRow("non-numeric count means no limit")
        << "a-a-a" << "a" << "b" << QVariant(QStringLiteral("abc")) << "b-b-b" << qsizetype(3);
    QTest::newRow("numeric text count") << "a-a-a" << "a" << "b" << QVariant(QStringLiteral(" 1 ")) << "b-a-a"
                                        << qsizetype(1);
    QTest::newRow("fractional count to even") << "a-a-a" << "a" << "b" << QVariant(2.5) << "b-b-a" << qsizetype(2);
    QTest::newRow("count above occurrences") << "a-a-a" << "a" << "b" << QVariant(10) << "b-b-b" << qsizetype(3);
    QTest::newRow("replacement containing find ends") << "aXa" << "a" << "aa" << none << "aaXaa" << qsizetype(2);
    QTest::newRow("no overlaps, search goes on after replacement")
        << "aaa" << "aa" << "b" << none << "ba" << qsizetype(1);
    QTest::newRow("replacement forming a new occurrence is not searched")
        << "aab" << "ab" << "a" << none << "aa" << qsizetype(1);
    QTest::newRow("case matters") << "ABC" << "b" << "x" << none << "ABC" << qsizetype(0);
    QTest::newRow("full-width differs from half-width") << "Ａ-A" << "A" << "x" << none << "Ａ-x" << qsizetype(1);
    QTest::newRow("empty text") << "" << "a" << "b" << none << "" << qsizetype(0);
    QTest::newRow("empty find changes nothing") << "abc" << "" << "x" << none << "abc" << qsizetype(0);
    QTest::newRow("empty replacement deletes") << "<B>x</B>" << "B>" << "" << none << "<x</" << qsizetype(2);
    QTest::newRow("whole text") << "こんにちは" << "こんにちは" << "今日は" << none << "今日は" << qsizetype(1);
    QTest::newRow("find longer than text") << "ab" << "abc" << "x" << none << "ab" << qsizetype(0);
    QTest::newRow("growing, occurrences at both ends")
        << "xAxAx" << "x" << "yy" << none << "yyAyyAyy" << qsizetype(3);
    QTest::newRow("shrinking, occurrences at both ends") << "xxAxx" << "xx" << "y" << none << "yAy" << qsizetype(2);
    QTest::newRow("growing up to the count") << "a-a-a" << "a" << "<B>" << QVariant(2) << "<B>-<B>-a" << qsizetype(2);
    QTest::newRow("line breaks") << "a\r\nb\r\n" << "\r\n" << "<BR>\r\n" << none << "a<BR>\r\nb<BR>\r\n"
                                 << qsizetype(2);
}

void TestReplaceText::replaceText()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QVariant, count);
    QFETCH(QString, expected);
    QFETCH(qsizetype, replaced);

    QCOMPARE(ReplaceText(text, find, replacement, count), replaced);
    QCOMPARE(text, expected);
}

void TestReplaceText::replacementViewingTheText()
{
    // A replacement that points into the text being rebuilt still goes in as
    // it stood before the call.
    QString grow = QString::fromLatin1("ab-ab-");  // owned, not static data
    QCOMPARE(ReplaceText(grow, u"-", QStringView(grow).left(2)), qsizetype(2));
    QCOMPARE(grow, QStringLiteral("abababab"));
    // The piece "QR" is overwritten by the rebuilding before the last
    // occurrence is replaced.
    QString shrink = QString::fromLatin1("abc-abcQR-abc");
    QCOMPARE(ReplaceText(shrink, u"abc", QStringView(shrink).mid(7, 2)), qsizetype(3));
    QCOMPARE(shrink, QStringLiteral("QR-QRQR-QR"));

    // A shared text is detached, never changed behind another owner's back.
    QString original = QStringLiteral("a-a");
    QString copy = original;
    QCOMPARE(ReplaceText(copy, u"a", u"bbb"), qsizetype(2));
    QCOMPARE(original, QStringLiteral("a-a"));
    QCOMPARE(copy, QStringLiteral("bbb-bbb"));
}

void TestReplaceText::pathToReference_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reference");

    QTest::newRow("drive C") << R"(C:\My Documents\img\top.gif)" << "../../My Documents/img/top.gif";
    QTest::newRow("drive D") << R"(D:\web\a.gif)" << "../../web/a.gif";
    QTest::newRow("drive E") << R"(E:\a.gif)" << "../../a.gif";
    QTest::newRow("drive F stays") << R"(F:\site\a.gif)" << "F:/site/a.gif";
    QTest::newRow("lower-case drive stays") << R"(c:\site\a.gif)" << "c:/site/a.gif";
    QTest::newRow("network path") << R"(\\server\share\a.gif)" << "//server/share/a.gif";
    QTest::newRow("designator inside the path too") << R"(C:\x\A:b.gif)" << "../../x/../..b.gif";
    QTest::newRow("absolute path of this platform") << "/home/user/ページ/top.gif" << "/home/user/ページ/top.gif";
    QTest::newRow("empty") << "" << "";
}

void TestReplaceText::pathToReference()
{
    QFETCH(QString, path);
    QFETCH(QString, reference);
    QCOMPARE(PathToReference(path), reference);
}

QTEST_APPLESS_MAIN(TestReplaceText)
#include "tst_replace_text.moc"
