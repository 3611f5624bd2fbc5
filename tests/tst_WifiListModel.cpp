// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scanner/Records/WifiListFilterModel.h"

#include "Scanner/Records/WifiDiscovery.h"
#include "Wifi/BssParser.h"

#include "Wifi/WifiEnumerations.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Linkpace;

namespace {

using Band = WifiListFilterModel::BandType;
using Security = WifiListFilterModel::SecurityType;

// Default values for one network; each test changes only the fields it varies.
struct Network
{
    QString name; // also the record's letter in expectations
    QString band = QStringLiteral("2.4 GHz");
    QList<qint64> security = {qint64(CWSecurity::WPA2Personal)};
    qint64 channel = 6;
    QString vendor = QStringLiteral("Acme");
};

// index gives each network its own BSSID and RSSI; World passes 1 for the first network.
std::shared_ptr<WifiDetail> detailOf(const Network &network, int index)
{
    auto detail = std::make_shared<WifiDetail>();
    detail->ssid = network.name;
    // No digit 1 anywhere, so a search for "1" finds channels only.
    detail->bssid = QStringLiteral("02:ab:cd:ef:00:%1").arg(index * 0x22, 2, 16, QChar(u'0'));
    detail->vendor = network.vendor;
    detail->channel = network.channel;
    detail->strBand = network.band;
    detail->security = network.security;
    // The first network gets -51, the value gaugeValues compares its maximum against.
    detail->rssi = -50 - index;
    return detail;
}

// A handler that has merged one batch of `networks`, and its records in the batch's order.
struct World
{
    WifiDetailResultHandler handler;
    WifiDetailResultList records;

    // All networks are merged as one batch and the callback is ignored; the records are then
    // looked up by BSSID in the handler, so they are the handler's own record objects, in batch
    // order.
    explicit World(const QList<Network> &networks)
    {
        QList<std::shared_ptr<const WifiDetail>> batch;
        for (int i = 0; i < networks.size(); ++i)
            batch.append(detailOf(networks[i], i + 1));
        handler.mergeScanBatch(batch, [](const WifiDetailResultList &) {});
        for (const auto &detail : std::as_const(batch))
            records.append(handler.results().value(detail->bssid));
    }

    // Keeps records whose SSID occurs in letters, so "BA" gives A then B in record order; it is
    // meant for one-letter names.
    WifiDetailResultList named(const QString &letters) const
    {
        WifiDetailResultList picked;
        for (const auto &record : records) {
            if (letters.contains(record->wifiDetail()->ssid))
                picked.append(record);
        }
        return picked;
    }
};

// Names of the shown records in their shown order, separated by spaces; an empty string when
// nothing is shown.
QString namesShown(const WifiListFilterModel &rows)
{
    QString names;
    for (const auto &record : rows.shownRecords())
        names += record->wifiDetail()->ssid + u' ';
    return names.trimmed();
}

} // namespace

// Registered so QFETCH can carry these types in data rows.
Q_DECLARE_METATYPE(Network)
Q_DECLARE_METATYPE(WifiListFilterModel::Summary)

class tst_WifiListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellTexts_data()
    {
        QTest::addColumn<QList<qint64>>("rssiByScan");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // Percent is (rssi + 90) / 60 × 100: -45 gives 75, -60 gives 50, and -52 gives 63.3, shown
        // as 63.
        const QList<qint64> usual {-45, -60, -52, -52}; // max -45, min -60, mean -52.25
        QTest::newRow("maximum") << usual << int(WifiListModel::signalMaxColumn) << "-45 dBm (75%)";
        // The minimum and mean texts have no space before the parenthesis, unlike the maximum.
        QTest::newRow("minimum, no blank")
            << usual << int(WifiListModel::signalMinColumn) << "-60 dBm(50%)";
        QTest::newRow("mean, rounded")
            << usual << int(WifiListModel::signalAvgColumn) << "-52 dBm(63%)";
        // The last scan's -52 is shown, not the first scan's -45.
        QTest::newRow("latest signal, not the first sighting's")
            << usual << int(WifiListModel::signalcolumn) << "-52 dBm";
        // SNR is rssi + 92 for the last scan: -52 + 92 = 40.
        QTest::newRow("latest snr") << usual << int(WifiListModel::snrColumn) << "40";
        QTest::newRow("strong, not clamped")
            << QList<qint64> {-20} << int(WifiListModel::signalMaxColumn) << "-20 dBm (117%)";
        QTest::newRow("weak, below zero")
            << QList<qint64> {-100} << int(WifiListModel::signalMinColumn) << "-100 dBm(-17%)";
        QTest::newRow("rate") << usual << int(WifiListModel::maxRateColumn) << "866.7Mbps";
        QTest::newRow("channel") << usual << int(WifiListModel::channelColumn) << "149";
        QTest::newRow("noise") << usual << int(WifiListModel::noiseLevelColumn) << "-92";
        // The SSID is shown exactly as received, with markup, format codes and the override
        // character kept.
        QTest::newRow("outside text raw")
            << usual << int(WifiListModel::ssidColumn) << "<b>%n%s\u202e";
        QTest::newRow("colour column has no text")
            << usual << int(WifiListModel::colorColumn) << "";
    }

    void cellTexts()
    {
        QFETCH(QList<qint64>, rssiByScan);
        QFETCH(int, column);
        QFETCH(QString, text);
        WifiDetailResultHandler handler;
        // Each RSSI is its own batch with the same BSSID, so all merge into one record that keeps
        // the signal history.
        for (qint64 rssi : rssiByScan) {
            auto detail = std::make_shared<WifiDetail>();
            detail->bssid = QStringLiteral("02:00:00:00:00:01");
            detail->ssid = QStringLiteral("<b>%n%s\u202e");
            detail->rssi = rssi;
            detail->noise = -92;
            detail->snr = rssi + 92;
            detail->channel = 149;
            detail->maxRate = 866.7;
            handler.mergeScanBatch({detail}, [](const WifiDetailResultList &) {});
        }
        WifiListModel model;
        model.setRecords(handler.results().values());
        QCOMPARE(model.index(0, column).data().toString(), text);
    }

    void gaugeValues_data()
    {
        QTest::addColumn<qint64>("rssi");
        QTest::addColumn<double>("value");
        QTest::newRow("middle") << qint64(-60) << 50.0;
        // (-20 + 90) / 60 × 100 = 700 / 6, about 116.7, not capped.
        QTest::newRow("above the top, unclamped") << qint64(-20) << 700.0 / 6;
        QTest::newRow("below the bottom, unclamped") << qint64(-100) << -100.0 / 6;
    }

    void gaugeValues()
    {
        QFETCH(qint64, rssi);
        QFETCH(double, value);
        World world({{"A"}});
        // A copy with the same BSSID, so the second batch merges into the existing record.
        auto detail = std::make_shared<WifiDetail>(*world.records[0]->wifiDetail());
        detail->rssi = rssi;
        world.handler.mergeScanBatch({detail}, [](const WifiDetailResultList &) {});
        WifiListModel model;
        // world.records still points to the same record, now updated by the merge.
        model.setRecords(world.records);
        // The value is the second batch's beacon, not the first sighting's (-51); the maximum
        // is the strongest of both.
        QCOMPARE(model.index(0, WifiListModel::signalcolumn)
                     .data(WifiListModel::GaugeValueRole)
                     .toDouble(),
                 value);
        // For -100 the maximum stays at the first sighting: (-51 + 90) / 60 × 100 = 65.
        QCOMPARE(model.index(0, WifiListModel::signalcolumn)
                     .data(WifiListModel::GaugeMaxRole)
                     .toDouble(),
                 std::max(value, (-51.0 + 90) / 60 * 100));
    }

    void batchesInsertAndChangeWithoutReset()
    {
        World world({{"A"}, {"B"}, {"C"}});
        WifiListModel model;
        // The tester checks the model's consistency on every signal it sends.
        QAbstractItemModelTester tester(&model);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRecords(world.named("BA"));
        // A and B stay in their rows and C is added; the two inserts are one per call, and the one
        // dataChanged covers rows 0 to 1, its bottom-right argument being row 1.
        model.setRecords({world.records[2], world.records[0], world.records[1]});
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(changed.size(), 1); // the second batch: one change over the rows held before
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(reset.size(), 0);
        QStringList order;
        for (const auto &record : model.records())
            order.append(record->wifiDetail()->ssid);
        QCOMPARE(order, QStringList({"A", "B", "C"})); // first-seen order
    }

    void noteLandsOnItsRecord()
    {
        World world({{"A"}, {"B"}});
        WifiListModel model;
        model.setRecords(world.records);
        // The SSID column is not editable, so setData returns false.
        QVERIFY(!model.setData(model.index(0, WifiListModel::ssidColumn), "x", Qt::EditRole));
        QVERIFY(
            model.setData(model.index(1, WifiListModel::annotationsColumn), "desk", Qt::EditRole));
        QCOMPARE(world.records[1]->annotations(), "desk");
        QCOMPARE(world.records[0]->annotations(), "");
    }

    void filters_data()
    {
        QTest::addColumn<QString>("base"); // "all", "group" (A, C, D, E) or "search" (B, C)
        QTest::addColumn<Band>("band");
        QTest::addColumn<Security>("security");
        QTest::addColumn<QString>("shown");
        QTest::newRow("everything") << "all" << Band::all << Security::all << "A B C D E";
        // E's band is "5GHz" without a space, so neither band filter matches it; it appears only
        // under all.
        QTest::newRow("2.4 GHz") << "all" << Band::lowBand << Security::all << "A D";
        QTest::newRow("5 GHz exactly") << "all" << Band::highBand << Security::all << "B C";
        QTest::newRow("open: none") << "all" << Band::all << Security::open << "A";
        // An empty security list and Unknown count as secure; only A, with None, is open.
        QTest::newRow("secure: unknown and an empty list too")
            << "all" << Band::all << Security::secure << "B C D E";
        QTest::newRow("5 GHz and secure") << "all" << Band::highBand << Security::secure << "B C";
        QTest::newRow("2.4 GHz and open") << "all" << Band::lowBand << Security::open << "A";
        QTest::newRow("group") << "group" << Band::all << Security::all << "A C D E";
        QTest::newRow("group, 5 GHz") << "group" << Band::highBand << Security::all << "C";
        QTest::newRow("search beats group") << "search" << Band::all << Security::all << "B C";
        QTest::newRow("search, open") << "search" << Band::all << Security::open << "";
    }

    void filters()
    {
        QFETCH(QString, base);
        QFETCH(Band, band);
        QFETCH(Security, security);
        QFETCH(QString, shown);
        using S = CWSecurity;
        World world({{"A", "2.4 GHz", {qint64(S::None)}},
                     {"B", "5 GHz"},
                     {"C", "5 GHz", {}},
                     {"D", "2.4 GHz", {qint64(S::WEP)}},
                     {"E", "5GHz", {qint64(S::Unknown)}}});
        WifiListModel model;
        model.setRecords(world.records);
        WifiListFilterModel rows(&model);
        // The group is always set first; for "all" an empty list then lifts the group restriction.
        rows.setFilterDetails(world.named("ACDE"));
        if (base == u"all")
            rows.setFilterDetails({});
        if (base == u"search") {
            rows.setSearchActive(true);
            // While search is active, its records replace the group as the base, as the "search
            // beats group" row shows.
            rows.setSearchDetails(world.named("BC"));
        }
        rows.setBandType(band);
        rows.setSecurityType(security);
        // The setters alone do not change the rows; refilter applies them.
        rows.refilter();
        QCOMPARE(namesShown(rows), shown);
    }

    // A network whose RSN element names a key management no text stands for (OWE, FILS, later
    // suites), or that cannot be read, is protected all the same: its security reads "Unknown",
    // its row has the lock and the secure filter keeps it.
    void protectedWithoutAKindOfOurs_data()
    {
        QTest::addColumn<QByteArray>("elements"); // as the access point sends them
        QTest::addColumn<int>("capability");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secure");
        // Only the akm byte changes between rows; it is put between the fixed hex prefix and the
        // two trailing bytes.
        const auto rsn = [](int akm) {
            return QByteArray::fromHex("30 14 01 00 00 0f ac 04 01 00 00 0f ac 04 01 00 00 0f ac")
                + char(akm) + QByteArray::fromHex("cc 00");
        };
        constexpr int ess = 0x0001;
        // Differs from ess only in the 0x0010 bit; every row that sets it is expected to be
        // secure.
        constexpr int essPrivacy = 0x0011;
        QTest::newRow("OWE") << rsn(18) << essPrivacy << "Unknown" << true;
        QTest::newRow("FILS SHA-256") << rsn(14) << essPrivacy << "Unknown" << true;
        QTest::newRow("FILS SHA-384") << rsn(15) << essPrivacy << "Unknown" << true;
        QTest::newRow("a later suite") << rsn(0x7f) << essPrivacy << "Unknown" << true;
        QTest::newRow("RSN that cannot be read") << QByteArray::fromHex(
            "30 14 01 00 00 0f ac 04 01 00 00 0f ac 04 09 00 00 0f ac 02 00 00")
                                                 << essPrivacy << "Unknown" << true;
        QTest::newRow("WPA2") << rsn(2) << essPrivacy << "WPA2 Personal" << true;
        // Privacy without an RSN element reads as WEP.
        QTest::newRow("WEP") << QByteArray() << essPrivacy << "WEP" << true;
        QTest::newRow("open") << QByteArray() << ess << "None" << false;
    }

    void protectedWithoutAKindOfOurs()
    {
        QFETCH(QByteArray, elements);
        QFETCH(int, capability);
        QFETCH(QString, text);
        QFETCH(bool, secure);
        RawBss bss;
        bss.bssid = QByteArray::fromHex("a4 2b b0 c1 d2 e3");
        bss.frequency = 2437;
        bss.signalMbm = -5450;
        bss.capability = quint16(capability);
        // The elements always begin with an SSID "Cafe", so only the appended bytes differ between
        // rows.
        bss.informationElements = QByteArray::fromHex("00 04") + "Cafe" + elements;
        WifiDetailResultHandler handler;
        handler.mergeScanBatch(
            WifiDiscovery::convert({BssParser::parse(bss)}, std::nullopt, VendorList()),
            [](const WifiDetailResultList &) {});
        WifiListModel model;
        model.setRecords(handler.results().values());
        const QModelIndex name = model.index(0, WifiListModel::ssidColumn);
        QCOMPARE(model.index(0, WifiListModel::securityColumn).data().toString(), text);
        // SecureRole is what puts the lock on the row.
        QCOMPARE(name.data(WifiListModel::SecureRole).toBool(), secure);

        WifiListFilterModel rows(&model);
        // Each network must pass exactly one of the two security filters.
        rows.setSecurityType(Security::secure);
        rows.refilter();
        QCOMPARE(rows.shownRecords().size(), secure ? 1 : 0);
        rows.setSecurityType(Security::open);
        rows.refilter();
        QCOMPARE(rows.shownRecords().size(), secure ? 0 : 1);
    }

    void searchMatches_data()
    {
        QTest::addColumn<Network>("network");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        // The BSSIDs have no 1, so here only the channel or the name can match "1".
        QTest::newRow("channel 11") << Network {"home", {}, {}, 11, "Acme"} << "1" << true;
        QTest::newRow("channel 149") << Network {"home", {}, {}, 149, "Acme"} << "1" << true;
        QTest::newRow("channel 36") << Network {"home", {}, {}, 36, "Acme"} << "1" << false;
        QTest::newRow("channel 36, name with a 1")
            << Network {"home1", {}, {}, 36, "Acme"} << "1" << true;
        // Matching ignores case.
        QTest::newRow("name, other case") << Network {"HomeNet", {}, {}, 36} << "homen" << true;
        QTest::newRow("vendor") << Network {"x", {}, {}, 36, "Netgear"} << "GEAR" << true;
        // The format codes match as plain characters.
        QTest::newRow("format string, as text") << Network {"%n%s", {}, {}, 36} << "%n" << true;
        QTest::newRow("nothing") << Network {"x", {}, {}, 36} << "zz" << false;
    }

    void searchMatches()
    {
        QFETCH(Network, network);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        World world({network});
        QCOMPARE(WifiListFilterModel::matchesSearch(*world.records[0], text), matches);
    }

    void summary_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("group");
        QTest::addColumn<WifiListFilterModel::Summary>("summary");
        // baseRows counts the group's rows before the band filter (2, while only A is shown), and
        // percent is baseRows / records × 100 = 200 / 3.
        QTest::newRow("group of two of three, band on")
            << 3 << "AB" << WifiListFilterModel::Summary {3, 2, 200.0 / 3};
        QTest::newRow("no group") << 3 << "" << WifiListFilterModel::Summary {3, 3, 100};
        // With no records the percent is 0.
        QTest::newRow("no networks") << 0 << "" << WifiListFilterModel::Summary {0, 0, 0};
    }

    void summary()
    {
        QFETCH(int, records);
        QFETCH(QString, group);
        QFETCH(WifiListFilterModel::Summary, summary);
        // Takes the first records networks; C keeps the default 2.4 GHz band.
        World world(QList<Network> {{"A", "2.4 GHz"}, {"B", "5 GHz"}, {"C"}}.first(records));
        WifiListModel model;
        model.setRecords(world.records);
        WifiListFilterModel rows(&model);
        rows.setFilterDetails(group.isEmpty() ? WifiDetailResultList() : world.named(group));
        rows.setBandType(Band::lowBand);
        rows.refilter();
        // The total record count is passed in, and percent is computed from it.
        const auto counted = rows.summary(world.records.size());
        QCOMPARE(counted.records, summary.records);
        QCOMPARE(counted.baseRows, summary.baseRows);
        QCOMPARE(counted.percent, summary.percent);
        // Only A passes the band filter, although baseRows counted two.
        if (!group.isEmpty())
            QCOMPARE(namesShown(rows), "A");
    }

    // Figures not measured (noise, and so SNR) and an unknown channel show nothing and sort
    // after every known value, whichever way round.
    void unknownValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("shown");
        // A: noise -90, SNR 40, ch 6; B: unknown, ch unknown; C: -95, 35, ch 11; D: unknown, ch 1.
        QTest::newRow("noise ascending")
            << int(WifiListModel::noiseLevelColumn) << Qt::AscendingOrder << "C,A,B,D";
        QTest::newRow("noise descending")
            << int(WifiListModel::noiseLevelColumn) << Qt::DescendingOrder << "A,C,B,D";
        QTest::newRow("snr ascending")
            << int(WifiListModel::snrColumn) << Qt::AscendingOrder << "C,A,B,D";
        QTest::newRow("snr descending")
            << int(WifiListModel::snrColumn) << Qt::DescendingOrder << "A,C,B,D";
        QTest::newRow("channel ascending")
            << int(WifiListModel::channelColumn) << Qt::AscendingOrder << "D,A,C,B";
        QTest::newRow("channel descending")
            << int(WifiListModel::channelColumn) << Qt::DescendingOrder << "C,A,D,B";
    }

    void unknownValues()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, shown);
        struct Sighting
        {
            const char *name;
            qint64 rssi;
            std::optional<qint64> noise;
            qint64 channel;
        };
        const Sighting sightings[] = {
            {"A", -50, -90, 6}, {"B", -40, {}, 0}, {"C", -60, -95, 11}, {"D", -45, {}, 1}};
        WifiDetailResultHandler handler;
        WifiDetailResultList records;
        for (const Sighting &sighting : sightings) {
            auto detail = std::make_shared<WifiDetail>();
            detail->ssid = QString::fromLatin1(sighting.name);
            detail->bssid = QStringLiteral("02:00:00:00:00:0") + detail->ssid;
            detail->rssi = sighting.rssi;
            detail->noise = sighting.noise;
            // SNR is set only when noise is known, so B and D lack both.
            if (sighting.noise)
                detail->snr = sighting.rssi - *sighting.noise;
            detail->channel = sighting.channel;
            handler.mergeScanBatch({detail}, [](const WifiDetailResultList &) {});
            // Each sighting is a separate batch with its own BSSID, so each adds one record, in
            // order A to D.
            records.append(handler.results().value(detail->bssid));
        }
        WifiListModel model;
        model.setRecords(records);
        // B's cell is empty while A's is not.
        QCOMPARE(model.index(1, column).data().toString(), ""); // B
        QVERIFY(!model.index(0, column).data().toString().isEmpty()); // A
        WifiListFilterModel rows(&model);
        // Sorting alone sets the order, with no refilter call.
        rows.sort(column, order);
        QCOMPARE(namesShown(rows).replace(u' ', u','), shown);
    }

    void sorting_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("shown");
        // Records in model order: "net 10" ch 36, "Net 2" ch 149, "net 2" ch 6, "alpha" ch 36.
        QTest::newRow("names: collated, numbers as numbers, ties in model order")
            << int(WifiListModel::ssidColumn) << Qt::AscendingOrder << "alpha,Net 2,net 2,net 10";
        QTest::newRow("names descending, ties still in model order")
            << int(WifiListModel::ssidColumn) << Qt::DescendingOrder << "net 10,Net 2,net 2,alpha";
        QTest::newRow("channels as numbers") << int(WifiListModel::channelColumn)
                                             << Qt::AscendingOrder << "net 2,net 10,alpha,Net 2";
        QTest::newRow("mean signal, after the second scan")
            << int(WifiListModel::signalAvgColumn) << Qt::DescendingOrder
            << "alpha,net 2,Net 2,net 10";
        QTest::newRow("signal: the second scan's, as shown")
            << int(WifiListModel::signalcolumn) << Qt::AscendingOrder << "net 10,Net 2,net 2,alpha";
    }

    void sorting()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, shown);
        World world({{"net 10", {}, {}, 36},
                     {"Net 2", {}, {}, 149},
                     {"net 2", {}, {}, 6},
                     {"alpha", {}, {}, 36}});
        WifiListModel model;
        model.setRecords(world.records);
        WifiListFilterModel rows(&model);
        // The sort is chosen before the second scan; resort later applies it again to the new
        // values.
        rows.sort(column, order);
        // A second scan turns the signal order round; the next sort follows it.
        QList<std::shared_ptr<const WifiDetail>> batch;
        for (int i = 0; i < world.records.size(); ++i) {
            auto detail = std::make_shared<WifiDetail>(*world.records[i]->wifiDetail());
            // Record i gets -90 + 10 × i: -90 for "net 10" up to -60 for "alpha".
            detail->rssi = -90 + 10 * i;
            batch.append(detail);
        }
        world.handler.mergeScanBatch(batch, [](const WifiDetailResultList &) {});
        // The same records again, so the model learns that their values changed.
        model.setRecords(world.records);
        rows.resort();
        QStringList names;
        for (const auto &record : rows.shownRecords())
            names.append(record->wifiDetail()->ssid);
        QCOMPARE(names.join(u','), shown);
    }
};

// No widgets are needed, so no GUI application object is created.
QTEST_GUILESS_MAIN(tst_WifiListModel)
#include "tst_WifiListModel.moc"
