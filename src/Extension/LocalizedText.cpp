/*
 * Translates a key through qtTrId, passing its text as UTF-8.
 */
#include "LocalizedText.h"

namespace Linkpace::Localizable {

QString text(const std::optional<QString> &key)
{
    if (!key || key->isEmpty())
        return {};
    return qtTrId(key->toUtf8().constData());
}

} // namespace Linkpace::Localizable
