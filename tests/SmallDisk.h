// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs that only this test sees, to fill up: writes on it meet a full disk. It lives in
// a mount namespace of the calling thread's own, so nothing outside the test ever sees it and it
// goes with the process. Mounting needs root (CAP_SYS_ADMIN); `error()` says why it failed.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", qPrintable(m_folder.path()), "tmpfs", MS_NOSUID | MS_NODEV,
                       qPrintable(QStringLiteral("size=%1").arg(bytes)))
                != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(qPrintable(m_folder.path()), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // As root it fails where / is no mount point, as in a chroot: root is then no help.
    QString error() const
    {
        return QStringLiteral("no small tmpfs can be mounted here (%1)%2")
            .arg(m_error, ::geteuid() == 0 ? QString() : QStringLiteral(": needs root"));
    }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Fills what is left of the disk with one file; false when it never became full.
    bool fill()
    {
        const int fd = ::open(qPrintable(filePath(QStringLiteral(".filler"))),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        const QByteArray block(4096, 'f');
        ssize_t written = 0;
        do {
            written = ::write(fd, block.constData(), size_t(block.size()));
        } while (written > 0);
        const bool full = written < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void unfill() { ::unlink(qPrintable(filePath(QStringLiteral(".filler")))); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error;
};
