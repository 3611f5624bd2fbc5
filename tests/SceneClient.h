// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Wifi/SimulatedBackend.h"
#include "Wifi/WifiClient.h"

#include <QtGlobal>

#include <memory>

// A Wi-Fi client over a scene file; the test stops when the scene does not load.
inline std::unique_ptr<Linkpace::WifiClient> sceneClient(const QString &path)
{
    QString error;
    auto backend = Linkpace::SimulatedBackend::fromFile(path, &error);
    if (!backend)
        qFatal("scene %s: %s", qPrintable(path), qPrintable(error));
    return std::make_unique<Linkpace::WifiClient>(
        std::shared_ptr<Linkpace::WifiBackend>(std::move(backend)));
}
