// SPDX-License-Identifier: GPL-3.0-or-later
#include "ADBannerView.h"
#include "ui_ADBannerView.h"

#include "ADDataManager.h"

#include "Basics/WebPage.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QEvent>
#include <QPropertyAnimation>

namespace Linkpace {

// With no manager given, the banner is fed by the process-wide one. Several such banners share one
// timer and one list.
ADBannerView::ADBannerView(QWidget *parent) : ADBannerView(ADDataManager::shared(), parent) { }

ADBannerView::ADBannerView(ADDataManager &manager, QWidget *parent)
    : QWidget(parent), m_adManager(manager), m_ui(std::make_unique<Ui::ADBannerView>())
{
    m_ui->setupUi(this);
    connect(closeButton(), &QAbstractButton::clicked, this, &ADBannerView::clickClose);
    // setupUi must run first, because closeButton() and contentContainer() read the generated
    // widgets.
    setupBanner();
}

ADBannerView::~ADBannerView() = default;

QWidget *ADBannerView::contentContainer() const
{
    return m_ui->contentContainer;
}

QAbstractButton *ADBannerView::closeButton() const
{
    return m_ui->closeButton;
}

void ADBannerView::setupBanner()
{
    // The signals are connected before rotation is switched on. setAutoChange(true) can emit
    // didChangeAD synchronously with the first entry, and that entry would be lost if the
    // connection came later.
    connect(&m_adManager, &ADDataManager::didChangeAD, this, &ADBannerView::didChangeAD);
    connect(&m_adManager, &ADDataManager::didLoadAdServerData, this,
            &ADBannerView::didLoadAdServerData);
    m_adManager.setAppid(kAppId);
    m_adManager.setAutoChange(true);
    // The banner is hidden last. showAD is queued, so the first entry it brings arrives after this
    // call and unhides the banner again.
    setBannerHidden(true);
}

void ADBannerView::setAppid(const std::optional<QString> &appid)
{
    m_appid = appid;
    m_adManager.setAppid(appid);
}

void ADBannerView::setAutoChange(bool autoChange)
{
    m_autoChange = autoChange;
    m_adManager.setAutoChange(autoChange);
}

void ADBannerView::setBannerHidden(bool hidden)
{
    m_bannerHidden = hidden;
    if (parentWidget())
        setVisible(!hidden);
}

// Qt leaves a widget hidden after setParent, so each ParentChange that gives a parent reapplies
// the banner's own hidden flag. A change to no parent is only passed on to QWidget.
void ADBannerView::changeEvent(QEvent *event)
{
    // A new parent hides the banner; its own state holds there.
    if (event->type() == QEvent::ParentChange && parentWidget())
        setVisible(!m_bannerHidden);
    QWidget::changeEvent(event);
}

void ADBannerView::removeFromSuperview()
{
    if (parentWidget())
        setParent(nullptr); // hidden, and no window: nothing shows it again
}

void ADBannerView::didChangeAD(const AdContent &ad)
{
    showAD(ad);
}

void ADBannerView::showAD(const AdContent &ad)
{
    // The entry is copied into the queued call, so the caller's reference need not outlive it.
    Dispatch::mainAsync(this, [this, ad] {
        if (m_bannerHidden)
            setBannerHidden(false);
        present(makeContentView(ad));
    });
}

ADBannerContentView *ADBannerView::makeContentView(const AdContent &ad)
{
    // The card is made without a parent. present gives it one, either through the layout in pin or
    // by setParent for a slide.
    auto *card = new ADBannerContentView();
    connect(card, &ADBannerContentView::didClickGet, this, &ADBannerView::didClickGet);
    card->setData(ad);
    // Each colour setter queues its own repaint and setData queues the content, so the card is
    // filled on the next turn of the event loop with these colours.
    card->setButtonTextColor(m_actionButtonTextColor);
    card->setButtonColor(m_actionButtonColor);
    return card;
}

void ADBannerView::present(ADBannerContentView *card)
{
    QWidget *container = contentContainer();
    // Any running slide is ended first, so at most one animation and one leaving card exist. An
    // entry arriving mid-slide deletes the card that was leaving and pins the one sliding in,
    // which then becomes the old card here.
    finishSlide();
    ADBannerContentView *old = std::exchange(m_currentAD, card);
    // Out of sight there is nothing to slide.
    if (!old || !container->isVisible()) {
        // Deleting a null first card does nothing; the new card goes straight into the layout
        // cell.
        delete old;
        pin(card);
        return;
    }
    // The new card moves in from below over the old one, outside the container's layout until
    // it is in place.
    m_leavingAD = old;
    card->setParent(container);
    // The card starts one container height below, just out of view. In a 320×80 container its
    // rectangle is (0, 80, 320, 80), and the animation moves its top-left from (0, 80) to (0, 0)
    // over kSlideMs, slowing at the end.
    card->setGeometry(container->rect().translated(0, container->height()));
    card->show();
    // raise puts the new card above the old one, which stays in the layout cell underneath until
    // finishSlide deletes it.
    card->raise();
    m_slide = new QPropertyAnimation(card, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(QPoint(0, container->height()));
    m_slide->setEndValue(QPoint(0, 0));
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QAbstractAnimation::finished, this, &ADBannerView::finishSlide);
    m_slide->start();
}

void ADBannerView::finishSlide()
{
    if (!m_slide)
        return;
    // m_slide is cleared and the animation disconnected before stop(), so nothing can call
    // finishSlide again for the same slide.
    QPropertyAnimation *slide = m_slide;
    m_slide = nullptr;
    slide->disconnect(this);
    slide->stop();
    // deleteLater is used rather than delete, because finishSlide may be running inside this
    // animation's finished signal.
    slide->deleteLater();
    // m_leavingAD is a QPointer, so a card already destroyed reads as null and delete does
    // nothing.
    delete m_leavingAD;
    if (m_currentAD)
        pin(m_currentAD);
}

// The layout takes the card in as a child of the container. The explicit setVisible is still
// needed, since a child added to an already visible widget is not shown on its own.
void ADBannerView::pin(ADBannerContentView *card)
{
    // Cards share the one cell, as they would share the container's edges.
    m_ui->contentLayout->addWidget(card, 0, 0);
    card->setVisible(true);
}

void ADBannerView::didLoadAdServerData(const AdServerData &data)
{
    // Only an explicit false removes the banner. With the field absent, the optional compares
    // unequal to false and the banner stays. Only the resulting flag is copied into the queued
    // call.
    Dispatch::mainAsync(this, [this, off = data.wifi_banner_ad_on_off == false] {
        if (off)
            removeFromSuperview();
    });
}

void ADBannerView::didClickGet(const AdContent &ad)
{
    Console::print(QStringLiteral("Get ") + ad.url);
    QString link = ad.url;
    // A campaign id replaces every "adKV" in the link; without one the link is used as written.
    if (m_campid)
        link.replace(QLatin1String("adKV"), *m_campid);
    const QUrl url(link, QUrl::StrictMode);
    // A link that fails strict parsing or isWebPageUrl is only logged, never opened.
    if (!isWebPageUrl(url)) {
        Console::debugPrint(QStringLiteral("Invalid URL: ") + link);
        return;
    }
    QDesktopServices::openUrl(url);
}

void ADBannerView::clickClose()
{
    // The signal goes out first. Stopping the manager's timer ends rotation for every banner fed
    // by that manager. The timer stays held, so a later setAutoChange(true) restarts it without
    // showing an entry at once.
    Q_EMIT adBannerDidClose();
    m_adManager.invalidateTimer();
    removeFromSuperview();
}

void ADBannerView::changeAD()
{
    // The QPointer makes the completion skip showAD once the banner is gone. An empty list gives
    // no entry, and then nothing is shown.
    QPointer<ADBannerView> self(this);
    m_adManager.loadNextAD(
        [self](const std::optional<AdContent> &ad, const std::optional<QString> &) {
            if (self && ad)
                self->showAD(*ad);
        });
}

} // namespace Linkpace
