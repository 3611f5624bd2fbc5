// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a program with LD_PRELOAD (hostile-servers.sh does so for Linkpace), it tells how
// long the program's main thread stays away from its event loop's wait: a return from poll() or
// ppoll() on the main thread begins a busy stretch, the next call ends it. Nothing else of the
// program changes. With LINKPACE_STALLS set to a file, every stretch of at least 1 ms is appended
// to it as "<end> <length>\n", and "<file>.now" always holds "busy <since>\n" or
// "idle <since>\n" (milliseconds of CLOCK_MONOTONIC, fixed width). A stretch that never ends (a
// thread stuck in a call) is seen in the second file only.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int g_log = -1;
int g_now = -1;
// Touched by the main thread only.
double g_busySince = -1;

double monotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool watched()
{
    return g_log >= 0 && gettid() == getpid();
}

void tell(const char *what, double since)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s %016.3f\n", what, since);
    [[maybe_unused]] const ssize_t written = pwrite(g_now, line, size_t(length), 0);
}

void enterWait()
{
    if (!watched())
        return;
    const double now = monotonicMs();
    if (g_busySince >= 0 && now - g_busySince >= 1) {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%.3f %.3f\n", now, now - g_busySince);
        [[maybe_unused]] const ssize_t written = write(g_log, line, size_t(length));
    }
    tell("idle", now);
}

void leaveWait()
{
    if (!watched())
        return;
    g_busySince = monotonicMs();
    tell("busy", g_busySince);
}

template<typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void openFiles()
{
    const char *path = std::getenv("LINKPACE_STALLS");
    if (!path || !*path)
        return;
    g_log = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    g_now = open((std::string(path) + ".now").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (g_now < 0)
        g_log = -1;
}

} // namespace

extern "C" int poll(pollfd *fds, nfds_t count, int timeout)
{
    static const auto real = next<int (*)(pollfd *, nfds_t, int)>("poll");
    enterWait();
    const int result = real(fds, count, timeout);
    const int error = errno;
    leaveWait();
    errno = error;
    return result;
}

extern "C" int ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask)
{
    static const auto real =
        next<int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *)>("ppoll");
    enterWait();
    const int result = real(fds, count, timeout, mask);
    const int error = errno;
    leaveWait();
    errno = error;
    return result;
}
