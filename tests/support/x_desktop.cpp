/*
 * Runs a private Xvfb display and, on request, a D-Bus session, and starts editors on them as
 * child processes. Start must succeed first, because it finds xdotool and learns the display
 * number that Environment and Xdo pass on. StartSessionBus affects only editors started after it.
 * WaitWindow gives the window id that Keys and Type need.
 */
#include "x_desktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <csignal>

XDesktop::~XDesktop()
{
    // Editors started by other editors have no QProcess here, so they are killed by process id.
    for (qint64 pid : detached)
        ::kill(pid_t(pid), SIGKILL);
    // Destroying a QProcess kills its program if it still runs. The editors go before the bus and
    // the display they are connected to.
    editors_.clear();
    for (QProcess* process : {&bus_, &server_}) {
        process->terminate();
        process->waitForFinished(5000);
    }
}

bool XDesktop::Start(QString* why)
{
    xvfb_ = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb_.isEmpty() || xdotool_.isEmpty()) {
        *why = QStringLiteral("Xvfb and xdotool are needed (packages xvfb, xdotool)");
        return false;
    }
    // With -displayfd 1 the server picks a free display number itself and writes it to standard
    // output once it is ready. That output therefore serves both as the start signal and as the
    // number: "99" becomes ":99".
    server_.setProgram(xvfb_);
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    server_.start();
    if (!server_.waitForReadyRead(20000)) {
        *why = QStringLiteral("Xvfb did not start");
        return false;
    }
    display_ = QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed());
    return true;
}

bool XDesktop::StartSessionBus(QString* why)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *why = QStringLiteral("dbus-daemon is needed (package dbus)");
        return false;
    }
    // The accessibility bus that the session starts puts its socket there.
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    bus_.setProgram(daemon);
    // Without --nofork the daemon would detach from bus_, and the destructor could not end it. The
    // address goes to standard output, where it is read below.
    bus_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    bus_.setProcessEnvironment(Environment());
    bus_.start();
    if (!bus_.waitForReadyRead(20000)) {
        *why = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    busAddress_ = QString::fromLatin1(bus_.readLine().trimmed());
    return true;
}

QProcessEnvironment XDesktop::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These entries replace inherited ones, so an editor uses this display even if the test itself
    // runs on another platform plugin.
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QString());
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The desktop's list of recent files, which opening a file adds to.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // Until StartSessionBus has succeeded, the inherited bus address and runtime folder stay in
    // force.
    if (!busAddress_.isEmpty()) {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    }
    return env;
}

QProcess& XDesktop::StartEditor(const QStringList& arguments, int slowLoadMs, const QProcessEnvironment& extra)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(qEnvironmentVariable("POMURO_PROGRAM"));
    process->setArguments(arguments);
    QProcessEnvironment env = Environment();
    if (slowLoadMs > 0)
        env.insert(QStringLiteral("POMURO_SLOW_LOAD_MS"), QString::number(slowLoadMs));
    // Added last, so that a test's own variables win over those set above.
    env.insert(extra);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    process->waitForStarted(10000);
    // The vector holds pointers, so the returned reference stays valid when more editors are
    // added, until the desktop is destroyed.
    editors_.push_back(std::move(process));
    return *editors_.back();
}

QString XDesktop::Xdo(const QStringList& arguments, int timeoutMs)
{
    QProcess xdo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    xdo.setProcessEnvironment(env);
    xdo.start(xdotool_, arguments);
    // After a timeout the program is killed and whatever it had printed is returned, possibly
    // nothing.
    if (!xdo.waitForFinished(timeoutMs))
        xdo.kill();
    return QString::fromLatin1(xdo.readAllStandardOutput()).trimmed();
}

QString XDesktop::WaitWindow(qint64 pid, const QString& title)
{
    // --all demands that both process and title match, and --sync waits for such a window. Of
    // several ids, one per line, the first is taken; a timeout gives an empty string.
    return Xdo({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
}

void XDesktop::Keys(const QString& window, const QStringList& keys)
{
    // The key command names no window, so the keys go to whichever has the focus; it must be set
    // first.
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys);
}

void XDesktop::Type(const QString& window, const QString& text)
{
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // Here the text is typed character by character, whereas Keys takes key names such as
    // "Return".
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}
