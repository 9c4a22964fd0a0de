#include "shell/application.h"

#include "palette/tool_palette.h"
#include "journal/journal.h"
#include "shell/journal_hooks.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/window_bindings.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Application::Application(Platform& platform, const QString& commandLine)
    : editor_(platform),
      mainWindow_(
          std::make_unique<MainWindow>(editor_, [this](MainWindow& window) { BindMainWindow(editor_, window); }))
{
    Journal& journal = CreateJournal(editor_);
    // A normal end: the document has been saved or given up by now.
    QObject::connect(mainWindow_.get(), &MainWindow::programEnded, &journal, &Journal::End);
    RunStartupSequence(editor_, commandLine);
}

Application::~Application()
{
    delete JournalOf(editor_);
    // The palette and the dialogs are children of the main window and go with it.
    mainWindow_.reset();
}

void Application::Show()
{
    // Maximized the first time; after that as the window was at the last exit.
    if (mainWindow_->RestoreLastGeometry())
        mainWindow_->show();
    else
        mainWindow_->showMaximized();
}

void InstallJapaneseTranslations(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}
