// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAddresses.h"

#include "Basics/OutsideText.h"
#include "Link/NetworkInfo.h"
#include "Platform/Dispatch.h"

#include <QLabel>
#include <QPointer>

namespace Linkpace {

// Both addresses come from one request; the map must hold both keys, or neither label changes.
void showLocalAddresses(NetworkInfo &networkInfo, QLabel *localIPValue, QLabel *gatewayIPValue)
{
    // Guarded pointers let the reply, which can arrive after a label is deleted, tell whether each
    // label still exists.
    QPointer<QLabel> localShown(localIPValue);
    QPointer<QLabel> gatewayShown(gatewayIPValue);
    networkInfo.getLocalIPAddress(
        [localShown, gatewayShown](const std::optional<QVariantMap> &addresses) {
            if (!addresses || !addresses->contains(NetworkInfo::kLocalIP)
                || !addresses->contains(NetworkInfo::kRouterIP))
                return;
            // The texts are taken out here and copied by value into the closure run on the main
            // queue.
            const QString local = addresses->value(NetworkInfo::kLocalIP).toString();
            const QString router = addresses->value(NetworkInfo::kRouterIP).toString();
            Dispatch::mainAsync(localShown, [localShown, gatewayShown, local, router] {
                localShown->setText(local);
                // The gateway label can be gone while the local one, the closure's context,
                // remains, so it is checked on its own.
                if (gatewayShown)
                    gatewayShown->setText(router);
            });
        });
}

void showPublicAddress(NetworkInfo &networkInfo, QLabel *publicIPValue)
{
    QPointer<QLabel> shown(publicIPValue);
    networkInfo.getPublicIPAddress([shown](const std::optional<QString> &address) {
        // A null reply or a null or empty displayAddress result leaves the label unchanged.
        const std::optional<QString> text = address ? displayAddress(*address) : std::nullopt;
        if (!text || text->isEmpty())
            return;
        Dispatch::mainAsync(shown, [shown, text = *text] { shown->setText(text); });
    });
}

} // namespace Linkpace
