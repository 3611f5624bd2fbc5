// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a settings file as another program (or a damaged disk) may leave it, read
// through every accessor, JSON records included, then written over.
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

namespace {

// A record of the kind kept in the settings.
struct Record
{
    QString identifier;
    double width = 0;

    QJsonObject toJson() const { return {{"identifier", identifier}, {"width", width}}; }
    static std::optional<Record> fromJson(const QJsonObject &object)
    {
        if (!object.value("identifier").isString())
            return std::nullopt;
        return Record {object.value("identifier").toString(), object.value("width").toDouble()};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Linkpace.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        UserDefaults defaults(path);
        const QStringList keys = QSettings(path, QSettings::IniFormat).allKeys();
        for (const QString &key : keys) {
            (void)defaults.boolForKey(key);
            (void)defaults.integerForKey(key);
            (void)defaults.doubleForKey(key);
            (void)defaults.stringForKey(key);
            (void)defaults.arrayForKey(key);
            (void)defaults.structData<Record>(key);
            (void)defaults.structArrayData<Record>(key);
        }
        const std::optional<Record> record =
            keys.isEmpty() ? std::nullopt : defaults.structData<Record>(keys.first());
        defaults.setStruct(record, QStringLiteral("written"));
        defaults.synchronize();
    }
    // A damaged file was kept aside: the next input starts alone.
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    return 0;
}
