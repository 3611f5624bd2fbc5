/*
 * Starts the desktop application. It names the application for Qt's settings and desktop
 * integration and sets the window icon and translations. It hooks termination signals, then shows
 * an empty 720 by 480 main window and runs the event loop until it quits.
 */
#include "Platform/AppIdentity.h"
#include "Platform/TerminationSignals.h"
#include "Resources/Resources.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>

using namespace Linkpace;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kOrganizationName);
    QApplication::setApplicationName(kApplicationName);
    QApplication::setDesktopFileName(kApplicationId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/linkpace.png")));
    Resources::installTranslations(application);
    TerminationSignals::quitApplicationOnSignal();

    QMainWindow window;
    window.setObjectName(QStringLiteral("LinkpaceWindow"));
    window.setWindowTitle(qtTrId("Main.Title"));
    window.resize(720, 480);
    window.show();

    return application.exec();
}
