// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/AppIdentity.h"
#include "Platform/AutoLogin.h"
#include "Platform/LoginItem.h"
#include "Platform/UserDefaults.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

// Reads an Exec= value back the way a desktop reads it: the string escapes first, then the
// quoting of the one argument.
QString programOf(QString value)
{
    // The first pass undoes the string escapes by dropping a backslash and keeping the character
    // after it, so the characters a, \, \, b become a\b. A lone trailing backslash is kept.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size())
            ++i;
        unescaped += value[i];
    }
    // A value that is not wrapped in double quotes gives an empty string, which matches no test
    // program, so the comparison fails.
    if (!unescaped.startsWith(u'"') || !unescaped.endsWith(u'"'))
        return {};
    QString program;
    // The second pass walks between the quotes and drops the first character of each backslash
    // escape or %% pair: "100%%" reads as 100% and \" reads as ".
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
        if (unescaped[i] == u'\\' || (unescaped[i] == u'%' && unescaped[i + 1] == u'%'))
            ++i;
        program += unescaped[i];
    }
    return program;
}

} // namespace

// Receives the KillLauncher signal.
class Listener : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    // The slot re-emits the identifier as heard so that a QSignalSpy can count what arrived.
    void killLauncher(const QString &identifier) { Q_EMIT heard(identifier); }
Q_SIGNALS:
    void heard(const QString &identifier);
};

class tst_LoginItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds characters that need quoting or escaping in an Exec value: blanks, quotes,
    // shell characters, percent signs, backslashes and non-ASCII text.
    void execValues_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/usr/bin/linkpace";
        QTest::newRow("blanks") << "/home/ann/My Apps/linkpace";
        QTest::newRow("quotes") << "/opt/\"quoted\"/it's/linkpace";
        QTest::newRow("dollar and backtick") << "/opt/$HOME/`id`/linkpace";
        QTest::newRow("percent") << "/opt/100%/%f/linkpace";
        QTest::newRow("backslash") << "/opt/a\\b/linkpace";
        QTest::newRow("unicode") << "/opt/Café ☕/linkpace";
    }

    void execValues()
    {
        QFETCH(QString, program);
        const QString value = LoginItem::execValue(program);
        // The value has to fit on one line of the desktop entry.
        QVERIFY(!value.contains(u'\n'));
        QCOMPARE(programOf(value), program);
        // No field code survives: every % is doubled.
        QCOMPARE(value.count(u'%'), program.count(u'%') * 2);
    }

    void pathsNoEntryCanHold()
    {
        // A path containing a newline or an escape character gives an empty value, meaning no
        // entry can be written for it.
        QCOMPARE(LoginItem::execValue("/opt/line\nbreak/linkpace"), QString());
        QCOMPARE(LoginItem::execValue(QString("/opt/\x1b[31m/linkpace")), QString());
    }

    void enablingWritesAndDisablingRemovesTheEntry()
    {
        QTemporaryDir dir;
        const QString program = "/opt/My Apps/$x/linkpace";
        // The second argument is the autostart directory, and it does not exist yet; the entry
        // file inside it always gets the application's desktop name.
        LoginItem item(program, dir.filePath("config/autostart"));
        QCOMPARE(item.entryPath(), dir.filePath("config/autostart/org.linkpace.Linkpace.desktop"));
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(true));
        // Enabling an item that is already enabled succeeds again and is not treated as a failure.
        QVERIFY(item.setEnabled(true));
        QVERIFY(item.isEnabled());

        QFile entry(item.entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = entry.readAll().split('\n');
        QCOMPARE(lines.first(), "[Desktop Entry]");
        QVERIFY(lines.contains("Type=Application"));
        const auto exec = std::find_if(lines.begin(), lines.end(), [](const QByteArray &line) {
            return line.startsWith("Exec=");
        });
        QVERIFY(exec != lines.end());
        // mid(5) strips the "Exec=" prefix, and the rest must decode back to the exact program
        // path, including its blank and dollar sign.
        QCOMPARE(programOf(QString::fromUtf8(exec->mid(5))), program);

        QVERIFY(item.setEnabled(false));
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(false)); // nothing to remove is no failure
    }

    void failuresAreReported()
    {
        QTemporaryDir dir;
        // An ordinary file sits where the autostart directory should be, so creating the entry
        // inside it has to fail.
        QFile blocker(dir.filePath("autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LoginItem blocked("/usr/bin/linkpace", dir.filePath("autostart"));
        QVERIFY(!blocked.setEnabled(true));
        // A program path with a newline fails even when the directory is writable, because no Exec
        // value exists for it.
        QVERIFY(!LoginItem("/opt/a\nb", dir.filePath("other")).setEnabled(true));

        // The choice is kept all the same, and its caller learns that the entry is not there.
        UserDefaults defaults(dir.filePath("Linkpace.ini"));
        QVERIFY(!AutoLogin::set(true, defaults, blocked));
        QVERIFY(defaults.boolForKey("AutoLogin"));
        LoginItem writable("/usr/bin/linkpace", dir.filePath("writable"));
        // Once the entry can be written, AutoLogin::set reports success in both directions.
        QVERIFY(AutoLogin::set(true, defaults, writable));
        QVERIFY(AutoLogin::set(false, defaults, writable));
    }

    void killLauncherReachesARunningHelper()
    {
        // The private bus keeps the test away from the user's session bus, so a real helper there
        // cannot affect the result.
        PrivateBus bus;
        QVERIFY2(bus.isRunning(), "dbus-daemon did not start");
        QDBusConnection app = bus.connect("app");
        QDBusConnection helper = bus.connect("helper");
        // Nothing owns the helper's service name yet, so the helper counts as not running.
        QVERIFY(!LoginItem::isHelperRunning(app));

        QVERIFY(helper.registerService(LoginItem::helperServiceName()));
        // QTRY_VERIFY polls until its timeout, because the app's connection may notice the new
        // name owner a little later.
        QTRY_VERIFY(LoginItem::isHelperRunning(app));
        Listener listener;
        // The helper subscribes to KillLauncher on that object path and on the interface named
        // kApplicationId, from any sender.
        QVERIFY(helper.connect(QString(), "/org/linkpace/Linkpace", kApplicationId, "KillLauncher",
                               &listener, SLOT(killLauncher(QString))));
        // A round trip on the same connection: the bus has the match rule before the signal.
        QVERIFY(helper.interface()->isServiceRegistered(LoginItem::helperServiceName()).value());
        QSignalSpy heard(&listener, &Listener::heard);
        QVERIFY(LoginItem::postKillLauncher(app));
        QTRY_COMPARE(heard.size(), 1);
        // The signal's single argument is the application identifier.
        QCOMPARE(heard.first().first().toString(), kApplicationId);
    }
};

QTEST_GUILESS_MAIN(tst_LoginItem)
#include "tst_LoginItem.moc"
