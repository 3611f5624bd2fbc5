// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "Platform/AppIdentity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace Linkpace {

namespace {

// The options QGuiApplication and QApplication take out of the arguments themselves; accepted here
// so that they reach it, and left out of the help.
void addQtOptions(QCommandLineParser &parser)
{
    // Options that take a value; registering them lets a call such as "-platform offscreen" parse
    // as an option with its value instead of failing as unknown.
    const char *const withValue[] = {"platform",        "platformpluginpath",
                                     "platformtheme",   "plugin",
                                     "qwindowgeometry", "qwindowicon",
                                     "qwindowtitle",    "display",
                                     "geometry",        "style",
                                     "stylesheet",      "session",
                                     "qmljsdebugger"};
    // Options without a value, registered the same way.
    const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void print(std::FILE *stream, const QString &text)
{
    // Converted to the local 8-bit encoding, then flushed so the text is out before the caller
    // returns its exit code.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    // Set before parsing: the version option and the version line read them from here.
    QCoreApplication::setApplicationName(kApplicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(LINKPACE_VERSION));

    QCommandLineParser parser;
    // Qt's own options are single-dash words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Wi-Fi link details, live traffic, speed test and Wi-Fi scanner in the tray."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    addQtOptions(parser);

    // The program's name stays first, as the parser skips the first argument.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // parse() rather than process(): it returns false on an unknown option instead of exiting, so
    // the text and status stay this function's choice.
    const bool parsed = parser.parse(arguments);
    // addHelpOption() also registers --help-all, which is checked by name.
    const bool helpAsked =
        parsed && (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")));
    // The usual start: nothing printed, and no QCoreApplication made, so main() can still make its
    // QApplication.
    if (parsed && !helpAsked && !parser.isSet(version))
        return std::nullopt;

    // Only to stop: the help names the program as it was called, which it reads from here.
    QCoreApplication application(argc, argv);
    if (!parsed) {
        // Status 2 for bad arguments, with the error followed by the full usage.
        print(stderr, parser.errorText() + u'\n' + parser.helpText());
        return 2;
    }
    if (helpAsked) {
        print(stdout, parser.helpText());
        return 0;
    }
    // Only the version option reaches here: the name and version on one line.
    print(stdout, kApplicationName + u' ' + QCoreApplication::applicationVersion() + u'\n');
    return 0;
}

} // namespace Linkpace
