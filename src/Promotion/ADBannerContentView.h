// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AdContent.h"

#include <QColor>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class ADBannerContentView;
}

namespace Linkpace {

class ADIconLoader;

// One card of the banner: an application's icon, name and tagline, and a rounded Get button.
// Assigning an entry fills the card on the next turn of the event loop; an icon from the network
// is asked for only once the card is on screen. Ad texts are shown as plain text.
class ADBannerContentView final : public QWidget
{
    Q_OBJECT

public:
    explicit ADBannerContentView(QWidget *parent = nullptr);
    ~ADBannerContentView() override;

    static inline const QColor kDefaultButtonColor = QColor(0, 121, 252);
    static inline const QColor kDefaultButtonTextColor = QColor(Qt::white);
    static constexpr int kButtonCornerRadius = 14;

    QLabel *imgViewIcon() const;
    QLabel *lblTitle() const;
    QLabel *lblSubTitle() const;
    QPushButton *btnGet() const;

    // Each assignment repaints the Get button on the next turn of the event loop.
    QColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor &color);
    QColor buttonTextColor() const { return m_buttonTextColor; }
    void setButtonTextColor(const QColor &color);

    const std::optional<AdContent> &data() const { return m_data; }
    // An entry refreshes the card (updateContent, queued); none changes nothing.
    void setData(const std::optional<AdContent> &data);
    // Where network icons come from; the shared loader unless set.
    void setIconLoader(ADIconLoader *loader) { m_iconLoader = loader; }

    void updateContent();
    // The Get button: the entry out through didClickGet.
    void clickGet();

Q_SIGNALS:
    void didClickGet(const AdContent &ad);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void repaintButton();
    void requestIcon();
    void showIcon(const QImage &icon);

    QColor m_buttonColor = kDefaultButtonColor;
    QColor m_buttonTextColor = kDefaultButtonTextColor;
    std::optional<AdContent> m_data;
    ADIconLoader *m_iconLoader = nullptr;
    std::optional<QUrl> m_iconUrl; // a network icon not asked for yet
    std::unique_ptr<Ui::ADBannerContentView> m_ui;
};

} // namespace Linkpace
