// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartValues.h"

#include "Basics/Color.h"
#include "Basics/OutsideText.h"

#include <QFontMetrics>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Linkpace {

double plottedSignal(qint64 rssi)
{
    return double(std::clamp<qint64>(rssi, -100, 0) + 100);
}

std::optional<qint64> truncatedSignal(double mean)
{
    // Both ends are exact doubles; the open upper end keeps the cast defined.
    constexpr double kLow = -9223372036854775808.0;
    if (!std::isfinite(mean) || mean < kLow || mean >= -kLow)
        return std::nullopt;
    return qint64(mean);
}

QColor displayColor(const WifiDetailResult &record, double alpha)
{
    QColor color = record.color();
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QColor plotColor(const QColor &own)
{
    static const QColor kPlot = Qt::black;
    constexpr double kLeast = 3.0;
    constexpr int kFaint = 128;
    const int laid = own.alpha() >= kFaint ? own.alpha() : 255;
    // On black a colour laid at alpha a shows as a times its channels: the shade is chosen for
    // what shows and painted 1/a as bright. A channel that cannot get brighter leaves the others
    // to make up for it in the next pass.
    const auto unshown = [laid](int channel) {
        return std::min((channel * 255 + laid - 1) / laid, 255);
    };
    QColor paint = own.toRgb();
    for (int pass = 0; pass < 4; ++pass) {
        paint.setAlpha(laid);
        const QColor shown = Color::over(paint, kPlot);
        if (Color::contrastRatio(shown, kPlot) >= kLeast)
            break;
        const QColor wanted = Color::readableOn(shown, kPlot, kLeast);
        paint = QColor(unshown(wanted.red()), unshown(wanted.green()), unshown(wanted.blue()));
    }
    paint.setAlphaF(own.alphaF());
    return paint;
}

QSet<const WifiDetailResult *> selectionOf(const WifiDetailResultList &selected)
{
    QSet<const WifiDetailResult *> records;
    records.reserve(selected.size());
    for (const auto &record : selected)
        if (record)
            records.insert(record.get());
    return records;
}

} // namespace Linkpace

namespace Linkpace {

QString shortestDecimal(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace Linkpace

namespace Linkpace {

QString elidedName(const QString &outside, const QFontMetrics &metrics, int width)
{
    return metrics.elidedText(displayText(outside), Qt::ElideRight, std::max(width, 0));
}

} // namespace Linkpace
