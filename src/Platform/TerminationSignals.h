// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace::TerminationSignals {

// Ends the event loop normally on SIGTERM, SIGINT or SIGHUP (a session logging out, Ctrl+C), so
// settings are written and the process exits with status 0. Call once, after the application
// object exists.
void quitApplicationOnSignal();

} // namespace Linkpace::TerminationSignals
