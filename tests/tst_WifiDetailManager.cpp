// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"

#include "Platform/Settings.h"
#include "Platform/UserDefaults.h"
#include "Scanner/Records/WifiDetailManager.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

using T = WifiDetailType;

// Where the column settings are stored, and kept aside when they do not read.
const QString kKey = QStringLiteral("wifidetails");
// The damaged-list test expects a load to move the unreadable value here unchanged, while the main
// key gets the defaults.
const QString kDamagedKey = QStringLiteral("wifidetails.damaged");

// Derives the description from the type with descriptionTypeOf, the same way loaded items are
// built, so whole items can be compared with QCOMPARE.
WifiDetailItem item(T type, bool selected)
{
    return {type, descriptionTypeOf(type), selected};
}

// Compact JSON text, so that the damaged rows store one element as raw bytes rather than as a
// structured item.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A fresh settings file per test, and what its column settings announced.
struct World
{
    // Must be declared before defaults, because members are built in declaration order and
    // defaults takes its file path from dir; the spy comes after defaults for the same reason.
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath("Linkpace.ini")};
    // Counts wifiDetailsChanged on the Settings tied to this file. Tests clear it after setup
    // writes, so only the call under test is counted.
    QSignalSpy changed {&Settings::of(defaults), &Settings::wifiDetailsChanged};

    // Reads the column list back through the same struct-array form that setStructArray writes.
    QList<WifiDetailItem> stored() const { return defaults.structArrayData<WifiDetailItem>(kKey); }
};

} // namespace

class tst_WifiDetailManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When nothing is stored, a load yields the 17 default columns, all selected, and writes them
    // back. Loading again returns the stored list exactly.
    void firstAndSecondLoad()
    {
        World world;
        const QList<WifiDetailItem> first = WifiDetailManager::loadItems(world.defaults);
        QList<T> order;
        for (const WifiDetailItem &each : first) {
            QVERIFY(each.selected);
            // The detail and description enumerations are different types, so their raw values are
            // compared.
            QCOMPARE(rawValue(each.descriptionType), rawValue(each.detailType));
            order.append(each.detailType);
        }
        QCOMPARE(
            order,
            (QList<T> {T::ssid, T::annotations, T::bssid, T::vendor, T::channel, T::channelWidth,
                       T::signal, T::signalMax, T::signalMin, T::signalAvg, T::noiseLevel, T::snr,
                       T::band, T::mode, T::maxRate, T::security, T::countryCode}));
        // The first load has already written the defaults into the file.
        QCOMPARE(world.stored(), first);

        // A stored list is used as it is: its length, its order, its repeats.
        const QList<WifiDetailItem> three {item(T::mode, false), item(T::ssid, true),
                                           item(T::mode, true)};
        world.defaults.setStructArray(three, kKey);
        // Drops any emissions from the setup write, so the check below sees only what the load
        // itself announces.
        world.changed.clear();
        QCOMPARE(WifiDetailManager::loadItems(world.defaults), three);
        // Reading a usable stored list writes nothing back and announces nothing.
        QCOMPARE(world.changed.size(), 0);
    }

    void storedForm()
    {
        // Items are stored under names rather than numbers, so a reordered enumeration still reads
        // back.
        const QJsonObject object = item(T::bssid, false).toJson();
        QCOMPARE(object,
                 QJsonObject(
                     {{"detailType", "bssid"}, {"descriptionType", "bssid"}, {"selected", false}}));
        QCOMPARE(WifiDetailItem::fromJson(object), item(T::bssid, false));
        // Each type keeps its own description, whatever the order of either enumeration.
        QCOMPARE(descriptionTypeOf(T::annotations), WifiDetailDescriptionType::annotations);
        // No translations are loaded in this test, so the lookup returns its key.
        QCOMPARE(localizedDescription(WifiDetailDescriptionType::bssid),
                 "List.Type.BSSID.description");
    }

    // updateItem finds the stored entry with the same detail type and replaces it where it stands.
    // Each real change is announced exactly once.
    void updateInPlaceWithOneChange()
    {
        World world;
        WifiDetailManager::loadItems(world.defaults);
        world.changed.clear();
        WifiDetailManager::updateItem(item(T::vendor, false), world.defaults);
        const QList<WifiDetailItem> stored = world.stored();
        // 17 is the size of the default list, which is unchanged by an update.
        QCOMPARE(stored.size(), 17);
        QCOMPARE(stored[3], item(T::vendor, false)); // at its own position, the fourth
        for (qsizetype i = 0; i < stored.size(); ++i)
            QCOMPARE(stored[i].selected, i != 3);
        QCOMPARE(world.changed.size(), 1);

        WifiDetailManager::updateItem(item(T::vendor, true), world.defaults);
        // Selecting vendor again brings the list back equal to the defaults.
        QCOMPARE(world.stored(), WifiDetailManager::defaultItems());
        QCOMPARE(world.changed.size(), 2);
    }

    void updatesThatChangeNothing_data()
    {
        QTest::addColumn<QList<WifiDetailItem>>("stored");
        // With no list stored, the update writes nothing, and reading back gives an empty list.
        QTest::newRow("nothing stored") << QList<WifiDetailItem>();
        // A type the list does not hold is not added. The list stays as it was, with no signal.
        QTest::newRow("type not in the list") << QList {item(T::ssid, true)};
    }

    void updatesThatChangeNothing()
    {
        QFETCH(QList<WifiDetailItem>, stored);
        World world;
        // The "nothing stored" row leaves the key absent rather than setting it to an empty list.
        if (!stored.isEmpty())
            world.defaults.setStructArray(stored, kKey);
        WifiDetailManager::updateItem(item(T::vendor, false), world.defaults);
        QCOMPARE(world.stored(), stored);
        QCOMPARE(world.changed.size(), 0);
    }

    // When a type appears twice, only its first entry takes the new selection. The later duplicate
    // keeps its own.
    void aTypeStoredTwiceChangesTheFirst()
    {
        World world;
        world.defaults.setStructArray(
            QList {item(T::mode, true), item(T::vendor, true), item(T::mode, true)}, kKey);
        WifiDetailManager::updateItem(item(T::mode, false), world.defaults);
        QCOMPARE(world.stored(),
                 (QList {item(T::mode, false), item(T::vendor, true), item(T::mode, true)}));
        QCOMPARE(world.changed.size(), 1);
    }

    void damagedListKept_data()
    {
        QTest::addColumn<QVariant>("value");
        // Each row below is a value that cannot be read as the column list: not a list, unknown
        // enumeration text, other JSON, a non-bool flag, or plain text.
        QTest::newRow("not a list") << QVariant("wifidetails");
        QTest::newRow("unknown raw text") << QVariant(QVariantList {
            json({{"detailType", "colour"}, {"descriptionType", "colour"}, {"selected", true}})});
        QTest::newRow("foreign JSON") << QVariant(QVariantList {json({{"columns", 3}})});
        QTest::newRow("selected is no flag") << QVariant(QVariantList {
            json({{"detailType", "ssid"}, {"descriptionType", "ssid"}, {"selected", "yes"}})});
        QTest::newRow("an element that is text") << QVariant(QVariantList {QString("ssid")});
    }

    void damagedListKept()
    {
        QFETCH(QVariant, value);
        World world;
        // Writes the raw QVariant directly, getting round the struct-array form.
        world.defaults.set(kKey, value);
        // Catches console output for as long as it lives. One damaged load must write exactly one
        // line.
        ConsoleCapture console;
        // An unreadable list falls back to the defaults, which also replace it in the file.
        QCOMPARE(WifiDetailManager::loadItems(world.defaults), WifiDetailManager::defaultItems());
        QCOMPARE(world.stored(), WifiDetailManager::defaultItems());
        QCOMPARE(world.defaults.object(kDamagedKey), value);
        QCOMPARE(console.lines().size(), 1);
        // An empty list is no damage.
        World empty;
        empty.defaults.set(kKey, QVariantList());
        WifiDetailManager::loadItems(empty.defaults);
        QVERIFY(!empty.defaults.contains(kDamagedKey));
        // Still one line, so loading an empty list writes no warning either.
        QCOMPARE(console.lines().size(), 1);
    }
};

// Runs with a QCoreApplication only, since the tests need no GUI.
QTEST_GUILESS_MAIN(tst_WifiDetailManager)
#include "tst_WifiDetailManager.moc"
