// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplorerButtonTitle.h"

#include "LiteralTitles.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Link/LinkSampler.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"
#include "Wifi/WifiClient.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace Linkpace {

namespace {

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

// Four blanks, the caption, then the list of names.
QString explorerTitle(const QString &list)
{
    return QStringLiteral("    ") + text("ExploreWifi") + list;
}

struct ScanOutcome
{
    std::optional<QList<WifiNetwork>> networks;
    QString error;
};

} // namespace

ExplorerButtonTitle::ExplorerButtonTitle(QAbstractButton *button, WifiClient *wifi,
                                         LinkSampler &sampler, QObject *parent)
    : QObject(parent), m_button(button), m_wifi(wifi), m_sampler(sampler)
{
    m_button->installEventFilter(this);
    // Captioned before any scan: without a Wi-Fi interface none comes, and a bare button would
    // not say what it opens.
    setExplorerTitle(explorerTitle(QString(u' ')), {});
}

void ExplorerButtonTitle::updateExplorerButtonTitle()
{
    if (m_scanRunning) {
        m_scanAgain = true;
        return;
    }
    m_scanRunning = true;
    scanForExplorerTitle();
}

void ExplorerButtonTitle::scanForExplorerTitle()
{
    // The interface of the latest reading; an active scan takes seconds, so it runs on the pool
    // and holds the radio layer it scans.
    const auto name = m_sampler.latest().interfaceName;
    WifiClient *wifi = m_wifi;
    std::shared_ptr<WifiInterface> interface = name && wifi ? wifi->interfaceNamed(*name) : nullptr;
    QPointer<ExplorerButtonTitle> self(this);
    Dispatch::globalAsync(Dispatch::Priority::Utility, [self, interface] {
        ScanOutcome outcome;
        if (interface)
            outcome.networks = interface->scanForNetworksWithName(QString(), &outcome.error);
        // The guard is read on the main thread only: from here the title may be going.
        Dispatch::mainAsync([self, interface, outcome] {
            if (!self)
                return;
            if (interface) {
                QString list(u' ');
                QStringList names;
                if (outcome.networks) {
                    names.reserve(outcome.networks->size());
                    for (const WifiNetwork &network : *outcome.networks) {
                        names.append(network.ssid ? displayText(*network.ssid) : QString());
                        list += names.back() + QStringLiteral(", ");
                    }
                } else {
                    Console::print(QStringLiteral("Ooops!  Something went wrong with wifi scan: ")
                                   + outcome.error);
                }
                self->setExplorerTitle(explorerTitle(list), names);
            }
            self->m_scanRunning = false;
            Q_EMIT self->explorerButtonTitleUpdated();
            if (std::exchange(self->m_scanAgain, false))
                self->updateExplorerButtonTitle();
        });
    });
}

void ExplorerButtonTitle::setExplorerTitle(const QString &title, const QStringList &names)
{
    m_title = title;
    // The tooltip lists the first names, one a line, and counts the rest: thousands of names
    // made it taller than the screen and slow to lay out. It reads markup: the names go in
    // escaped.
    QString tip = QStringLiteral("<p>") + text("ExploreWifi").toHtmlEscaped();
    const qsizetype listed = std::min(names.size(), kTipNames);
    for (qsizetype i = 0; i < listed; ++i)
        tip += QStringLiteral("<br>") + names[i].toHtmlEscaped();
    if (names.size() > listed)
        tip += QStringLiteral("<br>")
            + text("Main.ExploreWifi.More").arg(QLocale().toString(names.size() - listed));
    m_button->setToolTip(tip + QStringLiteral("</p>"));
    showElidedExplorerTitle();
}

void ExplorerButtonTitle::showElidedExplorerTitle()
{
    // Thousands of names would widen the window past the screen: the button shows what fits and
    // its tooltip the rest.
    QAbstractButton *explorer = m_button;
    QStyleOptionButton option;
    option.initFrom(explorer);
    const QRect contents =
        explorer->style()->subElementRect(QStyle::SE_PushButtonContents, &option, explorer);
    const int margin =
        2 * explorer->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, explorer);
    const int width = std::max(0, contents.width() - margin);
    // Laying out thousands of names to cut all but a few takes long: only a head that surely
    // overfills the button is measured.
    const int fits = width / std::max(1, explorer->fontMetrics().averageCharWidth()) * 8 + 16;
    const QString shown =
        explorer->fontMetrics().elidedText(m_title.left(fits), Qt::ElideRight, width);
    explorer->setText(literalButtonTitle(shown));
}

bool ExplorerButtonTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::Resize)
        showElidedExplorerTitle();
    return QObject::eventFilter(watched, event);
}

} // namespace Linkpace
