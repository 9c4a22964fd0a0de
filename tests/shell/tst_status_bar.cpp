// The status bar as assistive technology reads it: each label's accessible
// name holds its value, and a change of it is announced.
#include "editor_fixture.h"
#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "editor/text_area.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the name through Qt's accessibility interface, not from the widget's own property. A label
// without an interface gives a text that matches no expected name, so the comparison fails and
// shows it.
QString NameOf(QLabel& label)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&label);
    return face ? face->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

}  // namespace

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void namesCarryTheValues_data();
    void namesCarryTheValues();
};

void TestStatusBar::namesCarryTheValues_data()
{
    // Raw bytes, so that the editor has to work out the encoding and the line ends from the file
    // itself.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");

    QTest::newRow("Shift_JIS, CR LF") << QByteArray("<P>\r\n\x93\xfa\x96\x7b\r\nabcdefg\r\n") << "文字コード: Shift_JIS"
                                      << "改行コード: CRLF";
    QTest::newRow("UTF-8, LF") << QByteArray("<P>\n\xe6\x97\xa5\xe6\x9c\xac\nabcdefg\n") << "文字コード: UTF-8"
                               << "改行コード: LF";
}

void TestStatusBar::namesCarryTheValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.htm"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    // Closing flushes the bytes to disk before the editor opens the file.
    out.close();

    EditorFixture f;
    f.Start();
    StatusBar& bar = f.form1().Status();
    // Each announced change, as the label's name reads then.
    QStringList announced;
    // Set after the start, so the list begins empty. The name is read inside the callback: a
    // change announced before the name was updated would be listed with its old value.
    bar.SetAnnouncer([&announced](QLabel& label) { announced << label.objectName() + u'=' + NameOf(label); });
    QCOMPARE(NameOf(bar.FileLabel()), QStringLiteral("ファイル名: （無題）"));
    QCOMPARE(NameOf(bar.CaretLabel()), QStringLiteral("カーソル位置: 行 1, 列 1"));

    f.platform.AnswerOpenFile(path);
    QVERIFY(f.Trigger(QStringLiteral("開く")));
    // Opening may end after the command returns, so this waits for the file name; the other labels
    // are then compared at once.
    QTRY_COMPARE(NameOf(bar.FileLabel()), QStringLiteral("ファイル名: index.htm"));
    QCOMPARE(NameOf(bar.EncodingLabel()), encoding);
    QCOMPARE(NameOf(bar.LineEndLabel()), lineEnd);
    QCOMPARE(NameOf(bar.ModifiedLabel()), QStringLiteral("変更なし"));
    // Opening changes several labels, so only the presence of this one is checked, not the whole
    // list.
    QVERIFY2(announced.contains(QStringLiteral("FileLabel=ファイル名: index.htm")), qPrintable(announced.join('|')));
    announced.clear();

    // Typing and moving the caret: each change is announced once, as the
    // label shows it.
    f.text1().SetFocus();
    QTest::keyClick(&f.text1(), Qt::Key_X);
    QCOMPARE(NameOf(bar.ModifiedLabel()), QStringLiteral("変更あり"));
    QTRY_COMPARE(NameOf(bar.CaretLabel()), QStringLiteral("カーソル位置: 行 1, 列 2"));
    // An exact list: a repeated announcement, another label or the reverse order fails.
    QCOMPARE(announced, (QStringList{QStringLiteral("ModifiedLabel=変更あり"),
                                     QStringLiteral("CaretLabel=カーソル位置: 行 1, 列 2")}));

    announced.clear();
    // Searching for the line's start keeps the offset right for both rows, whose breaks are two
    // characters or one.
    const qsizetype thirdLine = f.text1().Text().indexOf(QStringLiteral("abc"));
    // Four characters past the start of the line is column 5, as columns count from 1.
    f.text1().SetSelection(thirdLine + 4, 0);
    QTRY_COMPARE(NameOf(bar.CaretLabel()), QStringLiteral("カーソル位置: 行 3, 列 5"));
    // The visible text is the bare value; only the accessible name puts the caption before it.
    QCOMPARE(bar.CaretLabel().text(), QStringLiteral("行 3, 列 5"));
    QCOMPARE(announced, QStringList{QStringLiteral("CaretLabel=カーソル位置: 行 3, 列 5")});

    // Saved: the mark goes, and says so.
    announced.clear();
    QVERIFY(f.Trigger(QStringLiteral("上書き保存")));
    QTRY_COMPARE(NameOf(bar.ModifiedLabel()), QStringLiteral("変更なし"));
    // Saving under the same name leaves the other labels as they were, so they must stay silent.
    QCOMPARE(announced, QStringList{QStringLiteral("ModifiedLabel=変更なし")});
}

QTEST_MAIN(TestStatusBar)
#include "tst_status_bar.moc"
