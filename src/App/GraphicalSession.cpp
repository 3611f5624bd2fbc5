// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphicalSession.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace Linkpace {

namespace {

QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        previousHandler(type, context, message);
        return;
    }
    std::fputs("Linkpace needs a graphical session (X11 or Wayland), and none could be opened.\n",
               stderr);
    std::fflush(stderr);
    // Not exit(): the application is half made, and nothing of the program's own is to save yet.
    std::_Exit(kNoGraphicalSessionExitCode);
}

} // namespace

GraphicalSessionGuard::GraphicalSessionGuard()
{
    previousHandler = qInstallMessageHandler(handleMessage);
}

GraphicalSessionGuard::~GraphicalSessionGuard()
{
    qInstallMessageHandler(previousHandler);
}

} // namespace Linkpace
