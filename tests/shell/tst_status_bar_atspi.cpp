// The status bar as a screen reader hears it: the real program on a virtual
// X display with its own D-Bus session, read through the accessibility bus
// (AT-SPI) as an assistive program reads it. The labels' names carry their
// values, and a change of value is announced as a name change.
#include "x_desktop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QTest>

namespace {

// One object of the accessibility tree: the bus name of its program and its path.
struct AccessibleRef {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& out, const AccessibleRef& ref)
{
    out.beginStructure();
    out << ref.service << ref.path;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, AccessibleRef& ref)
{
    in.beginStructure();
    in >> ref.service >> ref.path;
    in.endStructure();
    return in;
}

}  // namespace

Q_DECLARE_METATYPE(AccessibleRef)

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");

QDBusMessage Call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10000);
}

QList<AccessibleRef> Children(QDBusConnection& bus, const AccessibleRef& of)
{
    const QDBusMessage reply = Call(bus, of.service, of.path.path(), kAccessible, QStringLiteral("GetChildren"));
    QList<AccessibleRef> children;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        reply.arguments().constFirst().value<QDBusArgument>() >> children;
    return children;
}

QString Name(QDBusConnection& bus, const AccessibleRef& of)
{
    const QDBusMessage reply = Call(bus, of.service, of.path.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

QString RoleName(QDBusConnection& bus, const AccessibleRef& of)
{
    const QDBusMessage reply = Call(bus, of.service, of.path.path(), kAccessible, QStringLiteral("GetRoleName"));
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

// The names of the objects of the program's windows, as a screen reader
// walking the tree finds them; the items of menus and tool bars, hundreds of
// them, are left out.
QStringList TreeNames(QDBusConnection& bus)
{
    static const QStringList skipped = {QStringLiteral("menu bar"), QStringLiteral("menu"), QStringLiteral("tool bar")};
    QStringList names;
    QList<AccessibleRef> pending = Children(bus, {QStringLiteral("org.a11y.atspi.Registry"), QDBusObjectPath(kRoot)});
    while (!pending.isEmpty() && names.size() < 2000) {
        const AccessibleRef next = pending.takeFirst();
        names.append(Name(bus, next));
        if (!skipped.contains(RoleName(bus, next)))
            pending.append(Children(bus, next));
    }
    return names;
}

// Collects the objects whose name changes the program announces on the
// accessibility bus; a screen reader then reads the new name.
class NameChanges : public QObject {
    Q_OBJECT
public:
    QList<AccessibleRef> changed;
public slots:
    void PropertyChange(const QDBusMessage& event)
    {
        if (!event.arguments().isEmpty() && event.arguments().constFirst().toString() == QStringLiteral("accessible-name"))
            changed.append({event.service(), QDBusObjectPath(event.path())});
    }
};

}  // namespace

class TestStatusBarAtspi : public QObject {
    Q_OBJECT
private slots:
    void namesAreReadAndChangesAnnounced();
};

void TestStatusBarAtspi::namesAreReadAndChangesAnnounced()
{
    qDBusRegisterMetaType<AccessibleRef>();
    qDBusRegisterMetaType<QList<AccessibleRef>>();
    XDesktop desktop;
    QString why;
    if (!desktop.Start(&why) || !desktop.StartSessionBus(&why))
        QSKIP(qPrintable(why));

    // The session bus starts the accessibility bus on the first request.
    QDBusConnection session = QDBusConnection::connectToBus(desktop.SessionBusAddress(), QStringLiteral("session"));
    QVERIFY(session.isConnected());
    const QDBusMessage address = Call(session, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    QVERIFY2(address.type() == QDBusMessage::ReplyMessage, qPrintable(address.errorMessage()));
    QDBusConnection a11y = QDBusConnection::connectToBus(address.arguments().constFirst().toString(), QStringLiteral("a11y"));
    QVERIFY(a11y.isConnected());
    // A program sends the events that some listener has asked for.
    const QDBusMessage registered =
        Call(a11y, QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
             QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"),
             {QStringLiteral("object:property-change:accessible-name"), QStringList(), QString()});
    QVERIFY2(registered.type() == QDBusMessage::ReplyMessage, qPrintable(registered.errorMessage()));
    NameChanges changes;
    QVERIFY(a11y.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QStringLiteral("PropertyChange"), &changes, SLOT(PropertyChange(QDBusMessage))));

    // A Shift_JIS page with CR LF breaks: "日本語" in its body.
    const QString path = desktop.home.filePath(QStringLiteral("page.htm"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<HTML>\r\n<BODY>\x93\xFA\x96\x7B\x8C\xEA</BODY>\r\n</HTML>\r\n");
    }
    QProcessEnvironment accessible;
    accessible.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QProcess& editor = desktop.StartEditor({path}, 0, accessible);
    const QString window = desktop.WaitWindow(editor.processId(), QStringLiteral("^HTMLエディターぽむろ$"));
    QVERIFY(!window.isEmpty());

    const QStringList opened = {QStringLiteral("文字コード: Shift_JIS"), QStringLiteral("改行コード: CRLF"),
                                QStringLiteral("ファイル名: page.htm"), QStringLiteral("カーソル位置: 行 1, 列 1")};
    QStringList names;
    const auto holdsAll = [&](const QStringList& wanted) {
        names = TreeNames(a11y);
        for (const QString& name : wanted)
            if (!names.contains(name))
                return false;
        return true;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(holdsAll(opened), qPrintable(names.join(QLatin1Char('|'))), 60000);

    // The caret moves to the end of the second line and a character is
    // typed there: the new place and the modification are announced and
    // read back.
    desktop.Keys(window, {QStringLiteral("Down"), QStringLiteral("End"), QStringLiteral("x")});
    const QStringList typed = {QStringLiteral("カーソル位置: 行 2, 列 18"), QStringLiteral("変更あり")};
    QStringList announced;
    const auto announcedAll = [&] {
        announced.clear();
        for (const AccessibleRef& object : std::as_const(changes.changed))
            announced.append(Name(a11y, object));
        return announced.contains(typed[0]) && announced.contains(typed[1]);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(announcedAll(), qPrintable(announced.join(QLatin1Char('|'))), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(holdsAll(typed), qPrintable(names.join(QLatin1Char('|'))), 60000);
}

QTEST_GUILESS_MAIN(TestStatusBarAtspi)
#include "tst_status_bar_atspi.moc"
