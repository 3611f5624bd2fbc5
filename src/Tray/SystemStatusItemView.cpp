// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemStatusItemView.h"
#include "ui_SystemStatusItemView.h"

#include "Basics/OutsideText.h"
#include "Platform/Dispatch.h"

#include <QLabel>
#include <QLayout>

namespace Linkpace {

// The form is owned through m_ui, so its widgets live exactly as long as the view; the label
// accessors below return pointers into it.
SystemStatusItemView::SystemStatusItemView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SystemStatusItemView>())
{
    // Must run before any accessor is used: it creates the labels and the details stack that they
    // return.
    m_ui->setupUi(this);
}

SystemStatusItemView::~SystemStatusItemView() = default;

QLabel *SystemStatusItemView::ssidLabel() const
{
    return m_ui->ssidLabel;
}

QLabel *SystemStatusItemView::downloadLabel() const
{
    return m_ui->downloadLabel;
}

QWidget *SystemStatusItemView::detailsStack() const
{
    return m_ui->detailsStack;
}

QLabel *SystemStatusItemView::uploadLabel() const
{
    return m_ui->uploadLabel;
}

void SystemStatusItemView::update(const QString &name, const QString &upload,
                                  const QString &download, std::function<void()> completion)
{
    // The texts are captured by value, so callers may pass temporaries; the completion runs only
    // after all three labels hold their new texts.
    Dispatch::mainAsync(this, [this, name, upload, download, completion = std::move(completion)] {
        ssidLabel()->setText(displayText(name)); // a network's name is outside text
        uploadLabel()->setText(upload);
        downloadLabel()->setText(download);
        if (completion)
            completion();
    });
}

QSize SystemStatusItemView::preferredSize() const
{
    // For example, a shown name 60 wide with the rates shown gives 60 + 85 = 145 by 20; with the
    // rates hidden it gives 60 + 23 = 83.
    const int name = ssidLabel()->isHidden() ? 0 : ssidLabel()->sizeHint().width();
    const int rates = detailsStack()->isHidden() ? 23 : 85;
    return {name + rates, 20};
}

QPixmap SystemStatusItemView::render(int width, qreal devicePixelRatio) const
{
    // A width of zero or below falls back to the preferred width; the height always comes from
    // preferredSize().
    const QSize size(width > 0 ? width : preferredSize().width(), preferredSize().height());
    auto *self = const_cast<SystemStatusItemView *>(this);
    self->resize(size);
    // Lays the children out for the new size at once, so the labels are drawn where that size puts
    // them rather than at their old places.
    self->layout()->activate();
    // Sized in device pixels: 145 by 20 at a ratio of 2 gives 290 by 40, which QPainter still
    // addresses in logical units.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    // Only DrawChildren is passed, so the widget's own background is not painted and the
    // transparent fill shows through.
    self->QWidget::render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace Linkpace
