// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingViewController.h"

#include "Basics/LocalizedText.h"
#include "Platform/Console.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace Linkpace {

namespace {
constexpr qreal kCornerRadius = 4;
const char *const kOutlets[] = {"lblTitle", "btnRating", "btnFeedback", "btnClose"};
} // namespace

RatingViewController *RatingViewController::create(QWidget *parent)
{
    RatingViewController *controller = createFromNib(parent);
    if (!controller) {
        Console::print(QStringLiteral("The layout RatingViewController does not load."));
        return nullptr;
    }
    for (const char *outlet : kOutlets) {
        if (!controller->findChild<QWidget *>(QLatin1String(outlet))) {
            Console::print(QStringLiteral("The layout RatingViewController lacks \"%1\".")
                               .arg(QLatin1String(outlet)));
            delete controller;
            return nullptr;
        }
    }
    controller->setupUI();
    return controller;
}

QLabel *RatingViewController::lblTitle() const
{
    return findChild<QLabel *>(QStringLiteral("lblTitle"));
}

QAbstractButton *RatingViewController::btnRating() const
{
    return findChild<QAbstractButton *>(QStringLiteral("btnRating"));
}

QAbstractButton *RatingViewController::btnFeedback() const
{
    return findChild<QAbstractButton *>(QStringLiteral("btnFeedback"));
}

QAbstractButton *RatingViewController::btnClose() const
{
    return findChild<QAbstractButton *>(QStringLiteral("btnClose"));
}

void RatingViewController::setupUI()
{
    // Dark text on the white card, whatever the desktop's colour scheme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(false); // the corners show what lies beneath

    lblTitle()->setText(Localizable::text(QStringLiteral("Rating.Title")));
    btnFeedback()->setText(Localizable::text(QStringLiteral("Preference.Feedback")));
    btnRating()->setText(Localizable::text(QStringLiteral("Rating.Like")));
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
    hide();
}

void RatingViewController::answer(RatingResponse response)
{
    if (onClickAction)
        onClickAction(response);
    dismiss();
}

void RatingViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(rect(), kCornerRadius, kCornerRadius);
    painter.fillPath(card, palette().color(QPalette::Window));
}

} // namespace Linkpace
