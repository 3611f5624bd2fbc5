#pragma once

#include <QString>

namespace Linkpace {

// The speed-test engine's observer. Speeds are bytes per second whatever the unit text says.
// Threads: didLoadServerList and didReceiveClientInfo come on the engine's list session thread,
// didLoadCachedClientInfo on the cache load's pool thread, the two update calls on the transfer
// session thread, all others on the main thread. Move to the main thread before touching a view,
// and never block: the update calls come for every chunk.
class SpeedTestByOoklaDelegate
{
public:
    virtual ~SpeedTestByOoklaDelegate() = default;

    virtual void speedTestDidLoadServerList() = 0;
    virtual void speedTestDidReceiveClientInfo(const QString &address, const QString &provider) = 0;
    virtual void speedTestDidLoadCachedClientInfo(const QString &address) = 0;
    virtual void speedTestDidStartPing() = 0;
    virtual void speedTestDidFinishPing(int latency, const QString &unit) = 0;
    virtual void speedTestDidFailPing() = 0;
    virtual void speedTestDidStartDownload() = 0;
    virtual void speedTestDidUpdateDownload(double speed, const QString &unit) = 0;
    virtual void speedTestDidFinishDownload(double speed, const QString &unit) = 0;
    virtual void speedTestDidFailDownload() = 0;
    virtual void speedTestDidStartUpload() = 0;
    virtual void speedTestDidUpdateUpload(double speed, const QString &unit) = 0;
    virtual void speedTestDidFinishUpload(double speed, const QString &unit) = 0;
    virtual void speedTestDidFailUpload() = 0;
};

} // namespace Linkpace
