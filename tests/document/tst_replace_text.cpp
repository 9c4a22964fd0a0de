// Substring replacement and the conversion of chosen paths into references.
#include "document/replace_text.h"

#include <QTest>

// Checks two free functions against tables of inputs and results: ReplaceText, which edits a
// string in place and returns how many occurrences it replaced, and PathToReference, which turns a
// path into a reference written with forward slashes. Qt Test runs each _data slot first, then
// calls the slot of the same name once per row. The replacement rows travel as one struct, so a
// row names just the fields that matter to it. A test without rows covers replacements that view
// the edited text and texts that share their storage.
class TestReplaceText : public QObject {
    Q_OBJECT
private slots:
    void replaceText_data();
    void replaceText();
    void replacementViewingTheText();
    void pathToReference_data();
    void pathToReference();
};

namespace {

// A replacement: the text, what is found and put in its place, the count limit
// (none: no limit given), the text afterwards and how many were replaced.
struct ReplaceRow {
    QString text{};
    QString find{};
    QString replacement{};
    // Left out, this stays an invalid QVariant, so "no limit given" remains distinct from the
    // explicit 0 and -1 that other rows pass.
    QVariant count{};
    QString expected{};
    // Rows in which nothing is found leave this out and so expect 0.
    qsizetype replaced = 0;
};

}  // namespace

void TestReplaceText::replaceText_data()
{
    // The column type has to be the one QFETCH names, or the fetch fails.
    QTest::addColumn<ReplaceRow>("row");

    QTest::newRow("all occurrences")
        << ReplaceRow{.text = "a-a-a", .find = "a", .replacement = "b", .expected = "b-b-b", .replaced = 3};
    QTest::newRow("count 2 stops after two")
        << ReplaceRow{.text = "a-a-a", .find = "a", .replacement = "b", .count = 2, .expected = "b-b-a", .replaced = 2};
    QTest::newRow("count 0 means no limit")
        << ReplaceRow{.text = "a-a-a", .find = "a", .replacement = "b", .count = 0, .expected = "b-b-b", .replaced = 3};
    QTest::newRow("count -1 means no limit")
        << ReplaceRow{.text = "a-a-a",
                      .find = "a",
                      .replacement = "b",
                      .count = -1,
                      .expected = "b-b-b",
                      .replaced = 3};
    QTest::newRow("non-numeric count means no limit")
        << ReplaceRow{.text = "a-a-a",
                      .find = "a",
                      .replacement = "b",
                      .count = QStringLiteral("abc"),
                      .expected = "b-b-b",
                      .replaced = 3};
    // Text is read as a number even with spaces around it: " 1 " limits the call to one
    // replacement, while "abc" above sets no limit.
    QTest::newRow("numeric text count")
        << ReplaceRow{.text = "a-a-a",
                      .find = "a",
                      .replacement = "b",
                      .count = QStringLiteral(" 1 "),
                      .expected = "b-a-a",
                      .replaced = qsizetype(1)};
    // 2.5 rounds to its even neighbour 2, so the last "a" stays. Rounding halves up would give 3
    // and "b-b-b".
    QTest::newRow("fractional count to even")
        << ReplaceRow{.text = "a-a-a",
                      .find = "a",
                      .replacement = "b",
                      .count = 2.5,
                      .expected = "b-b-a",
                      .replaced = 2};
    QTest::newRow("count above occurrences")
        << ReplaceRow{.text = "a-a-a",
                      .find = "a",
                      .replacement = "b",
                      .count = 10,
                      .expected = "b-b-b",
                      .replaced = 3};
    // The search has to resume after the inserted "aa". Starting again inside it would find "a"
    // each time and never end.
    QTest::newRow("replacement containing find ends")
        << ReplaceRow{.text = "aXa", .find = "a", .replacement = "aa", .expected = "aaXaa", .replaced = 2};
    // The match covers indices 0 and 1, the search resumes at 2, and the one "a" left is too short
    // to match.
    QTest::newRow("no overlaps, search goes on after replacement")
        << ReplaceRow{.text = "aaa", .find = "aa", .replacement = "b", .expected = "ba", .replaced = 1};
    QTest::newRow("replacement forming a new occurrence is not searched")
        << ReplaceRow{.text = "aab", .find = "ab", .replacement = "a", .expected = "aa", .replaced = 1};
    QTest::newRow("case matters") << ReplaceRow{.text = "ABC", .find = "b", .replacement = "x", .expected = "ABC"};
    QTest::newRow("full-width differs from half-width")
        << ReplaceRow{.text = "Ａ-A", .find = "A", .replacement = "x", .expected = "Ａ-x", .replaced = 1};
    QTest::newRow("empty text") << ReplaceRow{.find = "a", .replacement = "b"};
    // An empty string could be matched at every position, so it has to count as not found, with 0
    // replaced.
    QTest::newRow("empty find changes nothing") << ReplaceRow{.text = "abc", .replacement = "x", .expected = "abc"};
    QTest::newRow("empty replacement deletes")
        << ReplaceRow{.text = "<B>x</B>", .find = "B>", .expected = "<x</", .replaced = 2};
    QTest::newRow("whole text")
        << ReplaceRow{.text = "こんにちは", .find = "こんにちは", .replacement = "今日は", .expected = "今日は", .replaced = 1};
    QTest::newRow("find longer than text")
        << ReplaceRow{.text = "ab", .find = "abc", .replacement = "x", .expected = "ab"};
    QTest::newRow("growing, occurrences at both ends")
        << ReplaceRow{.text = "xAxAx", .find = "x", .replacement = "yy", .expected = "yyAyyAyy", .replaced = 3};
    QTest::newRow("shrinking, occurrences at both ends")
        << ReplaceRow{.text = "xxAxx", .find = "xx", .replacement = "y", .expected = "yAy", .replaced = 2};
    // Only the two replaced occurrences add length: 5 characters grow by 2 for each, to 9.
    // Reckoning with all three would give 11.
    QTest::newRow("growing up to the count")
        << ReplaceRow{.text = "a-a-a",
                      .find = "a",
                      .replacement = "<B>",
                      .count = 2,
                      .expected = "<B>-<B>-a",
                      .replaced = 2};
    QTest::newRow("line breaks")
        << ReplaceRow{.text = "a\r\nb\r\n",
                      .find = "\r\n",
                      .replacement = "<BR>\r\n",
                      .expected = "a<BR>\r\nb<BR>\r\n",
                      .replaced = qsizetype(2)};
}

void TestReplaceText::replaceText()
{
    QFETCH(ReplaceRow, row);
    auto [text, find, replacement, count, expected, replaced] = row;

    // The call edits the local text through its argument, so the returned count is checked first
    // and the edited string after it.
    QCOMPARE(ReplaceText(text, find, replacement, count), replaced);
    QCOMPARE(text, expected);
}

void TestReplaceText::replacementViewingTheText()
{
    // A replacement that points into the text being rebuilt still goes in as
    // it stood before the call.
    QString grow = QString::fromLatin1("ab-ab-");  // owned, not static data
    // The view covers "ab" in a text that grows from 6 to 8 characters, so the storage may move
    // while the view still points to the old place.
    QCOMPARE(ReplaceText(grow, u"-", QStringView(grow).left(2)), qsizetype(2));
    QCOMPARE(grow, QStringLiteral("abababab"));
    // The piece "QR" is overwritten by the rebuilding before the last
    // occurrence is replaced.
    QString shrink = QString::fromLatin1("abc-abcQR-abc");
    // The view covers indices 7 and 8. The result has a dash at index 7, so a view read after that
    // dash is written in place would no longer give "QR".
    QCOMPARE(ReplaceText(shrink, u"abc", QStringView(shrink).mid(7, 2)), qsizetype(3));
    QCOMPARE(shrink, QStringLiteral("QR-QRQR-QR"));

    // A shared text is detached, never changed behind another owner's back.
    QString original = QStringLiteral("a-a");
    // Copying a QString shares its data until one of the two is written to, which sets up the
    // state the call has to detach from.
    QString copy = original;
    QCOMPARE(ReplaceText(copy, u"a", u"bbb"), qsizetype(2));
    QCOMPARE(original, QStringLiteral("a-a"));
    QCOMPARE(copy, QStringLiteral("bbb-bbb"));
}

void TestReplaceText::pathToReference_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reference");

    // The designator "C:" becomes "../.." and the backslash after it becomes the slash that
    // follows.
    QTest::newRow("drive C") << R"(C:\My Documents\img\top.gif)" << "../../My Documents/img/top.gif";
    QTest::newRow("drive D") << R"(D:\web\a.gif)" << "../../web/a.gif";
    QTest::newRow("drive E") << R"(E:\a.gif)" << "../../a.gif";
    // "F:" is kept, and just the backslashes turn into slashes.
    QTest::newRow("drive F stays") << R"(F:\site\a.gif)" << "F:/site/a.gif";
    QTest::newRow("lower-case drive stays") << R"(c:\site\a.gif)" << "c:/site/a.gif";
    QTest::newRow("network path") << R"(\\server\share\a.gif)" << "//server/share/a.gif";
    // "A:" is replaced in the middle of the path as well. No backslash follows it, so "../.." runs
    // straight into "b.gif".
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
