// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractButton;

namespace Linkpace {

class LinkSampler;
class WifiClient;

// The explorer button's title: the networks around, from an active scan of the joined link's
// interface, listed after "ExploreWifi" (the caption alone until a scan lists them). The button
// shows the title elided to its width and its tooltip the first names. Main thread only; the scan
// runs on the thread pool.
class ExplorerButtonTitle final : public QObject
{
    Q_OBJECT

public:
    ExplorerButtonTitle(QAbstractButton *button, WifiClient *wifi, LinkSampler &sampler,
                        QObject *parent = nullptr);

    // The tooltip lists at most this many names and counts the others.
    static constexpr qsizetype kTipNames = 20;

    // The whole title; the button shows it elided to its width.
    QString title() const { return m_title; }

    // Asks for the title: a scan on the thread pool, one at a time; requests while one runs fold
    // into one more scan after it.
    void updateExplorerButtonTitle();

Q_SIGNALS:
    // A title is shown (or the scan found no interface); for waiting in tests and benchmarks.
    void explorerButtonTitleUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scanForExplorerTitle();
    void setExplorerTitle(const QString &title, const QStringList &names);
    void showElidedExplorerTitle();

    QAbstractButton *m_button;
    WifiClient *m_wifi;
    LinkSampler &m_sampler;
    bool m_scanRunning = false;
    bool m_scanAgain = false;
    QString m_title;
};

} // namespace Linkpace
