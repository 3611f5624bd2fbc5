// Starts the real program on a virtual X display, waits for its main window and quits it the way
// a session does at logout.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_Smoke : public QObject
{
    Q_OBJECT

    QProcess m_xserver;
    QString m_display;

    bool windowListed(const QString &title) const
    {
        QProcess lister;
        lister.start(QStringLiteral("xwininfo"), {"-display", m_display, "-root", "-tree"});
        lister.waitForFinished(10000);
        return lister.readAllStandardOutput().contains(("\"" + title + "\"").toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "xwininfo"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
        // -displayfd: the server picks a free display and writes its number to standard output.
        m_xserver.start("Xvfb",
                        {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
        QVERIFY(m_xserver.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_xserver.canReadLine(), 30000);
        m_display = ":" + QString::fromLatin1(m_xserver.readLine().trimmed());
    }

    void cleanupTestCase()
    {
        m_xserver.terminate();
        m_xserver.waitForFinished();
    }

    void mainWindowOpensAndTheProgramQuitsCleanly()
    {
        QTemporaryDir home;
        // The program asks no outside address: its speed test prepares as the window loads.
        QDir().mkpath(home.filePath("config/Linkpace"));
        QFile settings(home.filePath("config/Linkpace/Linkpace.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Endpoints]\nspeedtestConfigUrl=\nspeedtestServersUrl=\n"
                       "speedtestServersStaticUrl=\npublicAddressUrl=\n");
        settings.close();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        QProcess linkpace;
        linkpace.setProcessEnvironment(environment);
        linkpace.setProcessChannelMode(QProcess::ForwardedChannels);
        linkpace.start(LINKPACE_EXECUTABLE);
        QVERIFY(linkpace.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(windowListed("Linkpace"), 30000);
        QCOMPARE(linkpace.state(), QProcess::Running);

        linkpace.terminate();
        QVERIFY(linkpace.waitForFinished(30000));
        QCOMPARE(linkpace.exitStatus(), QProcess::NormalExit);
        QCOMPARE(linkpace.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_Smoke)
#include "tst_Smoke.moc"
