// SPDX-License-Identifier: GPL-3.0-or-later
#include "EchoPage.h"

#include <QStringDecoder>

namespace Linkpace::EchoPage {

std::optional<QString> publicAddress(const QByteArray &page)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(page);
    // Invalid UTF-8 gives no address rather than digits taken from a partial decoding.
    if (decoder.hasError())
        return std::nullopt;
    QString address;
    for (QChar c : text) {
        // Non-ASCII digits are skipped. A page with no digits or dots gives an empty string.
        if ((c.isDigit() && c.unicode() < 128) || c == u'.')
            address += c;
    }
    return address;
}

} // namespace Linkpace::EchoPage
