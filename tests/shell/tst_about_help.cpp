// The Help menu: the About box and the help document.
#include "editor_fixture.h"
#include "palette/palette_buttons.h"
#include "editor/palette_visibility.h"
#include "palette/tool_palette.h"
#include "shell/about_dialog.h"
#include "shell/help.h"
#include "shell/main_window.h"
#include "shell/command_table.h"
#include "shell/menu_table.h"
#include "editor/text_area.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Triggers the menu item and reads the dialog back from the editor's form3. The result is nullptr
// if the item could not be triggered, so check it before use. The pointer is good only until the
// box is closed, because form3 empties afterwards.
AboutDialog* OpenAbout(EditorFixture& f)
{
    if (!f.Trigger(QStringLiteral("バージョン情報")))
        return nullptr;
    return f.editor().form3.data();
}

// The caption as the help page names it: without its access key and dots.
QString PlainCaption(QString caption)
{
    // Three things are cut wherever they occur: an access key in parentheses, three dots, and a
    // trailing Ctrl+Enter or Alt+Enter with the space before it. For example, "検索(&F)..." becomes
    // "検索".
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|\\.\\.\\.|\\s+(Ctrl|Alt)\\+Enter"));
    return caption.remove(accessKey).trimmed();
}

// A file that cannot be opened gives the same empty string as an empty file, so the caller has to
// reject an empty result.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Qt Test runs each private slot as a separate test. Those that need an editor build their own
// fixture, so beep counts and opened files start afresh in each.
class AboutHelpTest : public QObject {
    Q_OBJECT

private slots:
    void aboutBoxShowsNameVersionAndIcon();
    void aboutBoxBlocksTheMainWindowUntilClosed();
    void helpOpensTheDocumentAndReturns();
    void helpIsFoundWhereItIsInstalled();
    void helpDescribesEveryCommand();
};

void AboutHelpTest::aboutBoxShowsNameVersionAndIcon()
{
    EditorFixture f;
    f.Start();
    AboutDialog* about = OpenAbout(f);
    QVERIFY(about);
    QCOMPARE(f.platform.beeps, 1);
    QCOMPARE(about->windowTitle(), QStringLiteral("バージョン情報"));
    QVERIFY(!about->windowIcon().isNull());
    QVERIFY(!about->Image1().pixmap().isNull());
    QCOMPARE(about->Label2().text(), QStringLiteral("HTMLエディター"));
    QCOMPARE(about->Label1().text(), QStringLiteral("ぽむろ"));
    QCOMPARE(about->Label1().font().pointSizeF(), 18.0);
    QVERIFY(about->Label1().font().bold());
    QCOMPARE(about->Label3().text(), QStringLiteral("Version 1.83"));
    // With no button in the box, it is dismissed by its close box or by Escape, and the next test
    // tries both.
    QVERIFY(about->findChildren<QAbstractButton*>().isEmpty());
    // Every label shows its whole text, and none covers another.
    const QList<QLabel*> labels{&about->Label1(), &about->Label2(), &about->Label3()};
    for (QLabel* label : labels) {
        // A label smaller than its size hint would cut off its text.
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
        QVERIFY(about->rect().contains(label->geometry()));
    }
    QVERIFY(!about->Label1().geometry().intersects(about->Label2().geometry()));
    QVERIFY(!about->Label1().geometry().intersects(about->Label3().geometry()));
    // Centred on the screen.
    QVERIFY((about->frameGeometry().center() - f.platform.screen.center()).manhattanLength() <= 3);
    // It does not hide the palette.
    QVERIFY(PaletteVisible(f.editor()));
}

void AboutHelpTest::aboutBoxBlocksTheMainWindowUntilClosed()
{
    EditorFixture f;
    f.Start();
    f.SetDocument(QStringLiteral("<P>kept"));
    f.state().Modified = 0;
    AboutDialog* about = OpenAbout(f);
    // The box must really be on screen before the modality checks and the key press.
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(QApplication::activeModalWidget(), about);
    QCOMPARE(about->windowModality(), Qt::ApplicationModal);

    // Ctrl+N, as the desktop delivers it to the main window, does nothing.
    QTest::keyClick(f.form1().windowHandle(), Qt::Key_N, Qt::ControlModifier);
    // The same key empties the document once the box is gone, which shows that it was the box that
    // held it back here.
    QCOMPARE(f.text1().Text(), QStringLiteral("<P>kept"));

    // Opening the box leaves the palette visible, so it is hidden by hand. Only then does the
    // check after close() show that closing brings it back.
    HidePalette(f.editor());
    about->close();
    QVERIFY(PaletteVisible(f.editor()));
    // The pointer need not be empty as soon as close() returns, so this runs the event loop and
    // polls until it is.
    QTRY_VERIFY(!f.editor().form3);
    QVERIFY(!QApplication::activeModalWidget());

    // The same key now reaches the main window: New empties the document.
    QTest::keyClick(f.form1().windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.text1().Text(), QString());

    // Switched off, the palette stays away after the box closes, by Escape
    // as by the close box; the next opening starts afresh.
    f.Trigger(QStringLiteral("ツールボックス"));
    about = OpenAbout(f);
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!PaletteVisible(f.editor()));
    QTRY_VERIFY(!f.editor().form3);
    about = OpenAbout(f);
    QVERIFY(about && about->isVisible());
    // One beep for each of the three openings in this test; nothing else in between may beep.
    QCOMPARE(f.platform.beeps, 3);
}

void AboutHelpTest::helpOpensTheDocumentAndReturns()
{
    EditorFixture f;
    f.Start();
    QTest::keyClick(f.form1().windowHandle(), Qt::Key_F1);
    QCOMPARE(f.platform.openedFiles.size(), 1);
    const QString help = f.platform.openedFiles.first();
    QVERIFY2(QFileInfo(help).isFile(), qPrintable(help));
    QCOMPARE(QFileInfo(help).fileName(), QStringLiteral("index.html"));
    QCOMPARE(f.editor().cd.HelpFile, help);
    QCOMPARE(f.editor().cd.HelpCommand, 3);
    QVERIFY(PaletteVisible(f.editor()));

    // With the toolbox switched off, the palette is expected to be away after help, even though
    // help is started from a palette button.
    f.Trigger(QStringLiteral("ツールボックス"));
    f.ClickToolbar(QStringLiteral("new"));  // something that leaves the palette away
    ShowPalette(f.editor());
    f.ClickPalette(QStringLiteral("help"));
    // The second opened file proves that the click reached the help command before the palette's
    // state is judged.
    QCOMPARE(f.platform.openedFiles.size(), 2);
    QVERIFY(!PaletteVisible(f.editor()));
}

void AboutHelpTest::helpIsFoundWhereItIsInstalled()
{
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/pomuro/help")));
    const QString installed = prefix.filePath(QStringLiteral("share/pomuro/help/index.html"));
    QFile file(installed);
    // Opening for writing creates the file. It stays empty, as only its presence at this path
    // matters.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    EditorFixture f;
    // Help has to be found from the bin folder by way of its sibling share folder.
    f.platform.programFolder = prefix.filePath(QStringLiteral("bin"));
    f.Start();
    f.Trigger(QStringLiteral("ぽむろヘルプ"));
    // The whole list is compared as text, so help must open exactly once and with the path spelled
    // this way, without a leftover "bin/..".
    QCOMPARE(f.platform.openedFiles, QStringList{installed});
}

// The help document explains every menu command and every palette button by
// the name the user sees, and its links lead somewhere.
void AboutHelpTest::helpDescribesEveryCommand()
{
    // This program folder does not exist, so the path has to come from somewhere other than an
    // installed copy beside it.
    const QString path = HelpFilePath(QStringLiteral("/nonexistent/bin"));
    const QString help = ReadText(path);
    QVERIFY2(!help.isEmpty(), qPrintable(path));
    // Gaps are collected rather than failing at the first, so one run reports them all.
    QStringList missing;
    QStringList captions;
    for (const MenuRow& menu : MenuTable())
        captions << QString::fromUtf16(menu.caption);
    for (const CommandRow& command : CommandTable())
        captions << QString::fromUtf16(command.caption);
    for (const QString& caption : captions) {
        // A lone dash is a separator, not a command.
        if (caption == QLatin1String("-"))
            continue;
        if (!help.contains(PlainCaption(caption)))
            missing << PlainCaption(caption);
    }
    for (const PaletteTabRow& tab : PaletteTabs()) {
        if (!help.contains(QString::fromUtf16(tab.caption)))
            missing << QString::fromUtf16(tab.caption);
        for (const PaletteButtonRow& button : tab.buttons) {
            const QString tooltip = QString::fromUtf16(button.tooltip);
            if (!tooltip.isEmpty() && !help.contains(tooltip))
                missing << tooltip;
        }
    }
    // These names are listed by hand, so a new dialog is checked only once it is added here.
    for (const QString& dialog :
         {QStringLiteral("起動時に開くされるファイル"), QStringLiteral("バージョン情報"),
          QStringLiteral("検索"), QStringLiteral("置換"), QStringLiteral("色参照"),
          QStringLiteral("フォントの色とサイズ"), QStringLiteral("背景とテキストの色"),
          QStringLiteral("ダイナミックドキュメント"), QStringLiteral("上書きできません"),
          QStringLiteral("UTF-8 で保存しますか")})
        if (!help.contains(dialog))
            missing << dialog;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));

    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (auto m = link.globalMatch(help); m.hasNext();) {
        const QString target = m.next().captured(1);
        // A link within the page, such as "#menu", needs id="menu" in the same document.
        if (target.startsWith(QLatin1Char('#'))) {
            QVERIFY2(help.contains(QStringLiteral("id=\"%1\"").arg(target.mid(1))), qPrintable(target));
        } else {
            // For "page.html#top" only "page.html" is looked up, relative to the help document's
            // folder. Every other link is taken as a local file, so a web address would fail here.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            QVERIFY2(QFileInfo(QFileInfo(path).dir().filePath(file)).isFile(), qPrintable(target));
        }
    }
}

QTEST_MAIN(AboutHelpTest)
#include "tst_about_help.moc"
