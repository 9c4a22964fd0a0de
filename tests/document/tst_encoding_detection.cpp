// The charset a page declares, found as a browser's prescan finds it, and the
// names that stand for the editor's encodings. Which encoding whole pages are
// read in is tested through Open, in tests/shell/tst_document_format.cpp.
#include "document/encoding_detection.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<TextEncoding>)

class TestEncodingDetection : public QObject {
    Q_OBJECT

private slots:
    void declaredCharset_data();
    void declaredCharset();
    void charsetNames_data();
    void charsetNames();
    void undecodableDeclarationLosesToTheBytes();
};

void TestEncodingDetection::declaredCharset_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");  // empty: no declaration; else found at its last occurrence

    QTest::newRow("meta charset, quoted") << u"<html><head><meta charset=\"EUC-JP\"></head>"_qs << u"EUC-JP"_qs;
    QTest::newRow("meta charset, unquoted, upper-case tag") << u"<HEAD><META CHARSET=shift_jis>"_qs << u"shift_jis"_qs;
    QTest::newRow("meta charset, single quotes, closed with a slash") << u"<meta charset='utf-8'/>"_qs << u"utf-8"_qs;
    QTest::newRow("http-equiv before content")
        << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"_qs << u"Shift_JIS"_qs;
    QTest::newRow("content before http-equiv, no space")
        << u"<meta content=\"text/html;charset=euc-jp\" http-equiv=\"content-type\">"_qs << u"euc-jp"_qs;
    QTest::newRow("quoted charset inside content")
        << u"<meta http-equiv=Content-Type content='text/html; charset=\"x-sjis\"'>"_qs << u"x-sjis"_qs;
    QTest::newRow("content without http-equiv declares nothing")
        << u"<meta content=\"text/html; charset=EUC-JP\"><p>x</p>"_qs << QString();
    QTest::newRow("XML declaration") << u"<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\r\n<html>"_qs << u"EUC-JP"_qs;
    QTest::newRow("XML declaration not at the start is no declaration")
        << u"<html><?xml version=\"1.0\" encoding=\"EUC-JP\"?>"_qs << QString();
    QTest::newRow("a comment is skipped")
        << u"<!-- <meta charset=\"utf-8\"> --><meta charset=\"sjis\">"_qs << u"sjis"_qs;
    QTest::newRow("a meta inside another tag's value is skipped")
        << u"<img alt='<meta charset=\"utf-8\">'><meta charset=\"EUC-JP\">"_qs << u"EUC-JP"_qs;
    QTest::newRow("the first declaration wins")
        << u"<meta charset=\"EUC-JP\"><meta charset=\"utf-8\">"_qs << u"EUC-JP"_qs;
    QTest::newRow("beyond the first 1024 characters")
        << QString(1020, u' ') + u"<meta charset=\"EUC-JP\">"_qs << QString();
    QTest::newRow("a tag left open") << u"<meta charset=\"EUC-JP\""_qs << QString();
    QTest::newRow("metadata is not meta") << u"<metadata charset=\"EUC-JP\">"_qs << QString();
}

void TestEncodingDetection::declaredCharset()
{
    QFETCH(QString, page);
    QFETCH(QString, name);

    const DeclaredCharset found = FindDeclaredCharset(QStringView(page));
    QCOMPARE(found.name, name);
    QCOMPARE(found.Found(), !name.isEmpty());
    if (found.Found())
        QCOMPARE(found.position, page.lastIndexOf(name));
    // The bytes of an ASCII page give the same answer, by byte offset.
    const DeclaredCharset inBytes = FindDeclaredCharset(QByteArrayView(page.toLatin1()));
    QCOMPARE(inBytes.name, found.name);
    QCOMPARE(inBytes.position, found.position);
}

void TestEncodingDetection::charsetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<TextEncoding>>("encoding");

    using E = std::optional<TextEncoding>;
    for (const char* name : {"shift_jis", "Shift_JIS", "SJIS", "x-sjis", "Windows-31J", "cp932", "MS_Kanji"})
        QTest::newRow(name) << QString::fromLatin1(name) << E(TextEncoding::Cp932);
    for (const char* name : {"EUC-JP", "x-euc-jp", "eucjp"})
        QTest::newRow(name) << QString::fromLatin1(name) << E(TextEncoding::EucJp);
    QTest::newRow("ISO-2022-JP") << u"iso-2022-jp"_qs << E(TextEncoding::Iso2022Jp);
    QTest::newRow("utf8 with spaces around") << u" utf8 "_qs << E(TextEncoding::Utf8);
    QTest::newRow("UTF-16") << u"UTF-16"_qs << E(TextEncoding::Utf16LeBom);
    QTest::newRow("ISO-8859-1") << u"iso-8859-1"_qs << E();
    QTest::newRow("Shift_JIS with a suffix") << u"Shift_JIS2004"_qs << E();
}

void TestEncodingDetection::charsetNames()
{
    QFETCH(QString, name);
    QFETCH(std::optional<TextEncoding>, encoding);
    QCOMPARE(EncodingOfCharsetName(name), encoding);
    if (encoding) {
        QVERIFY(CharsetNameMatches(name, *encoding));
        // The name a rewritten declaration gets means the same encoding.
        QVERIFY(CharsetNameMatches(CharsetNameOf(*encoding), *encoding));
    }
    QVERIFY(CharsetNameMatches(u"utf-8"_qs, TextEncoding::Utf8Bom));
    QVERIFY(CharsetNameMatches(u"UTF-16"_qs, TextEncoding::Utf16BeBom));
    QVERIFY(!CharsetNameMatches(u"utf-16le"_qs, TextEncoding::Utf16BeBom));
    QVERIFY(!CharsetNameMatches(u"Shift_JIS"_qs, TextEncoding::EucJp));
}

// A declaration is taken only when the bytes decode in it.
void TestEncodingDetection::undecodableDeclarationLosesToTheBytes()
{
    const QByteArray declared = "<meta charset=\"EUC-JP\">";
    // ようこそ in Shift_JIS: 0x82 cannot start an EUC-JP character.
    QCOMPARE(DecideEncoding(declared + "\x82\xE6\x82\xA4\x82\xB1\x82\xBB"), TextEncoding::Cp932);
    // A cut-off character at the end is enough to refuse the declaration.
    QCOMPARE(DecideEncoding(declared + "\xB2\xF1\xBC"), TextEncoding::Cp932);
    QVERIFY(!DecodesCleanly("\xB2\xF1\xBC", TextEncoding::EucJp));
    QCOMPARE(DecideEncoding(declared + "\xB2\xF1\xBC\xD2"), TextEncoding::EucJp);
    // A UTF-16 declaration in bytes without a mark is not believed.
    QCOMPARE(DecideEncoding("<meta charset=\"utf-16\"><p>a</p>"), TextEncoding::Cp932);
}

QTEST_APPLESS_MAIN(TestEncodingDetection)
#include "tst_encoding_detection.moc"
