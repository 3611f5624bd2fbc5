// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDelegate.h"
#include "CommandLine.h"
#include "GraphicalSession.h"
#include "Widgets/ApplicationWindows.h"
#include "Widgets/FontWarmup.h"

#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Platform/AppIdentity.h"
#include "Platform/Console.h"
#include "Platform/SingleInstance.h"
#include "Platform/TerminationSignals.h"
#include "Resources/Resources.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>

#include <optional>

using namespace Linkpace;

namespace {
// The exit status when the running instance did not answer (named in the manual page).
constexpr int kExitAnotherInstanceSilent = 4;
} // namespace

int main(int argc, char *argv[])
{
    // Before QApplication, which needs a display.
    if (const auto exitCode = handleCommandLine(argc, argv))
        return *exitCode;

    // Without a display, a sentence and an exit status of the program's own in place of Qt's abort.
    std::optional<GraphicalSessionGuard> sessionGuard(std::in_place);
    QApplication application(argc, argv);
    sessionGuard.reset();
    warmUpFontsInBackground();
    QApplication::setOrganizationName(kOrganizationName);
    QApplication::setApplicationName(kApplicationName);
    // Set, not derived: only then do window titles and the taskbar name the program after the
    // window's own title ("Lindgren-Home — Linkpace").
    QApplication::setApplicationDisplayName(kApplicationDisplayName);
    QApplication::setDesktopFileName(kApplicationId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/linkpace.png")));
    // The tray item keeps running when its windows close.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(QDBusConnection::sessionBus());
    switch (instance.claim()) {
    case SingleInstance::Claim::Holds:
        break;
    case SingleInstance::Claim::Reopened:
        return 0; // the running Linkpace has been asked to show itself
    case SingleInstance::Claim::NotAnswered:
        Console::printError(QStringLiteral("Another instance of Linkpace is running but did not "
                                           "answer; it could not be asked to show itself."));
        return kExitAnotherInstanceSilent;
    }
    Resources::installTranslations(application);
    TerminationSignals::quitApplicationOnSignal();

    // The one reader of the link's traffic and values, shared by every view.
    LinkSampler sampler(NetworkInfo::sharedInstance(), &WifiClient::shared());
    AppDelegate delegate(AppDelegate::Services::standard(&sampler));
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, &AppDelegate::reopen);
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             delegate.applicationDidBecomeActive();
                     });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     &AppDelegate::applicationShouldTerminate);

    fitOnScreen(delegate.mainWindow());
    delegate.mainWindow()->show();
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return application.exec();
}
