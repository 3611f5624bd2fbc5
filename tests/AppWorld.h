// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "App/AppDelegate.h"
#include "History/HistoryStore.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Platform/Settings.h"
#include "Platform/UsageReporter.h"
#include "PrivateBus.h"
#include "SceneClient.h"
#include "ScriptedCounters.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "Wifi/WifiClient.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace AppTests {

using namespace Linkpace;

// A fresh world for one delegate: settings, autostart folder, usage file and data in a
// temporary folder, a private session bus, the demo radio and scripted traffic.
struct AppWorld
{
    QTemporaryDir dir;
    PrivateBus bus;
    UserDefaults defaults {dir.filePath("config/Linkpace.ini")};
    UsageReporter reporter {dir.filePath("data/usage.jsonl")};
    std::unique_ptr<WifiClient> wifi;
    ScriptedCounters *counters = new ScriptedCounters;
    NetworkInfo networkInfo;
    // A reading every second of the test's own clock, whenever the sampler reads.
    qint64 clockMs = 0;
    LinkSampler sampler;
    std::unique_ptr<SpeedTestByOokla> engine;
    HistoryStore history {dir.filePath("data/linkpace.sqlite")};

    explicit AppWorld(const QString &scene = LINKPACE_SOURCE_DIR "/scenes/demo-home.json",
                      const std::optional<QUrl> &publicAddressPage = std::nullopt)
        : wifi(sceneClient(scene))
        , networkInfo(std::unique_ptr<InterfaceCounters>(counters), publicAddressPage, wifi.get())
        , sampler(networkInfo, wifi.get(),
                  [this] { return std::exchange(clockMs, clockMs + 1000); })
    {
        counters->answers = {uplink(1000, 500), uplink(1000 + 1536, 500 + 3 * 1024 * 1024 / 2)};
        Settings::of(defaults).setUsageReporterAppSecret("test-secret");
        // The engine asks nothing of the network here.
        for (const char *key :
             {"speedtestConfigUrl", "speedtestServersUrl", "speedtestServersStaticUrl"})
            defaults.set(QStringLiteral("Endpoints/") + key, "");
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(dir.path());
        environment.settings = &defaults;
        engine = std::make_unique<SpeedTestByOokla>(environment);
    }

    LoginItem loginItem() const
    {
        return LoginItem("/opt/Linkpace Apps/linkpace", dir.filePath("config/autostart"));
    }

    AppDelegate::Services services()
    {
        return {{wifi.get(), &networkInfo, &sampler, &defaults, loginItem(), nullptr, engine.get()},
                bus.connect("app"),
                &reporter,
                nullptr,
                &history,
                {}};
    }
};

} // namespace AppTests
