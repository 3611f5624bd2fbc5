// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class SystemStatusItemView;
}

namespace Linkpace {

// What the tray item shows: the network's name and, stacked beside it, the send and receive
// rates, laid out by its form; rendered into the tray icon's picture.
class SystemStatusItemView final : public QWidget
{
    Q_OBJECT

public:
    explicit SystemStatusItemView(QWidget *parent = nullptr);
    ~SystemStatusItemView() override;

    QLabel *ssidLabel() const;
    QLabel *downloadLabel() const;
    QWidget *detailsStack() const;
    QLabel *uploadLabel() const;

    // Sets the three texts on the main queue (the name in its safe display form), then runs
    // `completion` there.
    void update(const QString &name, const QString &upload, const QString &download,
                std::function<void()> completion);

    // The name's width (none while hidden) plus the rates' fixed allowance: 85 while shown, 23
    // while hidden; always 20 high.
    QSize preferredSize() const;

    // The view drawn `width` wide (its preferred width when 0) and 20 high, for the tray icon.
    QPixmap render(int width, qreal devicePixelRatio) const;

private:
    std::unique_ptr<Ui::SystemStatusItemView> m_ui;
};

} // namespace Linkpace
