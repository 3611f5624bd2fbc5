// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalizedText.h"

namespace Linkpace::Localizable {

QString text(const std::optional<QString> &key)
{
    // An absent key and an empty key both give empty text, without calling the translator.
    if (!key || key->isEmpty())
        return {};
    return qtTrId(key->toUtf8().constData());
}

QString recordSummary(qsizetype gathered, qsizetype shown, double percent)
{
    // %1, %2 and %3 receive the records gathered, the rows shown and the percentage with one
    // decimal, for example "12.5".
    return text(QStringLiteral("Charts.Detail.BottomDescription"))
        .arg(gathered)
        .arg(shown)
        .arg(percent, 0, 'f', 1);
}

} // namespace Linkpace::Localizable
