// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ADBannerContentView.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QPropertyAnimation;

namespace Ui {
class ADBannerView;
}

namespace Linkpace {

class ADDataManager;
struct AdServerData;

// The cross-promotion banner: one card at a time in `contentContainer`, the next sliding in from
// below, driven by an ADDataManager; and a close button. Making it starts the rotation at once.
//
// A banner without a parent is never shown: Qt would show it as a window of its own. Its hidden
// state is then a flag only, which applies once it has a parent; taking it away from its place
// (close, ads switched off) is setParent(nullptr). Whoever keeps a parentless banner deletes it.
class ADBannerView final : public QWidget
{
    Q_OBJECT

public:
    // Fed by ADDataManager::shared().
    explicit ADBannerView(QWidget *parent = nullptr);
    ADBannerView(ADDataManager &manager, QWidget *parent);
    ~ADBannerView() override;

    // The store identifier of this program, left out of the rotation.
    static inline const QString kAppId = QStringLiteral("1480068668");
    static constexpr int kSlideMs = 250;

    QWidget *contentContainer() const;
    QAbstractButton *closeButton() const;

    std::optional<QString> appid() const { return m_appid; }
    // Also the manager's appid.
    void setAppid(const std::optional<QString> &appid);
    std::optional<QString> campid() const { return m_campid; }
    // Put into store links in place of "adKV".
    void setCampid(const std::optional<QString> &campid) { m_campid = campid; }
    QColor actionButtonColor() const { return m_actionButtonColor; }
    void setActionButtonColor(const QColor &color) { m_actionButtonColor = color; }
    QColor actionButtonTextColor() const { return m_actionButtonTextColor; }
    void setActionButtonTextColor(const QColor &color) { m_actionButtonTextColor = color; }
    bool autoChange() const { return m_autoChange; }
    // Switches the manager's rotation.
    void setAutoChange(bool autoChange);
    ADDataManager &adManager() const { return m_adManager; }
    ADBannerContentView *currentAD() const { return m_currentAD; }
    // The banner's own hidden state; on screen only with a parent.
    bool bannerHidden() const { return m_bannerHidden; }

    // Shows the entry on the next turn of the event loop.
    void showAD(const AdContent &ad);
    ADBannerContentView *makeContentView(const AdContent &ad);
    void clickClose();
    // The next entry, asked of the manager directly.
    void changeAD();

    // What the manager and the cards tell the banner, connected when it is set up.
    void didChangeAD(const AdContent &ad);
    void didLoadAdServerData(const AdServerData &data);
    void didClickGet(const AdContent &ad);

Q_SIGNALS:
    // The close button was pressed.
    void adBannerDidClose();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupBanner();
    void setBannerHidden(bool hidden);
    void removeFromSuperview();
    void present(ADBannerContentView *card);
    // Fills the container with the card, edge to edge.
    void pin(ADBannerContentView *card);
    // Ends a running slide at once: the old card goes, the new one is pinned.
    void finishSlide();

    ADDataManager &m_adManager;
    std::optional<QString> m_appid;
    std::optional<QString> m_campid;
    QColor m_actionButtonColor = ADBannerContentView::kDefaultButtonColor;
    QColor m_actionButtonTextColor = ADBannerContentView::kDefaultButtonTextColor;
    bool m_autoChange = true;
    bool m_bannerHidden = false;
    QPointer<ADBannerContentView> m_currentAD;
    QPointer<ADBannerContentView> m_leavingAD; // while a slide runs
    QPointer<QPropertyAnimation> m_slide;
    std::unique_ptr<Ui::ADBannerView> m_ui;
};

} // namespace Linkpace
