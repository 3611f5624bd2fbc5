// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusItemTexts.h"

#include "SystemStatusItemView.h"

#include "Basics/ByteCountFormatter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>

namespace Linkpace::StatusItemTexts {

namespace {

QString rates(const QString &upload, const QString &download)
{
    return QStringLiteral("↑ %1 ↓ %2").arg(upload, download);
}

QString joined(const SystemStatusItemView &view, const QString &shownRates)
{
    QStringList parts;
    if (!view.ssidLabel()->isHidden())
        parts << view.ssidLabel()->text(); // its safe display form already
    if (!view.detailsStack()->isHidden())
        parts << shownRates;
    return parts.join(u' ');
}

// The widest rate the formatter writes for the speeds a link of a laptop reaches: up to
// "1,023.9 MB/s". Faster rates read "x.xx GB/s", which is narrower below 10 GB/s; a guide sized for
// "1,023.99 GB/s" would keep the panel's item far wider than anything it ever shows.
QString widestRate()
{
    const ByteCountFormatter &formatter = byteCountFormatter();
    const QFontMetrics metrics(QGuiApplication::font());
    QString widest;
    qint64 unit = 1;
    for (int step = 0; step < 3; ++step, unit *= 1024) {
        // Just under the next unit: the longest number of this one ("1,023.9 MB").
        const QString text = formatter.string(unit * 1024 - unit / 100 - 1) + QStringLiteral("/s");
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    return widest;
}

} // namespace

QString label(const SystemStatusItemView &view)
{
    return joined(view, rates(view.uploadLabel()->text(), view.downloadLabel()->text()));
}

QString guide(const SystemStatusItemView &view)
{
    static const QString widest = widestRate();
    return joined(view, rates(widest, widest));
}

QString toolTipBody(const SystemStatusItemView &view)
{
    QStringList lines;
    if (!view.ssidLabel()->isHidden())
        lines << view.ssidLabel()->text().toHtmlEscaped();
    if (!view.detailsStack()->isHidden())
        lines << QStringLiteral("↑ ") + view.uploadLabel()->text().toHtmlEscaped()
              << QStringLiteral("↓ ") + view.downloadLabel()->text().toHtmlEscaped();
    // Pango (GTK panels) knows no <br/>: a body with one shows nothing there.
    return lines.join(u'\n');
}

} // namespace Linkpace::StatusItemTexts
