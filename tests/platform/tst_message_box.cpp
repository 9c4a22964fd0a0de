// Message boxes wide enough for their whole title.
#include "platform/qt_platform.h"

#include <QMessageBox>
#include <QTest>

// Gives a message box a title, a text and a button for each data row, fits it with
// FitMessageBoxTitle, shows it and checks its width.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void wholeTitleFits_data();
    void wholeTitleFits();
};

void TestMessageBox::wholeTitleFits_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("application title over a short text") << "HTMLエディターぽむろ" << "保存してください";
    QTest::newRow("own title over one word") << "置換結果" << "1個の項目を置換しました。";
    QTest::newRow("long title") << "このファイルは変更されています。とても長いタイトルの例です" << "はい";
}

void TestMessageBox::wholeTitleFits()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok);
    // Title, text and button are all in place before the fitting, and the box is shown only
    // afterwards.
    FitMessageBoxTitle(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The 100 px on top of the title's own width leave room beside it.
    QVERIFY2(box.width() >= box.fontMetrics().horizontalAdvance(title) + 100,
             qPrintable(QStringLiteral("%1 px").arg(box.width())));
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
