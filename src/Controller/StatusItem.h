#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

namespace Linkpace {

class SystemStatusItemView;

// The tray item: a picture of its view at a fixed length, with the full texts in its tooltip.
// One item lives as long as something is to be shown; a new name only changes its picture.
// Where the desktop has no tray the item keeps its state all the same (and says so once).
class StatusItem final : public QObject
{
    Q_OBJECT

public:
    StatusItem(SystemStatusItemView *view, int length, QObject *parent = nullptr);
    ~StatusItem() override;

    SystemStatusItemView *view() const { return m_view; }
    // The item shows another view at another length, in place: it keeps its place in the panel.
    void setView(SystemStatusItemView *view, int length);
    int length() const { return m_length; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    QString toolTip() const { return m_tray.toolTip(); }

    // Draws the view's current texts into the picture and the tooltip.
    void redraw();
    // Where a popover opens: under the tray icon, or at the top right of the screen when the
    // desktop does not say where the icon is.
    QPoint popoverAnchor(const QSize &popoverSize) const;

Q_SIGNALS:
    void activated();

private:
    QPointer<SystemStatusItemView> m_view;
    int m_length;
    bool m_visible = false;
    QSystemTrayIcon m_tray;
};

} // namespace Linkpace
