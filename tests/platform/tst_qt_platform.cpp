// The Qt desktop's message box as the program's questions depend on it: a
// button is its answer, Escape and the close box are no answer at all.
#include "platform/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Drives the platform's message box, font dialog and settings store and checks what they hand
// back. Both dialog calls block until the dialog closes, so each dialog test first queues a
// zero-delay timer; it fires inside the dialog's event loop, finds the dialog as the active modal
// widget and answers it. The dialog tests run once for each row of their data method, with enum
// values carried as int and cast back. The settings test needs no timer: it points XDG_CONFIG_HOME
// at a temporary directory and reads the file back.
enum class Way { Escape, CloseBox, Yes, No, Cancel };

// Answers the message box that is about to open, the way the user would.
void AnswerNextBox(Way way)
{
    // The timer has to be queued before the blocking call, as nothing after that call runs while
    // the box is open. The lambda takes way by value because AnswerNextBox has returned by the
    // time it runs.
    QTimer::singleShot(0, [way] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTest::qFail("no message box opened", __FILE__, __LINE__);
            return;
        }
        switch (way) {
        case Way::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Way::CloseBox:
            box->close();
            break;
        case Way::Yes:
            box->button(QMessageBox::Yes)->click();
            break;
        case Way::No:
            box->button(QMessageBox::No)->click();
            break;
        case Way::Cancel:
            // button() returns null for a button the box lacks, so this way may only be used with
            // a box that has Cancel; the data rows pair it with YesNoCancel alone.
            box->button(QMessageBox::Cancel)->click();
            break;
        }
    });
}

}  // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void fontDialogKeys_data();
    void fontDialogKeys();
    void settingsStore();
};

void QtPlatformTest::messageBoxAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("answer");

    const struct { const char* name; MessageButtons buttons; } boxes[] = {
        {"Yes/No", MessageButtons::YesNo},
        {"Yes/No/Cancel", MessageButtons::YesNoCancel},
    };
    for (const auto& box : boxes) {
        QTest::addRow("%s: Escape", box.name) << int(box.buttons) << int(Way::Escape) << int(MessageAnswer::Dismissed);
        QTest::addRow("%s: close box", box.name) << int(box.buttons) << int(Way::CloseBox) << int(MessageAnswer::Dismissed);
        QTest::addRow("%s: Yes", box.name) << int(box.buttons) << int(Way::Yes) << int(MessageAnswer::Yes);
        QTest::addRow("%s: No", box.name) << int(box.buttons) << int(Way::No) << int(MessageAnswer::No);
    }
    // In the same box Escape is expected to give Dismissed and the Cancel button Cancel, so a
    // caller can tell the two apart.
    QTest::newRow("Yes/No/Cancel: Cancel") << int(MessageButtons::YesNoCancel) << int(Way::Cancel)
                                           << int(MessageAnswer::Cancel);
    // QMessageBox by itself treats a sole button as its escape button, which would make Escape
    // count as OK; the answer expected here is Dismissed.
    QTest::newRow("OK: Escape") << int(MessageButtons::Ok) << int(Way::Escape) << int(MessageAnswer::Dismissed);
}

void QtPlatformTest::messageBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, way);
    QFETCH(int, answer);
    QtPlatform platform;
    AnswerNextBox(Way(way));
    const MessageAnswer got = platform.MessageBox(QStringLiteral("保存しますか？"), QString(),
                                                  MessageButtons(buttons), MessageIcon::Question);
    QCOMPARE(int(got), answer);
}

void QtPlatformTest::fontDialogKeys_data()
{
    QTest::addColumn<QString>("where");  // the class of the control that has the key
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("chosen");

    QTest::newRow("Enter in the face list") << "QListView" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in the size field") << "QLineEdit" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter in the face list") << "QListView" << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape in the face list") << "QListView" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the size field") << "QLineEdit" << int(Qt::Key_Escape) << false;
}

// Enter is OK and Escape is Cancel wherever they are pressed; the dialog
// never stays open with its lists gone.
void QtPlatformTest::fontDialogKeys()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(bool, chosen);
    QtPlatform platform;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QWidget* control = nullptr;
        // Takes the first visible child whose class is, or derives from, the one named in the row.
        for (QWidget* child : dialog->findChildren<QWidget*>())
            if (child->inherits(qPrintable(where)) && child->isVisible()) {
                control = child;
                break;
            }
        QVERIFY(control);
        control->setFocus();
        // The key may close and destroy the dialog. The guarded pointer then turns null, so the
        // check below never touches a dead widget.
        QPointer<QWidget> open = dialog;
        QTest::keyClick(control, Qt::Key(key));
        // Still open: the key went astray. Close it so the test goes on.
        if (open && open->isVisible()) {
            stayedOpen = true;
            open->close();
        }
    });
    FontChoice initial;
    initial.name = QStringLiteral("Noto Sans CJK JP");
    initial.size = 12;
    const std::optional<FontChoice> choice = platform.FontDialog(initial, 0x100);
    // Tested out here because a failed QVERIFY inside the lambda leaves only the lambda.
    QVERIFY(!stayedOpen);
    QCOMPARE(choice.has_value(), chosen);
}

// The store is the per-user file it always was, read back as written.
void QtPlatformTest::settingsStore()
{
    QTemporaryDir config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // The redirect comes before the platform object exists, so that its store lands in the
    // temporary directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QtPlatform platform;
    QCOMPARE(platform.ReadSetting(QStringLiteral("user"), QStringLiteral("ofile"), QStringLiteral("none")),
             QStringLiteral("none"));
    platform.WriteSetting(QStringLiteral("user"), QStringLiteral("ofile"), QStringLiteral("/tmp/ぽむろ a.htm"));
    QVERIFY(QFileInfo(config.filePath(QStringLiteral("ぽむろ.conf"))).isFile());
    // The fallback is now an empty string, so the path can only come from the store.
    QCOMPARE(platform.ReadSetting(QStringLiteral("user"), QStringLiteral("ofile"), QString()),
             QStringLiteral("/tmp/ぽむろ a.htm"));
    // A separate QSettings shows where the value lies: section and key joined by a slash, in the
    // user's native-format file.
    const QSettings usual(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ぽむろ"));
    QCOMPARE(usual.value(QStringLiteral("user/ofile")).toString(), QStringLiteral("/tmp/ぽむろ a.htm"));
    qputenv("XDG_CONFIG_HOME", before);
}

QTEST_MAIN(QtPlatformTest)
#include "tst_qt_platform.moc"
