// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real program on a virtual X display, waits for its main window and quits it the way
// a session does at logout.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_Smoke : public QObject
{
    Q_OBJECT

    QProcess m_xserver;
    QString m_display;

    // The windows' names as the window manager reads them (_NET_WM_NAME where set).
    QString windowTree() const
    {
        QProcess lister;
        lister.start(QStringLiteral("xwininfo"), {"-display", m_display, "-root", "-tree"});
        lister.waitForFinished(10000);
        return QString::fromUtf8(lister.readAllStandardOutput());
    }

    bool windowListed(const QString &title) const
    {
        return windowTree().contains("\"" + title + "\"");
    }

    // Starts the program in a fresh home where it asks no outside address (its speed test
    // prepares as the window loads), with `extra` added to its environment.
    void startLinkpace(QProcess &linkpace, const QTemporaryDir &home,
                       const QProcessEnvironment &extra = {}) const
    {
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
        environment.insert(extra);
        linkpace.setProcessEnvironment(environment);
        linkpace.setProcessChannelMode(QProcess::ForwardedChannels);
        linkpace.start(LINKPACE_EXECUTABLE);
        QVERIFY(linkpace.waitForStarted());
    }

    void quitLinkpace(QProcess &linkpace) const
    {
        linkpace.terminate();
        QVERIFY(linkpace.waitForFinished(30000));
        QCOMPARE(linkpace.exitStatus(), QProcess::NormalExit);
        QCOMPARE(linkpace.exitCode(), 0);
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

    // Answered before any display or bus is needed: run with neither. Without an option the
    // program says what it lacks and ends with a status of its own, where Qt would abort it.
    void commandLineAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("standardOutput");
        QTest::addColumn<QString>("standardError");
        QTest::newRow("version") << "--version" << 0 << "Linkpace " LINKPACE_VERSION "\n"
                                 << "";
        QTest::newRow("short version") << "-v" << 0 << "Linkpace " LINKPACE_VERSION "\n"
                                       << "";
        QTest::newRow("help") << "--help" << 0 << "Usage: "
                              << "";
        QTest::newRow("unknown") << "--bogus" << 2 << ""
                                 << "Unknown option 'bogus'.\nUsage: ";
        // After Qt's warnings, which name the display it tried.
        QTest::newRow("none: the window needs a display")
            << "" << 3 << ""
            << "Linkpace needs a graphical session (X11 or Wayland), and none could be opened.\n";
    }

    void commandLineAnswersWithoutADisplay()
    {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QString, standardOutput);
        QFETCH(QString, standardError);

        QTemporaryDir home;
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        QProcess linkpace;
        linkpace.setProcessEnvironment(environment);
        linkpace.start(LINKPACE_EXECUTABLE,
                       option.isEmpty() ? QStringList() : QStringList {option});
        QVERIFY(linkpace.waitForFinished(30000));
        QCOMPARE(linkpace.exitStatus(), QProcess::NormalExit);
        const QString output = QString::fromLocal8Bit(linkpace.readAllStandardOutput());
        const QString error = QString::fromLocal8Bit(linkpace.readAllStandardError());
        QVERIFY2(linkpace.exitCode() == exitCode, qPrintable(error));
        QVERIFY2(standardOutput.isEmpty() ? output.isEmpty() : output.startsWith(standardOutput),
                 qPrintable(output));
        QVERIFY2(standardError.isEmpty() ? error.isEmpty() : error.contains(standardError),
                 qPrintable(error));
        if (option == "--help")
            for (const char *listed : {"--version", "--help"})
                QVERIFY2(output.contains(listed), qPrintable(output));
        // Nothing was written: no settings, no folders.
        QVERIFY(!QFileInfo::exists(home.filePath("config")));
    }

    void mainWindowOpensAndTheProgramQuitsCleanly()
    {
        QTemporaryDir home;
        QProcess linkpace;
        startLinkpace(linkpace, home);
        if (QTest::currentTestFailed())
            return;

        QTRY_VERIFY_WITH_TIMEOUT(windowListed("Linkpace"), 30000);
        QCOMPARE(linkpace.state(), QProcess::Running);
        quitLinkpace(linkpace);
    }

    // The title names the joined network first and then the program, as the window manager and
    // the taskbar show it.
    void theTitleNamesTheNetworkThenTheProgram()
    {
        QTemporaryDir home;
        QProcess linkpace;
        QProcessEnvironment scene;
        scene.insert("LINKPACE_WIFI_SCENE", LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        startLinkpace(linkpace, home, scene);
        if (QTest::currentTestFailed())
            return;

        // The name is isolated from the text around it (U+2068 … U+2069).
        const QString title = QStringLiteral("\u2068Lindgren-Home\u2069 \u2014 Linkpace");
        QTRY_VERIFY2_WITH_TIMEOUT(windowListed(title), qPrintable(windowTree()), 30000);
        quitLinkpace(linkpace);
    }
};

QTEST_GUILESS_MAIN(tst_Smoke)
#include "tst_Smoke.moc"
