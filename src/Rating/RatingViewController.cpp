// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingViewController.h"
#include "ui_RatingViewController.h"

#include "Widgets/LightCard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace Linkpace {

namespace {
// The card's corner radius, in pixels.
constexpr qreal kCornerRadius = 4;
} // namespace

RatingViewController::RatingViewController(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RatingViewController>())
{
    // setupUi must run first: setupUI connects the form's buttons, which exist only after it.
    m_ui->setupUi(this);
    setupUI();
}

RatingViewController::~RatingViewController() = default;

QLabel *RatingViewController::lblTitle() const
{
    return m_ui->lblTitle;
}

QAbstractButton *RatingViewController::btnRating() const
{
    return m_ui->btnRating;
}

QAbstractButton *RatingViewController::btnFeedback() const
{
    return m_ui->btnFeedback;
}

QAbstractButton *RatingViewController::btnClose() const
{
    return m_ui->btnClose;
}

void RatingViewController::setupUI()
{
    paintAsLightCard(this);
    setAutoFillBackground(false); // the corners show what lies beneath

    // The like and feedback buttons answer the prompt. The close button goes to dismiss, which
    // sends no answer.
    connect(btnRating(), &QAbstractButton::clicked, this, &RatingViewController::rating);
    connect(btnFeedback(), &QAbstractButton::clicked, this, &RatingViewController::feedback);
    connect(btnClose(), &QAbstractButton::clicked, this, &RatingViewController::dismiss);
}

void RatingViewController::rating()
{
    answer(RatingResponse::like);
}

void RatingViewController::feedback()
{
    answer(RatingResponse::dislike);
}

void RatingViewController::dismiss()
{
    // Hiding alone leaves onClickAction uncalled, so no answer is recorded and the prompt may come
    // again.
    hide();
}

void RatingViewController::answer(RatingResponse response)
{
    // The card is hidden even when no callback is set.
    if (onClickAction)
        onClickAction(response);
    // The callback runs first, while the card is still visible, and the card is hidden afterwards.
    dismiss();
}

void RatingViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Only the rounded shape is filled with the window colour. Autofill is off, so the corners
    // outside it stay unpainted.
    card.addRoundedRect(rect(), kCornerRadius, kCornerRadius);
    painter.fillPath(card, palette().color(QPalette::Window));
}

} // namespace Linkpace
