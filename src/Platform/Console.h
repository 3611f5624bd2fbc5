// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace::Console {

// The program's only log: one line on standard output. Control characters other than tab are
// written escaped, so text from outside (an SSID) cannot drive the terminal.
void print(const QString &line);

// The same on standard error, for the lines that go there.
void printError(const QString &line);

// The line in its debug form: enclosed in double quotes, with quotes, backslashes and control
// characters escaped ("a\"b\n").
void debugPrint(const QString &line);
QString debugDescription(const QString &text);

} // namespace Linkpace::Console
