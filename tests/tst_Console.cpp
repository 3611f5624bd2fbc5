// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Console.h"

#include <QProcess>
#include <QTest>

using namespace Linkpace;

class tst_Console : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void debugForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The output is wrapped in double quotes. A quote or backslash gets a leading backslash,
        // and newline, tab and return become \n, \t and \r.
        QTest::newRow("plain") << "Start Wifi Scan"
                               << "\"Start Wifi Scan\"";
        QTest::newRow("quote and backslash") << "a\"b\\c"
                                             << "\"a\\\"b\\\\c\"";
        QTest::newRow("newline tab return") << "a\nb\tc\r"
                                            << "\"a\\nb\\tc\\r\"";
        QTest::newRow("escape sequence") << "\x1b[31mred"
                                         << "\"\\u{1b}[31mred\"";
        QTest::newRow("unicode stays") << "café \U0001F600"
                                       << "\"café \U0001F600\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
    }

    void debugForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Console::debugDescription(text), expected);
    }

    // The printed lines themselves, read from a child process's standard output.
    void linesOnStandardOutput()
    {
        // The test runs its own binary as a child. With the variable set, this branch prints and
        // returns, so only the parent checks the output.
        if (qEnvironmentVariableIsSet("TST_CONSOLE_CHILD")) {
            Console::print("Ooops! Something went wrong: \x1b]0;pwned\x07 line\nforged\tok");
            Console::debugPrint("Start Wifi Scan");
            return;
        }
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TST_CONSOLE_CHILD", "1");
        child.setProcessEnvironment(environment);
        // Passing the function name as the argument makes the child run only this test.
        child.start(QCoreApplication::applicationFilePath(), {"linesOnStandardOutput"});
        QVERIFY(child.waitForFinished(30000));
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        // print turns the control characters and the newline into escapes, so the message stays on
        // one line, but it keeps the tab as is. debugPrint writes the quoted debug form.
        QVERIFY(
            lines.contains("Ooops! Something went wrong: \\u{1b}]0;pwned\\u{7} line\\nforged\tok"));
        QVERIFY(lines.contains("\"Start Wifi Scan\""));
    }
};

QTEST_GUILESS_MAIN(tst_Console)
#include "tst_Console.moc"
