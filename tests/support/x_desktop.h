#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A virtual X display (Xvfb) on which tests run the real program as child
// processes and type into it with xdotool, as a keyboard would. Each desktop
// has its own home for the editors' settings, state and desktop data, and,
// when asked, its own D-Bus session (for the accessibility bus).
class XDesktop {
public:
    XDesktop() = default;
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;
    ~XDesktop();

    // Starts the display; false with the reason when it cannot.
    bool Start(QString* why);
    // Starts a private D-Bus session bus that the editors started later use.
    bool StartSessionBus(QString* why);
    QString SessionBusAddress() const { return busAddress_; }

    QProcessEnvironment Environment() const;
    // The editors' state folder, where their journals are.
    QString Folder() const { return home.filePath(QStringLiteral("state/pomuro")); }

    // Starts the program of POMURO_PROGRAM. slowLoadMs makes its reads wait
    // that long, so that keys typed at once land while its file comes in.
    QProcess& StartEditor(const QStringList& arguments = {}, int slowLoadMs = 0,
                          const QProcessEnvironment& extra = {});

    // Runs xdotool; its output.
    QString Xdo(const QStringList& arguments, int timeoutMs = 60000);
    // The window of that title (a regular expression) of the process, once it is shown.
    QString WaitWindow(qint64 pid, const QString& title);
    void Keys(const QString& window, const QStringList& keys);
    void Type(const QString& window, const QString& text);

    QTemporaryDir home;
    QList<qint64> detached;  // editors started by an editor, killed at the end

private:
    QString xvfb_, xdotool_, display_, busAddress_;
    QProcess server_, bus_;
    std::vector<std::unique_ptr<QProcess>> editors_;
};
