// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAddresses.h"

#include "Platform/Dispatch.h"
#include "Link/NetworkInfo.h"

#include <QLabel>
#include <QPointer>

namespace Linkpace {

namespace {

void setLabel(QWidget *view, const char *name, const QString &text)
{
    if (auto *label = view->findChild<QLabel *>(QLatin1String(name)))
        label->setText(text);
}

} // namespace

void showLocalAddresses(NetworkInfo &networkInfo, QWidget *view)
{
    QPointer<QWidget> shown(view);
    networkInfo.getLocalIPAddress([shown](const std::optional<QVariantMap> &addresses) {
        if (!addresses || !addresses->contains(NetworkInfo::kLocalIP)
            || !addresses->contains(NetworkInfo::kRouterIP))
            return;
        const QString local = addresses->value(NetworkInfo::kLocalIP).toString();
        const QString router = addresses->value(NetworkInfo::kRouterIP).toString();
        Dispatch::mainAsync(shown, [shown, local, router] {
            setLabel(shown, "localIPValue", local);
            setLabel(shown, "gatewayIPValue", router);
        });
    });
}

void showPublicAddress(NetworkInfo &networkInfo, QWidget *view)
{
    QPointer<QWidget> shown(view);
    networkInfo.getPublicIPAddress([shown](const std::optional<QString> &address) {
        if (!address || address->isEmpty())
            return;
        Dispatch::mainAsync(shown, [shown, text = *address] { setLabel(shown, "publicIPValue", text); });
    });
}

} // namespace Linkpace
