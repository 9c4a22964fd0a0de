#include "platform/qt_platform.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Qt sees only the program name, so no argument is taken as a Qt option:
    // the whole command line names the file to open.
    const QString commandLine = CommandLineText(argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    InstallJapaneseTranslations(app);
    QtPlatform platform;
    Application editor(platform, commandLine);
    QObject::connect(&editor.mainWindow(), &MainWindow::programEnded, &app, &QApplication::quit);
    editor.Show();
    return app.exec();
}
