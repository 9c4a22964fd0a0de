// The document's encoding and line ends as the user meets them: pages opened
// in the encoding their bytes call for, read again in a chosen one, saved in
// a chosen encoding and style, the status bar, the format of new documents,
// and the question when a page declares another charset than it is saved in.
#include "editor_fixture.h"
#include "file_bytes.h"
#include "document/document_codec.h"
#include "document/text_model.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"

#include <QAction>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives a whole editor through its menus and checks what reaches the text area, the status bar
// and the disk. A typical test writes exact bytes to a fresh directory, starts the fixture, queues
// answers for the questions and file dialogs to come, triggers a menu item by its Japanese
// caption, then compares state, labels and file bytes. Answers have to be queued before the
// trigger, because the command consumes them while it runs. The helpers at the top turn an
// encoding into the captions and labels that the tests look up or expect.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineEnd)
Q_DECLARE_METATYPE(MessageAnswer)

namespace {

// Builds file bytes with the program's own encoder, which also ends the last line with CR LF:
// callers that want only the characters chop two bytes off. A text that does not fit the encoding
// aborts the run through qFatal, since QVERIFY returns without a value and cannot be used in a
// function that returns bytes.
QByteArray Encoded(const QString& text, TextEncoding encoding)
{
    const EncodedDocument encoded = EncodeDocument(text, encoding);
    if (!encoded.Ok())
        qFatal("fixture text not encodable");
    return encoded.bytes;
}

// A small page as people write them, with a declaration in its head.
QString Page(const QString& declaration, const QString& body)
{
    // The body text goes in twice, as title and as paragraph, so each sample gives encoding
    // detection its bytes two times. The text stops after the closing html tag without a line end;
    // Encoded supplies that. Both arguments go to one arg call, so a percent sign followed by a
    // digit in the declaration is not replaced a second time.
    return QStringLiteral("<html>\r\n<head>\r\n%1\r\n<title>%2</title>\r\n</head>\r\n<body>\r\n<p>%2</p>\r\n</body>\r\n</html>")
        .arg(declaration, body);
}

QString MetaCharset(const QString& name) { return QStringLiteral("<meta charset=\"%1\">").arg(name); }
QString HttpEquiv(const QString& name)
{
    return QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">").arg(name);
}
QString XmlPage(const QString& name, const QString& body)
{
    // The page behind the XML declaration gets an empty meta line, so the XML declaration is the
    // only place that names a charset.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(name) + Page(QString(), body);
}

// Indexed by the numeric value of TextEncoding in SaveItem, so the order here has to be the order
// of the enumerators. An encoding added or moved there needs the same change here, or tests would
// trigger and check the wrong menu item.
const QString kSaveEncodingItems[] = {
    QStringLiteral("保存文字コードShift_JIS"), QStringLiteral("保存文字コードEUC-JP"),
    QStringLiteral("保存文字コードISO-2022-JP"), QStringLiteral("保存文字コードUTF-8"),
    QStringLiteral("保存文字コードUTF-8BOM付き"), QStringLiteral("保存文字コードUTF-16LEBOM付き"),
    QStringLiteral("保存文字コードUTF-16BEBOM付き"),
};
QString SaveItem(TextEncoding encoding) { return kSaveEncodingItems[int(encoding)]; }

// An optional without a value stands for automatic detection, which has its own menu item beside
// the fixed encodings.
QString ReopenItem(std::optional<TextEncoding> encoding)
{
    if (!encoding)
        return QStringLiteral("開き直す自動判別");
    switch (*encoding) {
    case TextEncoding::Cp932: return QStringLiteral("開き直すShift_JIS");
    case TextEncoding::EucJp: return QStringLiteral("開き直すEUC-JP");
    case TextEncoding::Iso2022Jp: return QStringLiteral("開き直すISO-2022-JP");
    // Both UTF-8 forms share one item, because the menu for reading again makes no difference
    // between a file with a mark and one without; the save menu does.
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return QStringLiteral("開き直すUTF-8");
    case TextEncoding::Utf16LeBom: return QStringLiteral("開き直すUTF-16LE");
    case TextEncoding::Utf16BeBom: return QStringLiteral("開き直すUTF-16BE");
    }
    return QString();
}

// The status bar's encoding label for each encoding, as the user reads it.
QString EncodingLabel(TextEncoding encoding)
{
    // The same spellings serve as stored values of the new/Encoding setting, as the rows of
    // formatSettings show, so a changed label also touches what is read from settings. The switch
    // has no default, which lets a compiler that warns about unhandled enumerators point here when
    // one is added.
    switch (encoding) {
    case TextEncoding::Cp932: return QStringLiteral("Shift_JIS");
    case TextEncoding::EucJp: return QStringLiteral("EUC-JP");
    case TextEncoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 (BOM付き)");
    case TextEncoding::Utf16LeBom: return QStringLiteral("UTF-16LE (BOM付き)");
    case TextEncoding::Utf16BeBom: return QStringLiteral("UTF-16BE (BOM付き)");
    }
    return QString();
}

const QString kEncodingTitle = QStringLiteral("文字コードの確認");

// The label fills two places in the question, the encoding about to be used and the name offered
// as replacement. The declared name is quoted as the page spells it, so a page saying shift_jis is
// asked about in lower case.
QString DeclarationQuestion(const QString& declared, const QString& label)
{
    return QStringLiteral("このページは文字コードを「%1」と宣言していますが、「%2」で保存しようとしています。\r\n"
                          "宣言を「%2」に書き換えて保存しますか？")
        .arg(declared, label);
}

}  // namespace

// Each private slot is a test, and a slot with the suffix _data supplies the rows for the slot of
// the same name. The tests share no state but the temporary directory, and each row builds its own
// EditorFixture, so rows can run alone or in any order.
class DocumentFormatTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before every row, not once per test function. Assigning the new
        // directory destroys the previous one and removes its files, so names such as page.htm can
        // be used again without seeing an earlier row's bytes.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void pagesOpenInTheirEncodingAndSaveBackExact_data();
    void pagesOpenInTheirEncodingAndSaveBackExact();
    void reopenInEachEncoding_data();
    void reopenInEachEncoding();
    void reopenAsksFirstWhenModified_data();
    void reopenAsksFirstWhenModified();
    void saveInEachEncodingAndStyle_data();
    void saveInEachEncodingAndStyle();
    void typedJisFormsSaveWithoutAQuestion_data();
    void typedJisFormsSaveWithoutAQuestion();
    void lineEndChangeIsOneUndoableStep_data();
    void lineEndChangeIsOneUndoableStep();
    void statusBarThroughARunOfUse();
    void statusBarShowsTheFileAndItsChanges();
    void statusBarCanBeHidden();
    void formatSettings_data();
    void formatSettings();
    void declarationCheck_data();
    void declarationCheck();
    void cancelledDeclarationCheckAbandonsTheOperation();

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    // Finds a label by its object name, which has to be that of a QLabel inside the status bar:
    // findChild returns null for an unknown name and the result is used at once.
    static QString Label(EditorFixture& f, const char* which)
    {
        return f.form1().Status().findChild<QLabel*>(QString::fromLatin1(which))->text();
    }
    // Replaced by init for each row; the last directory goes when the test object is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
};

void DocumentFormatTest::pagesOpenInTheirEncodingAndSaveBackExact_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asksOnSave");  // the page declares another charset than its bytes

    // Takes two encodings: the one that makes the bytes and the one the editor is expected to
    // pick. They differ in just one row, where EUC-JP bytes have to open as Shift_JIS. The
    // expected text comes from the codec itself, so these rows check which encoding is chosen and
    // that the text arrives whole, not the conversion tables.
    auto row = [](const char* name, const QString& text, TextEncoding bytes, TextEncoding read,
                  bool asks = false) {
        const QByteArray file = Encoded(text, bytes);
        QTest::newRow(name) << file << read << ToDocumentText(DecodeDocument(file, read)) << asks;
    };
    using enum TextEncoding;
    const QString news = QStringLiteral("お知らせ：ログインして最新の情報をご覧ください。");
    row("EUC-JP, meta charset", Page(MetaCharset("EUC-JP"), news), EucJp, EucJp);
    row("EUC-JP, http-equiv", Page(HttpEquiv("euc-jp"), news), EucJp, EucJp);
    row("EUC-JP, XML declaration", XmlPage("EUC-JP", news), EucJp, EucJp);
    // Short samples give detection little to go on. 会社 is B2 F1 BC D2 in EUC-JP, and the same
    // bytes pass as Shift_JIS: half-width ｲ, the two-byte code F1 BC, then half-width ﾒ.
    row("EUC-JP, short, meta charset", Page(MetaCharset("EUC-JP"), u"会社"_qs), EucJp, EucJp);
    row("EUC-JP, short, http-equiv", Page(HttpEquiv("x-euc-jp"), u"最新"_qs), EucJp, EucJp);
    row("EUC-JP, short, XML declaration", XmlPage("EUC-JP", u"天気予報"_qs), EucJp, EucJp);
    row("Shift_JIS, meta charset", Page(MetaCharset("Shift_JIS"), news), Cp932, Cp932);
    row("Shift_JIS, http-equiv", Page(HttpEquiv("shift_jis"), news), Cp932, Cp932);
    row("Shift_JIS, XML declaration", XmlPage("Shift_JIS", news), Cp932, Cp932);
    // The short rows also try other names for the same encodings, such as sjis, windows-31j, CP932
    // and x-euc-jp. None of them may count as a different charset, or the save would ask a
    // question the test does not expect.
    row("Shift_JIS, short, meta charset sjis", Page(MetaCharset("sjis"), u"ようこそ"_qs), Cp932, Cp932);
    row("Shift_JIS, short, http-equiv windows-31j", Page(HttpEquiv("windows-31j"), u"会社案内"_qs), Cp932, Cp932);
    row("Shift_JIS, short, XML declaration cp932", XmlPage("CP932", u"地図"_qs), Cp932, Cp932);
    // The declaration is wrong for the bytes: the bytes win.
    row("EUC-JP bytes declaring Shift_JIS", Page(MetaCharset("Shift_JIS"), u"ログイン"_qs), EucJp, EucJp, true);
    // ようこそ starts with 82 E6 in Shift_JIS, and 82 cannot begin a character in EUC-JP, so the
    // declared charset is ruled out by the bytes. The last argument tells the test to expect the
    // question on save, since the page still declares EUC-JP.
    row("Shift_JIS bytes declaring EUC-JP", Page(HttpEquiv("EUC-JP"), u"ようこそ"_qs), Cp932, Cp932, true);
    row("UTF-8 bytes declaring Shift_JIS", Page(MetaCharset("Shift_JIS"), news), Utf8, Utf8, true);
    // Plain ASCII has the same bytes in UTF-8 and EUC-JP, so here the declaration alone decides,
    // and with it how text typed later would be saved.
    row("ASCII declaring UTF-8", Page(MetaCharset("utf-8"), u"Welcome"_qs), Utf8, Utf8);
    row("ASCII declaring EUC-JP", Page(MetaCharset("EUC-JP"), u"Welcome"_qs), EucJp, EucJp);
    // Bytes that read both ways: the declaration decides, else the reading
    // with fewer half-width katakana and the like.
    row("valid both ways, no declaration", Page(QString(), u"会社"_qs), EucJp, EucJp);
    row("valid both ways, declaring EUC-JP", Page(MetaCharset("EUC-JP"), u"会社 最新"_qs), EucJp, EucJp);
    // The same bytes as the row before except for the declared name, which is enough to turn the
    // result to Shift_JIS. The text then shows other characters, yet saving has to give the EUC-JP
    // bytes back unchanged.
    row("valid both ways, declaring Shift_JIS", Page(MetaCharset("Shift_JIS"), u"会社 最新"_qs), EucJp, Cp932);
    // ログイン ends in F3 in EUC-JP. Shift_JIS takes F3 as the first half of a two-byte character, but
    // the next byte is the 3C that opens the closing tag, which cannot be a second half, so that
    // reading fails.
    row("EUC-JP not valid as Shift_JIS, no declaration", Page(QString(), u"ログイン"_qs), EucJp, EucJp);
    row("Shift_JIS, no declaration", Page(QString(), news), Cp932, Cp932);

    // Bytes and text are both written out here, so these rows also check the decoding itself. The
    // exact save means that the file's own escapes must survive: a page using ESC $ @ may not come
    // back with ESC $ B.
    auto iso = [](const char* name, const QByteArray& file, const QString& text) {
        QTest::newRow(name) << file << TextEncoding::Iso2022Jp << text << false;
    };
    iso("ISO-2022-JP, ESC $ B", "<p>\x1b$B%3%s%=!<%k\x1b(B</p>\r\n", u"<p>コンソール</p>"_qs);
    iso("ISO-2022-JP, ESC $ @ and ESC ( J", "\x1b$@F|K\\8l\x1b(J\r\nabc\r\n", u"日本語\r\nabc"_qs);
    // After ESC ( J the byte 5C is the yen sign, not a backslash, so the text must hold U+00A5.
    // The save has to return to the same escape and byte.
    iso("ISO-2022-JP, ESC ( J for the yen sign", "price \x1b(J\\100\x1b(B\r\n", u"price \u00A5100"_qs);
    iso("ISO-2022-JP, ESC ( I", "<p>\x1b(I6@6E\x1b(B \x1b$B$+$?$+$J\x1b(B</p>\r\n", u"<p>ｶﾀｶﾅ かたかな</p>"_qs);
    iso("ISO-2022-JP, declared", "<meta charset=\"iso-2022-jp\">\r\n\x1b$BF|K\\\x1b(B\r\n",
        u"<meta charset=\"iso-2022-jp\">\r\n日本"_qs);
}

// Each page opens with the right text, shows its encoding, and an unchanged
// save writes back exactly its bytes.
void DocumentFormatTest::pagesOpenInTheirEncodingAndSaveBackExact()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(bool, asksOnSave);
    const QString path = Path(QStringLiteral("page.htm"));
    WriteBytes(path, file);

    EditorFixture f;
    f.Start();
    // The fixture starts with an untouched new document, so opening asks nothing about saving and
    // only the file dialog needs an answer.
    f.platform.AnswerOpenFile(path);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(f.state().DocumentEncoding, encoding);
    QCOMPARE(f.text1().Text(), text);
    QCOMPARE(Label(f, "EncodingLabel"), EncodingLabel(encoding));
    QVERIFY(f.form1().MenuAction(SaveItem(encoding))->isChecked());

    // No keeps the wrong declaration as it stands; Yes would rewrite the name and the bytes could
    // no longer match the original.
    if (asksOnSave)
        f.platform.AnswerMessage(MessageAnswer::No);
    f.Trigger(QStringLiteral("上書き保存"));
    // An exact count catches a needless question about a matching page as well as a missing one
    // about a mismatch.
    QCOMPARE(f.platform.messages.size(), asksOnSave ? 1 : 0);
    QCOMPARE(ReadBytes(path), file);
}

void DocumentFormatTest::reopenInEachEncoding_data()
{
    // An empty optional asks for detection; the second column is the encoding expected in the
    // document afterwards.
    QTest::addColumn<std::optional<TextEncoding>>("asked");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");  // empty: what that encoding reads, bytes it cannot read held

    using Asked = std::optional<TextEncoding>;
    // ログイン in EUC-JP, read in every encoding the menu offers.
    QTest::newRow("automatic") << Asked() << TextEncoding::EucJp << u"ログイン"_qs;
    // An empty text makes the test ask the codec what to expect. Read as Shift_JIS, the last byte
    // F3 would need a second byte and the file has none, so it must be held as it is.
    QTest::newRow("Shift_JIS") << Asked(TextEncoding::Cp932) << TextEncoding::Cp932 << QString();
    QTest::newRow("EUC-JP") << Asked(TextEncoding::EucJp) << TextEncoding::EucJp << u"ログイン"_qs;
    QTest::newRow("ISO-2022-JP") << Asked(TextEncoding::Iso2022Jp) << TextEncoding::Iso2022Jp << QString();
    QTest::newRow("UTF-8") << Asked(TextEncoding::Utf8) << TextEncoding::Utf8 << QString();
    // UTF-16LE takes the low byte first: A5 ED becomes U+EDA5, while the next row reads the same
    // pair as U+A5ED. Eight bytes give four characters either way, with nothing left to hold.
    QTest::newRow("UTF-16LE") << Asked(TextEncoding::Utf16LeBom) << TextEncoding::Utf16LeBom
                              << u"\uEDA5\uB0A5\uA4A5\uF3A5"_qs;
    QTest::newRow("UTF-16BE") << Asked(TextEncoding::Utf16BeBom) << TextEncoding::Utf16BeBom
                              << u"\uA5ED\uA5B0\uA5A4\uA5F3"_qs;
}

// An unmodified document is read again without a question, in the encoding
// chosen; bytes that do not decode are held and go back to the file as they were.
void DocumentFormatTest::reopenInEachEncoding()
{
    QFETCH(std::optional<TextEncoding>, asked);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    const QString path = Path(QStringLiteral("login.htm"));
    // ログイン in EUC-JP, with no markup, no declaration and no final line end. The missing line end
    // matters at the close of the test, where the save adds one.
    const QByteArray file("\xA5\xED\xA5\xB0\xA5\xA4\xA5\xF3");
    WriteBytes(path, file);

    EditorFixture f;
    f.Start(path);
    QCOMPARE(f.state().DocumentEncoding, TextEncoding::EucJp);
    f.Trigger(ReopenItem(asked));
    QCOMPARE(f.platform.messages.size(), 0);
    QCOMPARE(f.text1().Text(), text.isEmpty() ? ToDocumentText(DecodeDocument(file, encoding)) : text);
    QCOMPARE(f.state().DocumentEncoding, encoding);
    QCOMPARE(Label(f, "EncodingLabel"), EncodingLabel(encoding));
    // Reading again replaces the text without counting as an edit, and the document stays tied to
    // the same file.
    QCOMPARE(f.state().Modified, 0);
    QCOMPARE(f.state().SavedPath, path);
    // Saving what was read gives the file back, with the mark UTF-16 needs.
    if (encoding == TextEncoding::Utf16LeBom || encoding == TextEncoding::Utf16BeBom)
        return;
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(f.platform.messages.size(), 0);  // held bytes never stop a save
    // The save ends the last line with CR LF, which the file did not have, so these two bytes are
    // dropped before comparing.
    QCOMPARE(ReadBytes(path).chopped(2), file);
}

void DocumentFormatTest::reopenAsksFirstWhenModified_data()
{
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("saveAsChosen");  // for Yes: a file is chosen in the save dialog
    QTest::addColumn<bool>("reread");

    QTest::newRow("No: read again, the typing is gone") << MessageAnswer::No << false << true;
    QTest::newRow("Yes and saved: read the saved file again") << MessageAnswer::Yes << true << true;
    QTest::newRow("Yes, save cancelled: nothing read") << MessageAnswer::Yes << false << false;
}

void DocumentFormatTest::reopenAsksFirstWhenModified()
{
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, saveAsChosen);
    QFETCH(bool, reread);
    const QString path = Path(QStringLiteral("page.htm"));
    WriteBytes(path, Encoded(u"<p>日本語</p>"_qs, TextEncoding::Cp932));
    const QString savedAs = Path(QStringLiteral("copy.htm"));

    EditorFixture f;
    f.Start(path);
    // Offset 3 is just behind the opening tag, so the inserted word comes before 日本語.
    f.text1().SetSelection(3, 0);
    f.text1().SetSelText(u"追加"_qs);
    QCOMPARE(f.state().Modified, 1);

    f.platform.AnswerMessage(answer);
    // Yes leads to the save dialog even though the page already has a file, so a second answer is
    // needed: a path or a cancel. With No the dialog does not open.
    if (answer == MessageAnswer::Yes) {
        if (saveAsChosen)
            f.platform.AnswerSaveFile(savedAs);
        else
            f.platform.CancelSaveFile();
    }
    f.Trigger(ReopenItem(TextEncoding::EucJp));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, u"保存しますか？"_qs);
    QCOMPARE(f.platform.messages[0].buttons, MessageButtons::YesNo);
    // Proves that the save dialog really appeared for Yes; an answer left in the queue would mean
    // the save took another way.
    QVERIFY(f.platform.AllAnswered());
    // A cancelled save must stop the reading as well, or the typed word would be lost: text,
    // encoding and modified flag stay as they were.
    if (!reread) {
        QCOMPARE(f.text1().Text(), u"<p>追加日本語</p>"_qs);
        QCOMPARE(f.state().DocumentEncoding, TextEncoding::Cp932);
        QCOMPARE(f.state().Modified, 1);
        return;
    }
    // Shift_JIS read as EUC-JP: what EUC-JP makes of the bytes, held where it cannot.
    const QString expectedFile = saveAsChosen ? savedAs : path;
    QCOMPARE(f.state().SavedPath, expectedFile);
    // The expected text is decoded from the file on disk. For No that file lacks the typed word,
    // so the comparison also shows that the edit is gone.
    QCOMPARE(f.text1().Text(), ToDocumentText(DecodeDocument(ReadBytes(expectedFile), TextEncoding::EucJp)));
    QCOMPARE(f.state().DocumentEncoding, TextEncoding::EucJp);
    QCOMPARE(f.state().Modified, 0);
    // The save before the reading still uses the old encoding, Shift_JIS; only then are its bytes
    // read as EUC-JP. The two bytes chopped off are the line end that Encoded adds.
    if (saveAsChosen)
        QVERIFY(ReadBytes(savedAs).contains(Encoded(u"追加"_qs, TextEncoding::Cp932).chopped(2)));
}

void DocumentFormatTest::saveInEachEncodingAndStyle_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QString>("lineEndLabel");

    // Counts through the enumerators, which relies on their values running from 0 without gaps up
    // to Utf16BeBom. For the seven encodings in the caption table this makes 14 rows.
    for (int e = 0; e <= int(TextEncoding::Utf16BeBom); ++e) {
        for (auto [lineEnd, label] : {std::pair{LineEnd::CrLf, u"CRLF"_qs}, std::pair{LineEnd::Lf, u"LF"_qs}}) {
            const QString name = EncodingLabel(TextEncoding(e)) + u", "_qs + label;
            QTest::newRow(qPrintable(name)) << TextEncoding(e) << lineEnd << label;
        }
    }
}

// Chosen from the menus, saved with Save As, opened again: the same text in
// the same encoding.
void DocumentFormatTest::saveInEachEncodingAndStyle()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QString, lineEndLabel);
    const QString path = Path(QStringLiteral("saved.htm"));

    EditorFixture f;
    f.Start();
    f.SetDocument(u"<p>ログインしてください。</p>\r\n<p>ｶﾀｶﾅ and ASCII</p>\r\n"_qs);
    // SetDocument leaves the document modified, so the flag is cleared by hand to let the next
    // check show what the encoding change alone does.
    f.state().Modified = 0;
    f.Trigger(SaveItem(encoding));
    // A new document is already Shift_JIS, so choosing that changes nothing and must not mark it.
    // Any other choice alters what a save would write and therefore counts as a change.
    QCOMPARE(f.state().Modified, encoding == TextEncoding::Cp932 ? 0 : 1);
    QCOMPARE(Label(f, "EncodingLabel"), EncodingLabel(encoding));
    f.Trigger(lineEnd == LineEnd::Lf ? QStringLiteral("改行コードLF") : QStringLiteral("改行コードCRLF"));
    QCOMPARE(f.state().DocumentLineEnd, lineEnd);
    QCOMPARE(Label(f, "LineEndLabel"), lineEndLabel);
    const QString text = f.text1().Text();
    QCOMPARE(text.contains(u"\r\n"_qs), lineEnd == LineEnd::CrLf);
    // A change of style converts line ends one for one: the two lines keep two line feeds in both
    // styles, and only the carriage returns come or go.
    QCOMPARE(text.count(u'\n'), 2);

    f.platform.AnswerSaveFile(path);
    f.Trigger(QStringLiteral("保存"));
    QCOMPARE(f.state().Modified, 0);

    f.platform.AnswerOpenFile(path);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(f.state().DocumentEncoding, encoding);
    // The text held after the menu choices is the reference, so both the conversion to the
    // encoding and the line ends have to survive the way through the file.
    QCOMPARE(f.text1().Text(), text);
}

void DocumentFormatTest::typedJisFormsSaveWithoutAQuestion_data()
{
    QTest::addColumn<QByteArray>("file");  // a page holding the encoding's own form of a character
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("typed");  // before the last </p>
    QTest::addColumn<QByteArray>("saved");

    // U+301C and U+2014 have to be saved as 81 60 and 81 5C. The first is the very code the file
    // already holds, so the saved paragraph has 81 60 twice, then 81 5C.
    QTest::newRow("Shift_JIS") << QByteArray("<p>\x81\x60</p>\r\n") << TextEncoding::Cp932 << u"\u301C\u2014"_qs
                               << QByteArray("<p>\x81\x60\x81\x60\x81\x5C</p>\r\n");
    // A1 BD also reads as two half-width characters in Shift_JIS, so this page declares its
    // charset to be opened as EUC-JP. Typed U+2014 becomes A1 BD and U+301C becomes A1 C1.
    QTest::newRow("EUC-JP") << QByteArray("<meta charset=\"EUC-JP\">\r\n<p>\xA1\xBD</p>\r\n") << TextEncoding::EucJp
                            << u"\u2014\u301C"_qs
                            << QByteArray("<meta charset=\"EUC-JP\">\r\n<p>\xA1\xBD\xA1\xBD\xA1\xC1</p>\r\n");
    // The typed characters join the run already open: the saved line has one ESC $ B and one ESC (
    // B around all three codes, not a pair for each. U+00AC comes out as 22 4C, the quote and L in
    // the literal.
    QTest::newRow("ISO-2022-JP") << QByteArray("<p>\x1b$B!=\x1b(B</p>\r\n") << TextEncoding::Iso2022Jp
                                 << u"\u2014\u00AC"_qs << QByteArray("<p>\x1b$B!=!=\"L\x1b(B</p>\r\n");
}

// What a Linux input method types for 〜, — and the like is saved in the
// page's Japanese encoding as the JIS code, without a question, beside the
// file's own code for the same mark.
void DocumentFormatTest::typedJisFormsSaveWithoutAQuestion()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    const QString path = Path(QStringLiteral("page.htm"));
    WriteBytes(path, file);

    EditorFixture f;
    f.Start(path);
    QCOMPARE(f.state().DocumentEncoding, encoding);
    const QString text = f.text1().Text();
    const qsizetype caret = text.lastIndexOf(u"</p>"_qs);
    f.text1().SetSelStart(caret);
    QInputMethodEvent commit;  // as an input method hands over what was typed
    commit.setCommitString(typed);
    // sendEvent delivers the commit before it returns, so the text can be compared on the next
    // line.
    QCoreApplication::sendEvent(&f.text1(), &commit);
    // The text keeps the characters exactly as typed; the change to the encoding's codes belongs
    // to the save and must not show in the editor.
    QCOMPARE(f.text1().Text(), QString(text).insert(caret, typed));
    QCOMPARE(f.state().Modified, 1);
    f.Trigger(QStringLiteral("上書き保存"));
    QVERIFY(f.platform.messages.isEmpty());
    QCOMPARE(ReadBytes(path), saved);
    QCOMPARE(f.state().Modified, 0);
}

void DocumentFormatTest::lineEndChangeIsOneUndoableStep_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<QString>("asLf");
    QTest::addColumn<qsizetype>("caretAsLf");
    // Offset 11 is behind the t of three. Two carriage returns before it disappear, so the caret
    // has to move to 9 to stay at the same letter.
    QTest::newRow("three lines") << QByteArray("one\r\ntwo\r\nthree") << qsizetype(11)
                                 << u"one\ntwo\nthree"_qs << qsizetype(9);
    // Nothing to rewrite: the step is the style alone.
    QTest::newRow("one line") << QByteArray("one") << qsizetype(2) << u"one"_qs << qsizetype(2);
}

// A change of line ends is one step for Undo, text and style together: after
// the Undo the status bar, the ticks and the next save are CR LF again.
void DocumentFormatTest::lineEndChangeIsOneUndoableStep()
{
    QFETCH(QByteArray, file);
    QFETCH(qsizetype, caret);
    QFETCH(QString, asLf);
    QFETCH(qsizetype, caretAsLf);
    const QString path = Path(QStringLiteral("page.htm"));
    WriteBytes(path, file);
    EditorFixture f;
    f.Start(path);
    const QString text = QString::fromLatin1(file);
    f.text1().SetSelection(caret, 0);
    f.Trigger(QStringLiteral("改行コードLF"));
    QCOMPARE(f.text1().Text(), asLf);
    // Holds for the one-line row too: its text stays equal, but the save would end the line
    // differently, so the document counts as changed.
    QCOMPARE(f.state().Modified, 1);
    QCOMPARE(f.text1().SelStart(), caretAsLf);
    QVERIFY(f.form1().MenuAction(QStringLiteral("改行コードLF"))->isChecked());
    QVERIFY(!f.form1().MenuAction(QStringLiteral("改行コードCRLF"))->isChecked());
    QCOMPARE(f.form1().Status().LineEndLabel().text(), QStringLiteral("LF"));
    QVERIFY(f.text1().CanUndo());
    f.Trigger(QStringLiteral("元に戻す"));
    // With the check before the Undo this shows that the change made exactly one step. A separate
    // step for the style would leave something to undo here.
    QVERIFY(!f.text1().CanUndo());
    QCOMPARE(f.text1().Text(), text);
    QCOMPARE(f.state().DocumentLineEnd, LineEnd::CrLf);
    QVERIFY(f.form1().MenuAction(QStringLiteral("改行コードCRLF"))->isChecked());
    QVERIFY(!f.form1().MenuAction(QStringLiteral("改行コードLF"))->isChecked());
    QCOMPARE(f.form1().Status().LineEndLabel().text(), QStringLiteral("CRLF"));
    f.Trigger(QStringLiteral("上書き保存"));
    QVERIFY(f.platform.messages.isEmpty());
    // The restored style also governs the line end that the save adds, so even the one-line row,
    // whose text could not show it, ends in CR LF.
    QCOMPARE(ReadBytes(path), file + "\r\n");
    // And the change again, from the restored style.
    f.text1().SetSelStart(caret);
    f.Trigger(QStringLiteral("改行コードLF"));
    QCOMPARE(f.text1().Text(), asLf);
    QCOMPARE(f.text1().SelStart(), caretAsLf);
    f.Trigger(QStringLiteral("上書き保存"));
    // The added line end follows the document's style: a single line feed now.
    QCOMPARE(ReadBytes(path), asLf.toLatin1() + "\n");
}

// The labels follow the document through open, typing, reopening, a change
// of encoding, a save and New.
void DocumentFormatTest::statusBarThroughARunOfUse()
{
    const QString path = Path(QStringLiteral("page.htm"));
    WriteBytes(path, Encoded(u"<p>ログイン</p>\r\n<p>お知らせ</p>"_qs, TextEncoding::EucJp));

    EditorFixture f;
    f.Start();
    StatusBar& bar = f.form1().Status();
    QVERIFY(bar.isVisible());
    // From the right: encoding, line ends, caret.
    QVERIFY(Label(f, "EncodingLabel") == u"Shift_JIS"_qs && Label(f, "LineEndLabel") == u"CRLF"_qs);
    QVERIFY(bar.EncodingLabel().x() > bar.LineEndLabel().x());
    QVERIFY(bar.LineEndLabel().x() > bar.CaretLabel().x());
    // The text area ends above the status bar.
    const QRect text1 = QRect(f.text1().mapTo(&f.form1(), QPoint(0, 0)), f.text1().size());
    QVERIFY(text1.bottom() < bar.geometry().top());
    // QRect::bottom is the last row inside the rectangle, so a text area touching the bar ends at
    // top minus 1. Minus 3 therefore allows a gap of two pixels at most.
    QVERIFY(text1.bottom() >= bar.geometry().top() - 3);

    // A Unix file shows its style.
    const QString unix = Path(QStringLiteral("unix.htm"));
    WriteBytes(unix, "<p>a</p>\n<p>b</p>\n");
    f.platform.AnswerOpenFile(unix);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(Label(f, "LineEndLabel"), u"LF"_qs);
    f.text1().SetSelStart(12);  // after "<p>" on line 2: LF counts one
    // The caret label is waited for, as it may be updated only when events are processed; the
    // format labels are compared at once and have to be right when the command returns.
    QTRY_COMPARE(Label(f, "CaretLabel"), u"行 2, 列 4"_qs);

    f.platform.AnswerOpenFile(path);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(Label(f, "EncodingLabel"), u"EUC-JP"_qs);
    QCOMPARE(Label(f, "LineEndLabel"), u"CRLF"_qs);
    QTRY_COMPARE(Label(f, "CaretLabel"), u"行 1, 列 1"_qs);

    f.text1().SetSelection(16, 0);  // line 2, after "<p>"
    QTRY_COMPARE(Label(f, "CaretLabel"), u"行 2, 列 4"_qs);
    QTest::keyClicks(&f.text1(), QStringLiteral("ab"));
    QTRY_COMPARE(Label(f, "CaretLabel"), u"行 2, 列 6"_qs);
    QTest::keyClick(&f.text1(), Qt::Key_Home);
    QTRY_COMPARE(Label(f, "CaretLabel"), u"行 2, 列 1"_qs);

    // The typed ab left the document modified, so reading again asks first. The automatic reading
    // after it needs no answer, because the reread document is unmodified.
    f.platform.AnswerMessage(MessageAnswer::No);
    f.Trigger(ReopenItem(TextEncoding::Cp932));
    QCOMPARE(Label(f, "EncodingLabel"), u"Shift_JIS"_qs);
    f.Trigger(ReopenItem(std::nullopt));
    QCOMPARE(Label(f, "EncodingLabel"), u"EUC-JP"_qs);

    f.Trigger(SaveItem(TextEncoding::Utf8Bom));
    QCOMPARE(Label(f, "EncodingLabel"), u"UTF-8 (BOM付き)"_qs);
    f.Trigger(QStringLiteral("上書き保存"));
    // The mark EF BB BF comes first, then the tag and E3 83 AD, the UTF-8 form of ロ. The page
    // declares no charset, so the save raises no question about it.
    QVERIFY(ReadBytes(path).startsWith("\xEF\xBB\xBF<p>\xE3\x83\xAD"));
    QCOMPARE(Label(f, "EncodingLabel"), u"UTF-8 (BOM付き)"_qs);

    // These two items set preferences for documents made later and must leave the open one alone;
    // New then takes both up.
    f.Trigger(QStringLiteral("新規文字コードUTF-16LEBOM付き"));
    f.Trigger(QStringLiteral("新規改行コードLF"));
    QCOMPARE(Label(f, "EncodingLabel"), u"UTF-8 (BOM付き)"_qs);  // the document keeps its own
    f.Trigger(QStringLiteral("新作"));
    QCOMPARE(Label(f, "EncodingLabel"), u"UTF-16LE (BOM付き)"_qs);
    QCOMPARE(Label(f, "LineEndLabel"), u"LF"_qs);
    QTRY_COMPARE(Label(f, "CaretLabel"), u"行 1, 列 1"_qs);
    // A new document has no file to read from, so reading again has to be disabled.
    QVERIFY(!f.form1().MenuAction(ReopenItem(std::nullopt))->isEnabled());
}

void DocumentFormatTest::statusBarShowsTheFileAndItsChanges()
{
    const QString path = Path(QStringLiteral("ページ.htm"));
    WriteBytes(path, "<p>a</p>\r\n");
    EditorFixture f;
    f.Start();
    StatusBar& bar = f.form1().Status();
    // Kept for comparison at the end: file name and changes belong in the status bar, not in the
    // window title.
    const QString caption = f.form1().windowTitle();
    // At the left of the bar, before the format labels.
    QVERIFY(bar.FileLabel().x() < bar.ModifiedLabel().x());
    QVERIFY(bar.ModifiedLabel().x() < bar.CaretLabel().x());
    QCOMPARE(bar.FileLabel().text(), u"（無題）"_qs);
    QCOMPARE(bar.ModifiedLabel().text(), QString());

    QTest::keyClicks(&f.text1(), QStringLiteral("x"));
    QCOMPARE(bar.ModifiedLabel().text(), u"変更あり"_qs);

    // Opening over a changed document asks about saving before it shows the file dialog, so both
    // answers are queued; No lets the open go on.
    f.platform.AnswerMessage(MessageAnswer::No);
    f.platform.AnswerOpenFile(path);
    f.Trigger(QStringLiteral("開く"));
    QCOMPARE(bar.FileLabel().text(), u"ページ.htm"_qs);
    // The label has room only for the file name, so the full path is in the tool tip. New has to
    // empty the tip again, or it would name a file the document no longer belongs to.
    QCOMPARE(bar.FileLabel().toolTip(), path);
    QCOMPARE(bar.ModifiedLabel().text(), QString());
    QTest::keyClicks(&f.text1(), QStringLiteral("y"));
    QCOMPARE(bar.ModifiedLabel().text(), u"変更あり"_qs);
    f.Trigger(QStringLiteral("上書き保存"));
    QCOMPARE(bar.ModifiedLabel().text(), QString());

    const QString other = Path(QStringLiteral("other.htm"));
    QTest::keyClicks(&f.text1(), QStringLiteral("z"));
    // Save As moves the document to another file, and the label has to follow the new name rather
    // than the opened one.
    f.platform.AnswerSaveFile(other);
    f.Trigger(QStringLiteral("保存"));
    QCOMPARE(bar.FileLabel().text(), u"other.htm"_qs);
    QCOMPARE(bar.ModifiedLabel().text(), QString());

    f.Trigger(QStringLiteral("新作"));
    QCOMPARE(bar.FileLabel().text(), u"（無題）"_qs);
    QCOMPARE(bar.FileLabel().toolTip(), QString());
    // The caption stays as it is throughout.
    QCOMPARE(f.form1().windowTitle(), caption);
}

void DocumentFormatTest::statusBarCanBeHidden()
{
    EditorFixture f;
    f.Start();
    const int shownHeight = f.text1().height();
    f.Trigger(QStringLiteral("ステータスバー"));
    QVERIFY(!f.form1().Status().isVisible());
    QVERIFY(!f.form1().IsMenuTicked(QStringLiteral("ステータスバー")));
    QCOMPARE(f.platform.settings.value(u"view/StatusBar"_qs), u"0"_qs);
    // The layout may pass on the freed space only when events are processed, so the height is
    // waited for. Showing the bar again must restore exactly the first height.
    QTRY_VERIFY(f.text1().height() > shownHeight);
    f.Trigger(QStringLiteral("ステータスバー"));
    QVERIFY(f.form1().Status().isVisible());
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("ステータスバー")));
    QCOMPARE(f.platform.settings.value(u"view/StatusBar"_qs), u"1"_qs);
    QTRY_COMPARE(f.text1().height(), shownHeight);
}

void DocumentFormatTest::formatSettings_data()
{
    QTest::addColumn<QString>("statusBar");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<TextEncoding>("newEncoding");
    QTest::addColumn<LineEnd>("newLineEnd");

    QTest::newRow("none stored: shown, Shift_JIS, CRLF")
        << QString() << QString() << QString() << true << TextEncoding::Cp932 << LineEnd::CrLf;
    QTest::newRow("hidden, EUC-JP, LF") << u"0"_qs << u"EUC-JP"_qs << u"LF"_qs << false << TextEncoding::EucJp
                                        << LineEnd::Lf;
    QTest::newRow("UTF-8 with its mark") << u"1"_qs << u"UTF-8 (BOM付き)"_qs << u"CRLF"_qs << true
                                         << TextEncoding::Utf8Bom << LineEnd::CrLf;
    // Values that match no known choice fall back one by one to the same result as the row without
    // settings, instead of hiding the bar or breaking the start.
    QTest::newRow("unusable values change nothing")
        << u"yes"_qs << u"UTF-9"_qs << u"CR"_qs << true << TextEncoding::Cp932 << LineEnd::CrLf;
}

// The stored preferences apply at start-up to the document that belongs to
// no file, and to every New.
void DocumentFormatTest::formatSettings()
{
    QFETCH(QString, statusBar);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(bool, shown);
    QFETCH(TextEncoding, newEncoding);
    QFETCH(LineEnd, newLineEnd);

    EditorFixture f;
    // An empty column leaves the key out altogether, which is not the same as storing an empty
    // value. All inserts come before Start, because the settings are read there.
    if (!statusBar.isEmpty())
        f.platform.settings.insert(u"view/StatusBar"_qs, statusBar);
    if (!encoding.isEmpty())
        f.platform.settings.insert(u"new/Encoding"_qs, encoding);
    if (!lineEnd.isEmpty())
        f.platform.settings.insert(u"new/LineEnd"_qs, lineEnd);
    f.Start();
    QCOMPARE(f.form1().Status().isVisible(), shown);
    QCOMPARE(f.form1().IsMenuTicked(QStringLiteral("ステータスバー")), shown);
    QCOMPARE(f.state().DocumentEncoding, newEncoding);
    QCOMPARE(f.state().DocumentLineEnd, newLineEnd);
    QCOMPARE(Label(f, "EncodingLabel"), EncodingLabel(newEncoding));
    QVERIFY(f.form1().MenuAction(SaveItem(newEncoding))->isChecked());

    // Chosen in the Settings menu: stored, and the next New takes it.
    f.Trigger(QStringLiteral("新規文字コードISO-2022-JP"));
    f.Trigger(QStringLiteral("新規改行コードLF"));
    // The label text is stored, not a number, and only for new documents. The current one stays
    // unmodified, so New goes ahead without a question.
    QCOMPARE(f.platform.settings.value(u"new/Encoding"_qs), u"ISO-2022-JP"_qs);
    QCOMPARE(f.platform.settings.value(u"new/LineEnd"_qs), u"LF"_qs);
    QVERIFY(f.form1().IsMenuTicked(QStringLiteral("新規文字コードISO-2022-JP")));
    // The ticks exclude each other: in the rows that start with Shift_JIS its tick has to move
    // away.
    QVERIFY(!f.form1().IsMenuTicked(QStringLiteral("新規文字コードShift_JIS")));
    f.Trigger(QStringLiteral("新作"));
    QCOMPARE(f.state().DocumentEncoding, TextEncoding::Iso2022Jp);
    QCOMPARE(f.state().DocumentLineEnd, LineEnd::Lf);
}

void DocumentFormatTest::declarationCheck_data()
{
    QTest::addColumn<QString>("page");       // a Shift_JIS page
    QTest::addColumn<QString>("declared");   // the name it declares
    QTest::addColumn<QString>("rewritten");  // the page after Yes, saving as UTF-8
    QTest::addColumn<MessageAnswer>("answer");

    const QString body = u"日本語のページ"_qs;
    struct Form {
        const char* name;
        QString page, declared, rewritten;
    };
    // The replacement follows the case of the name it replaces: Shift_JIS becomes UTF-8, shift_jis
    // becomes utf-8. With three answers for each form the loops below make nine rows.
    const Form forms[] = {
        {"meta charset", Page(MetaCharset("Shift_JIS"), body), u"Shift_JIS"_qs, Page(MetaCharset("UTF-8"), body)},
        {"http-equiv, lower case", Page(HttpEquiv("shift_jis"), body), u"shift_jis"_qs,
         Page(HttpEquiv("utf-8"), body)},
        {"XML declaration", XmlPage("Shift_JIS", body), u"Shift_JIS"_qs, XmlPage("UTF-8", body)},
    };
    for (const Form& form : forms) {
        for (auto [answer, word] : {std::pair{MessageAnswer::Yes, "Yes"}, std::pair{MessageAnswer::No, "No"},
                                    std::pair{MessageAnswer::Cancel, "Cancel"}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(form.name), QLatin1String(word))))
                << form.page << form.declared << form.rewritten << answer;
        }
    }
}

// Saving a Shift_JIS page in UTF-8 asks about its declaration: Yes rewrites
// the name (one step Undo takes back) and saves, No saves it as it is,
// Cancel saves nothing.
void DocumentFormatTest::declarationCheck()
{
    QFETCH(QString, page);
    QFETCH(QString, declared);
    QFETCH(QString, rewritten);
    QFETCH(MessageAnswer, answer);
    const QString path = Path(QStringLiteral("page.htm"));
    const QByteArray original = Encoded(page, TextEncoding::Cp932);
    WriteBytes(path, original);

    EditorFixture f;
    f.Start(path);
    QCOMPARE(f.state().DocumentEncoding, TextEncoding::Cp932);
    // Ten characters from the end lies the last bracket of the closing body tag, so the selection
    // is that bracket and the CR LF. It sits behind the declaration on purpose, where a changed
    // name length moves it.
    f.text1().SetSelection(page.size() - 10, 3);
    const QString selected = f.text1().SelText();
    // Choosing the encoding asks nothing by itself: the single message counted below comes from
    // the save.
    f.Trigger(SaveItem(TextEncoding::Utf8));
    f.platform.AnswerMessage(answer);
    f.Trigger(QStringLiteral("上書き保存"));

    QCOMPARE(f.platform.messages.size(), 1);
    const auto& asked = f.platform.messages[0];
    QCOMPARE(asked.text, DeclarationQuestion(declared, u"UTF-8"_qs));
    QCOMPARE(asked.title, kEncodingTitle);
    QCOMPARE(asked.buttons, MessageButtons::YesNoCancel);
    QCOMPARE(asked.icon, MessageIcon::Question);
    switch (answer) {
    case MessageAnswer::Yes:
        QCOMPARE(f.text1().Text(), rewritten);
        QCOMPARE(ReadBytes(path), Encoded(rewritten, TextEncoding::Utf8));
        QCOMPARE(f.state().Modified, 0);
        // UTF-8 is four characters shorter than Shift_JIS, so the selection has to start four
        // earlier. Left at its old offset it would cover the characters /ht of the closing html
        // tag.
        QCOMPARE(f.text1().SelText(), selected);  // the selection stays on its text
        f.Trigger(QStringLiteral("元に戻す"));
        QCOMPARE(f.text1().Text(), page);
        break;
    case MessageAnswer::No:
        QCOMPARE(f.text1().Text(), page);
        QCOMPARE(ReadBytes(path), Encoded(page, TextEncoding::Utf8));
        QCOMPARE(f.state().Modified, 0);
        break;
    // Cancel leaves the file as it was, but the chosen encoding is still waiting to be saved, so
    // the document stays modified.
    default:
        QCOMPARE(f.text1().Text(), page);
        QCOMPARE(ReadBytes(path), original);
        QCOMPARE(f.state().Modified, 1);
        break;
    }
    // Once the declaration matches, saving asks nothing more.
    if (answer == MessageAnswer::Yes) {
        // Undo brought back the Shift_JIS name but not the old encoding, so this save asks a
        // second time. The one after it finds the names in agreement, and the total stays at two.
        f.platform.AnswerMessage(MessageAnswer::Yes);  // the undone name asks again
        f.Trigger(QStringLiteral("上書き保存"));
        QCOMPARE(f.text1().Text(), rewritten);
        f.Trigger(QStringLiteral("上書き保存"));
        QCOMPARE(f.platform.messages.size(), 2);
    }
}

// Cancel abandons the operation that wanted the save, as a cancelled Save As does.
void DocumentFormatTest::cancelledDeclarationCheckAbandonsTheOperation()
{
    // The fixture's new document is Shift_JIS, so a page declaring EUC-JP is enough to bring up
    // the check without choosing an encoding.
    const QString page = Page(MetaCharset("EUC-JP"), u"会社"_qs);
    EditorFixture f;
    f.Start();
    f.SetDocument(page);
    QCOMPARE(f.state().Modified, 1);
    // Three answers for one command, in the order New needs them: save the changes, choose a file,
    // then the question about the declaration.
    f.platform.AnswerMessage(MessageAnswer::Yes);  // save before New
    f.platform.AnswerSaveFile(Path(QStringLiteral("new.htm")));
    f.platform.AnswerMessage(MessageAnswer::Cancel);  // the declaration check
    f.Trigger(QStringLiteral("新作"));
    QCOMPARE(f.platform.messages.size(), 2);
    QCOMPARE(f.platform.messages[1].title, kEncodingTitle);
    // The declaration is checked before anything is written, so a cancel leaves no file behind,
    // not even an empty one, although a name was already chosen.
    QVERIFY(!QFile::exists(Path(QStringLiteral("new.htm"))));
    QCOMPARE(f.text1().Text(), page);
    QCOMPARE(f.state().Modified, 1);
}

// Creates the application object the widgets need and runs the slots above. The moc include has to
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DocumentFormatTest)
#include "tst_document_format.moc"
