// SPDX-License-Identifier: GPL-3.0-or-later
#include "LightCard.h"

#include <QStyle>
#include <QWidget>

namespace Linkpace {

void paintAsLightCard(QWidget *card)
{
    QPalette light = card->style()->standardPalette();
    light.setColor(QPalette::Window, Qt::white);
    card->setPalette(light);
    // Under a style sheet a part does not take its parent's palette: each is given it.
    for (QWidget *part : card->findChildren<QWidget *>())
        part->setPalette(light);
}

} // namespace Linkpace
