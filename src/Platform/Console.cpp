// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <QList>
#include <QMutex>

#include <cstdio>

namespace Linkpace::Console {

namespace {

void appendEscaped(QString &out, char32_t c)
{
    switch (c) {
    case U'\n':
        out += QStringLiteral("\\n");
        break;
    case U'\r':
        out += QStringLiteral("\\r");
        break;
    case U'\t':
        out += QStringLiteral("\\t");
        break;
    default:
        out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
    }
}

bool isControl(char32_t c)
{
    // Covers the C0 range below 0x20, DEL (0x7f) and the C1 range 0x80–0x9f; 0xa0 and above pass.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// The whole line is written and flushed under one mutex, so lines from several threads never
// interleave.
void writeLine(const QString &line, FILE *stream = stdout)
{
    static QMutex mutex;
    const QByteArray bytes = line.toUtf8() + '\n';
    QMutexLocker lock(&mutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString escapedLine(const QString &line)
{
    QString out;
    out.reserve(line.size());
    // Iterating over UCS-4 code points treats a surrogate pair as one character. Tab is kept as it
    // is here, so appendEscaped's tab case is only reached from debugDescription.
    for (char32_t c : line.toUcs4()) {
        if (isControl(c) && c != U'\t')
            appendEscaped(out, c);
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

void print(const QString &line)
{
    writeLine(escapedLine(line));
}

void printError(const QString &line)
{
    writeLine(escapedLine(line), stderr);
}

QString debugDescription(const QString &text)
{
    QString out(u'"');
    for (char32_t c : text.toUcs4()) {
        // Quotes and backslashes get a backslash before them; the text a"b followed by a newline
        // becomes "a\"b\n".
        if (c == U'"' || c == U'\\') {
            out += u'\\';
            out += QChar(c);
        } else if (isControl(c)) {
            appendEscaped(out, c);
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    out += u'"';
    return out;
}

void debugPrint(const QString &line)
{
    writeLine(debugDescription(line));
}

} // namespace Linkpace::Console
