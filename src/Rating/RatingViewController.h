// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingPrompt.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;

namespace Ui {
class RatingViewController;
}

namespace Linkpace {

// The rating prompt: a small white card that the main window lays over its content, white under
// a dark colour scheme too. Its like and feedback buttons answer through onClickAction and put
// the card away; its close button only puts it away, so the prompt may come again.
class RatingViewController final : public QWidget
{
    Q_OBJECT

public:
    explicit RatingViewController(QWidget *parent = nullptr);
    ~RatingViewController() override;

    QLabel *lblTitle() const;
    QAbstractButton *btnRating() const;
    QAbstractButton *btnFeedback() const;
    QAbstractButton *btnClose() const;

    // Called with the answer before the card is put away; replaced by each assignment.
    std::function<void(RatingResponse)> onClickAction;

    // The buttons' actions: like, feedback, close (named so as not to hide QWidget::close).
    void rating();
    void feedback();
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupUI();
    void answer(RatingResponse response);

    std::unique_ptr<Ui::RatingViewController> m_ui;
};

} // namespace Linkpace
