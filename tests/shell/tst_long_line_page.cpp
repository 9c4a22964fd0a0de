// A minified page (one line far longer than the split threshold) opened,
// searched, replaced in, checked and saved through the menus: the text area
// holds it in pieces, yet the status bar, find, replace, the check and the
// saved bytes see the file's one line.
#include "check/check_panel.h"
#include "document/document_codec.h"
#include "editor/editor.h"
#include "editor/text_area.h"
#include "file_bytes.h"
#include "editor_fixture.h"
#include "search/find_dialog.h"
#include "search/replace_dialog.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// About 30 pieces at the real threshold: divs with Japanese words.
QString MinifiedPage(const QString& lineEnd)
{
    QString page = u"<!DOCTYPE html><html><head><title>一行</title></head><body>"_qs;
    for (int n = 0; page.size() < 30 * TextArea::kSplitThreshold; ++n)
        page += QStringLiteral(
                    "<div class=\"c%1\"><a href=\"/p/%1.html\">日本語の見出し</a><span>本文の言葉"
                    "、ひらがな。</span></div>")
                    .arg(n);
    return u"<!-- top -->"_qs + lineEnd + page + u"</body></html>"_qs + lineEnd;
}

// The first split after the document position: the document position of
// the split (the last piece's end).
qsizetype SplitAfter(TextArea& text, qsizetype position)
{
    for (QTextBlock b = text.document()->findBlock(text.ToWidgetPosition(position)); b.isValid(); b = b.next())
        if (text.ContinuesLine(b) && text.ToDocumentPosition(b.position()) > position)
            return text.ToDocumentPosition(b.position());
    return -1;
}

}  // namespace

class TestLongLinePage : public QObject {
    Q_OBJECT
private slots:
    void pageStaysOneLine_data();
    void pageStaysOneLine();
    void checkCountsTheFileLines();
    void declarationAfterASplitIsRewritten();
};

void TestLongLinePage::pageStaysOneLine_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("lineEnd");
    for (auto [name, encoding] : {std::pair{"UTF-8", TextEncoding::Utf8}, std::pair{"Shift_JIS", TextEncoding::Cp932}})
        for (const char* lineEnd : {"\n", "\r\n"})
            QTest::addRow("%s %s", name, lineEnd[0] == '\n' ? "LF" : "CR LF")
                << encoding << QString::fromLatin1(lineEnd);
}

void TestLongLinePage::pageStaysOneLine()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, lineEnd);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_qs);
    const QString page = MinifiedPage(lineEnd);
    const QByteArray bytes = EncodeDocument(LinedDocument(page.chopped(lineEnd.size())), encoding).bytes;
    WriteBytes(path, bytes);

    EditorFixture f;
    f.Start(path);
    TextArea& text = f.text1();
    QCOMPARE(text.Text(), page.chopped(lineEnd.size()));
    QVERIFY(text.HasSplits());
    QVERIFY(text.document()->blockCount() > 20);

    // The status bar counts the file's line and columns across the pieces.
    const qsizetype lineStart = page.indexOf(u"<!DOCTYPE"_qs);
    const qsizetype split = SplitAfter(text, lineStart + 3 * TextArea::kSplitThreshold);
    QVERIFY(split > 0);
    text.SetSelStart(split + 2);
    QTRY_COMPARE(f.form1().Status().CaretLabel().text(), QStringLiteral("行 2, 列 %1").arg(split + 2 - lineStart + 1));

    // Find: a hit spanning the split is found and selected whole.
    const QString across = page.mid(split - 5, 10);
    text.SetSelStart(lineStart);
    QVERIFY(f.Trigger(u"検索"_qs));
    FindDialog* find = f.editor().form12.data();
    QVERIFY(find);
    find->Text1().setText(across);
    find->Command1().click();
    QCOMPARE(text.SelText(), across);
    QCOMPARE(text.SelStart(), page.indexOf(across, lineStart));
    find->close();

    // Replace all: an occurrence spanning a split is replaced too.
    const QString word = across;
    QString expected = page.chopped(lineEnd.size());
    const qsizetype count = expected.count(word);
    expected.replace(word, u"語"_qs);
    QVERIFY(f.Trigger(u"置換"_qs));
    ReplaceDialog* replace = f.editor().form9.data();
    QVERIFY(replace);
    replace->Text1().setText(word);
    replace->Text2().setText(u"語"_qs);
    f.platform.AnswerMessage(MessageAnswer::Ok);
    replace->Command1().click();
    QCOMPARE(f.platform.messages.last().text, QStringLiteral("%1個の項目を置換しました。").arg(count));
    QCOMPARE(text.Text(), expected);
    replace->close();

    // Saved, the bytes are the file's with the replacements, pieces or not.
    QVERIFY(f.Trigger(u"上書き保存"_qs));
    QCOMPARE(ReadBytes(path), EncodeDocument(LinedDocument(expected), encoding).bytes);
    text.Undo();
    QCOMPARE(text.Text(), page.chopped(lineEnd.size()));
}

// The check's rows give the file's line and column of a fault far into a
// line held in pieces, at first and after an edit before it.
void TestLongLinePage::checkCountsTheFileLines()
{
    QString filler;
    while (filler.size() < 10 * TextArea::kSplitThreshold)
        filler += u"<P>本文の段落</P>"_qs;
    const QString before = u"<BODY>"_qs + filler;
    const QString page = u"<HTML>\n<HEAD>\n<TITLE>一行</TITLE>\n</HEAD>\n"_qs + before
                         + u"<P>日本語の<B>太字のまま</P>\n</BODY>\n</HTML>\n"_qs;
    EditorFixture f;
    f.Start();
    f.SetDocument(page);
    QVERIFY(f.text1().HasSplits());
    auto rows = [&f] {
        auto& panel = *qobject_cast<CheckPanel*>(f.editor().checkPanel.data());
        QStringList out;
        for (int i = 0; i < panel.RowCount(); ++i) {
            const CheckPanel::Row& row = panel.RowAt(i);
            out << QStringLiteral("%1 %2 %3").arg(row.key).arg(row.line).arg(row.column);
        }
        return out;
    };
    QVERIFY(f.Trigger(u"文法チェック"_qs));
    auto& panel = *qobject_cast<CheckPanel*>(f.editor().checkPanel.data());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.Checking(), 20000);
    const QString fault = u"MISSING_ENDTAG_BEFORE 5 %1"_qs;
    QVERIFY2(rows().contains(fault.arg(before.size() + 8)), qPrintable(rows().join(u", "_qs)));
    // Three characters typed at the start of the line move the fault along it.
    f.text1().SetSelStart(page.indexOf(before));
    f.text1().SetSelText(u"<!>"_qs);
    QVERIFY2(rows().contains(fault.arg(before.size() + 11)), qPrintable(rows().join(u", "_qs)));
}

// Saving in another encoding rewrites the page's charset declaration where
// it stands, though a split comes before it.
void TestLongLinePage::declarationAfterASplitIsRewritten()
{
    const QString title = QString(TextArea::kSplitThreshold + 50, u'題');
    QString body;
    while (body.size() < 4 * TextArea::kSplitThreshold)
        body += u"<p>本文</p>"_qs;
    const QString page = u"<html><head><title>"_qs + title + u"</title><meta charset=\"UTF-8\"></head><body>"_qs + body
                         + u"</body></html>"_qs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.htm"_qs);
    WriteBytes(path, EncodeDocument(LinedDocument(page), TextEncoding::Utf8).bytes);
    EditorFixture f;
    f.Start(path);
    QVERIFY(f.text1().HasSplits());
    const qsizetype at = page.indexOf(u"UTF-8"_qs);
    QVERIFY(f.text1().ToWidgetPosition(at) > at);  // a split stands before the declaration
    QVERIFY(f.Trigger(u"保存文字コードShift_JIS"_qs));
    f.platform.AnswerMessage(MessageAnswer::Yes);
    QVERIFY(f.Trigger(u"上書き保存"_qs));
    const QString text = f.text1().Text();
    QVERIFY2(text.startsWith(page.left(at)) && text.endsWith(page.mid(at + 5)), qPrintable(text.mid(at - 20, 60)));
    QCOMPARE(text.mid(at, text.size() - page.size() + 5).toLower(), u"shift_jis"_qs);
    QCOMPARE(ReadBytes(path), EncodeDocument(LinedDocument(text), TextEncoding::Cp932).bytes);
}

QTEST_MAIN(TestLongLinePage)
#include "tst_long_line_page.moc"
