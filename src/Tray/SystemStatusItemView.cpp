// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemStatusItemView.h"

#include "Basics/OutsideText.h"
#include "Platform/Dispatch.h"

#include <QLabel>
#include <QLayout>

namespace Linkpace {

QLabel *SystemStatusItemView::ssidLabel() const
{
    return findChild<QLabel *>(QStringLiteral("ssidLabel"));
}

QLabel *SystemStatusItemView::downloadLabel() const
{
    return findChild<QLabel *>(QStringLiteral("downloadLabel"));
}

QWidget *SystemStatusItemView::detailsStack() const
{
    return findChild<QWidget *>(QStringLiteral("detailsStack"));
}

QLabel *SystemStatusItemView::uploadLabel() const
{
    return findChild<QLabel *>(QStringLiteral("uploadLabel"));
}

void SystemStatusItemView::update(const QString &name, const QString &upload,
                                  const QString &download, std::function<void()> completion)
{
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
    const int name = ssidLabel()->isHidden() ? 0 : ssidLabel()->sizeHint().width();
    const int rates = detailsStack()->isHidden() ? 23 : 85;
    return {name + rates, 20};
}

QPixmap SystemStatusItemView::render(int width, qreal devicePixelRatio) const
{
    const QSize size(width > 0 ? width : preferredSize().width(), preferredSize().height());
    auto *self = const_cast<SystemStatusItemView *>(this);
    self->resize(size);
    self->layout()->activate();
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    self->QWidget::render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace Linkpace
