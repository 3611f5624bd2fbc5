// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Link/LinkSample.h"
#include "StatusItemIcon.h"
#include "StatusNotifierItem.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class QSystemTrayIcon;

namespace Linkpace {

class SystemStatusItemView;

// The tray item: its view's texts as the label of a StatusNotifierItem (panels that show labels
// show them beside the icon), an icon that stands alone where no label is shown, and the full
// texts in its tooltip. Without a StatusNotifierWatcher on the bus the same icon and tooltip go
// to an XEmbed tray icon; without any tray the item keeps its state all the same (and says so
// once). One item lives as long as something is to be shown; a new name only changes its texts.
class StatusItem final : public QObject
{
    Q_OBJECT

public:
    StatusItem(SystemStatusItemView *view, int length, QDBusConnection bus,
               QObject *parent = nullptr);
    ~StatusItem() override;

    SystemStatusItemView *view() const { return m_view; }
    // The item shows another view at another length, in place: it keeps its place in the panel.
    void setView(SystemStatusItemView *view, int length);
    int length() const { return m_length; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The link's signal and rates for the icon; drawn at the next redraw.
    void setSample(const LinkSample &sample);
    // The item's menu, built anew each time it is shown: a panel's own on a right click (over
    // the bus), or the XEmbed icon's.
    void setMenu(StatusNotifierMenu::Factory factory);
    // Takes the view's current texts into the label and the tooltip, and the latest sample into
    // the icon; only what changed goes out.
    void redraw();

    QString label() const { return m_notifier.label(); }
    QString labelGuide() const { return m_notifier.labelGuide(); }
    QString toolTip() const { return m_notifier.toolTip().body; }
    const StatusNotifierItem &notifierItem() const { return m_notifier; }
    // Whether a panel takes the item: a StatusNotifierWatcher, or else an XEmbed tray.
    bool hasHost() const;
    // The XEmbed tray icon, while no StatusNotifierWatcher takes the item.
    QSystemTrayIcon *trayIcon() const { return m_tray.get(); }

    // Where a popover of `popoverSize` opens: beside the last click, wholly on the screen that
    // holds it (at the top right of the main screen before any click).
    QPoint popoverAnchor(const QSize &popoverSize) const;

    // The icon's sizes in pixels, for a screen of `devicePixelRatio`.
    static QList<int> iconSizes(qreal devicePixelRatio);

Q_SIGNALS:
    void activated();

private:
    void followHost();
    void clicked(const QRect &where);

    QPointer<SystemStatusItemView> m_view;
    int m_length;
    bool m_visible = false;
    // Measured when the item is laid out, as its length is.
    QString m_guide;
    LinkSample m_sample;
    std::optional<StatusItemIcon> m_drawn;
    QList<QImage> m_images;
    // Where the item was last clicked: a point, or the XEmbed icon.
    QRect m_clicked;
    StatusNotifierMenu::Factory m_menu;
    StatusNotifierItem m_notifier;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

} // namespace Linkpace
