// SPDX-License-Identifier: GPL-3.0-or-later
// Boots the Wi-Fi test VM once (tests/vm/wifi-vm.sh: a Debian kernel with simulated radios and
// hostapd access points) and compares what its scanner saw of each access point with the table in
// tests/vm/access-points.json: iw's view, which proves the access points are as the table says,
// then wifi-probe's, which is what our nl80211 client makes of them on a real kernel, before and
// after joining one of them.
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace {

// Settings and the VM's work directory come from build definitions; kOutDir is where initTestCase
// looks for iw-scan.txt and for each wifi-probe report and log after the VM script has run.
const QString kVmDir = QStringLiteral(LINKPACE_VM_DIR);
const QString kWorkDir = QStringLiteral(LINKPACE_VM_WORK);
const QString kOutDir = kWorkDir + QStringLiteral("/out/share");
// Empty when the build has no wifi-probe: REQUIRE_REPORT then skips every probe test, and
// initTestCase does not pass a probe path to the VM script.
const QString kWifiProbe = QStringLiteral(LINKPACE_WIFI_PROBE);

// The raw numbers the Wi-Fi client reports its enumerations by, under the names the table uses.
const QHash<QString, int> kRawNumbers {
    {QStringLiteral("None"), 0},
    {QStringLiteral("WEP"), 1},
    {QStringLiteral("WPAPersonal"), 2},
    {QStringLiteral("WPAPersonalMixed"), 3},
    {QStringLiteral("WPA2Personal"), 4},
    {QStringLiteral("Personal"), 5},
    {QStringLiteral("DynamicWEP"), 6},
    {QStringLiteral("WPAEnterprise"), 7},
    {QStringLiteral("WPAEnterpriseMixed"), 8},
    {QStringLiteral("WPA2Enterprise"), 9},
    {QStringLiteral("Enterprise"), 10},
    {QStringLiteral("WPA3Personal"), 11},
    {QStringLiteral("WPA3Enterprise"), 12},
    {QStringLiteral("WPA3Transition"), 13},
    {QStringLiteral("Mode11a"), 1},
    {QStringLiteral("Mode11b"), 2},
    {QStringLiteral("Mode11g"), 3},
    {QStringLiteral("Mode11n"), 4},
    {QStringLiteral("Mode11ac"), 5},
    {QStringLiteral("Mode11ax"), 6},
    {QStringLiteral("Band2GHz"), 1},
    {QStringLiteral("Band5GHz"), 2},
    {QStringLiteral("Band6GHz"), 3},
    {QStringLiteral("Width20MHz"), 1},
    {QStringLiteral("Width40MHz"), 2},
    {QStringLiteral("Width80MHz"), 3},
    {QStringLiteral("Width160MHz"), 4},
};

// A name missing from kRawNumbers, or a value that is not a string, gives -1, so a misspelt table
// entry fails the comparison instead of matching a reported 0. Names of different enumerations
// share numbers (WEP and Mode11a are both 1), so only the field passed decides which enumeration
// is meant.
int rawNumber(const QJsonValue &name)
{
    return kRawNumbers.value(name.toString(), -1);
}

// Sorted, so that sets compare whatever order they were listed in.
QList<int> rawNumbers(const QJsonArray &values, bool names)
{
    // With names true, table names go through rawNumber; otherwise the report's numbers are taken
    // as they are, -1 for a non-integer. Duplicates are kept, so [4, 4] and [4] differ.
    QList<int> numbers;
    for (const QJsonValue &value : values)
        numbers.append(names ? rawNumber(value) : value.toInt(-1));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// An ssidHex entry wins over ssid. When the table has neither, the result is empty, which
// compareNetwork treats as a hidden network.
QByteArray expectedSsid(const QJsonObject &accessPoint)
{
    if (accessPoint.contains(QStringLiteral("ssidHex")))
        return QByteArray::fromHex(
            accessPoint.value(QStringLiteral("ssidHex")).toString().toLatin1());
    return accessPoint.value(QStringLiteral("ssid")).toString().toUtf8();
}

// 2484 MHz is the one 2.4 GHz frequency off the 5 MHz grid, so it is mapped directly. Otherwise,
// for example, 2437 gives (2437 - 2407) / 5 = 6 and 5180 gives (5180 - 5000) / 5 = 36.
int channelOfFrequency(double megahertz)
{
    if (megahertz == 2484)
        return 14;
    return int(megahertz - (megahertz < 3000 ? 2407 : 5000)) / 5;
}

// What iw prints of one BSS: the lines that matter here.
struct IwBss
{
    QByteArray ssid;
    // Both values are taken as iw prints them; for the signal that is the number before its unit.
    double frequency = 0;
    double signal = 0;
    bool secondaryChannel = false; // HT operation: 40 MHz
    int vhtChannelWidth = 0; // VHT operation: 1 for 80 MHz, 2 and 3 for 160 MHz

    // The VHT width takes precedence over the HT offset, and the text matches the table's width
    // names. For example, vhtChannelWidth 0 with a secondary channel gives "Width40MHz", and
    // vhtChannelWidth 2 gives "Width160MHz".
    QString channelWidth() const
    {
        const int megahertz = vhtChannelWidth >= 2 ? 160
            : vhtChannelWidth == 1                 ? 80
            : secondaryChannel                     ? 40
                                                   : 20;
        return QStringLiteral("Width%1MHz").arg(megahertz);
    }
};

// iw escapes an SSID's unprintable bytes, spaces at either end and backslashes as \xNN.
QByteArray unescapeIwSsid(const QByteArray &text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape needs four characters from i; a backslash closer to the end is copied as it
        // is.
        if (text.at(i) == '\\' && i + 3 < text.size() && text.at(i + 1) == 'x') {
            bytes.append(char(text.mid(i + 2, 2).toInt(nullptr, 16)));
            // Together with the loop's ++i this moves past all four characters, so "a\x20b"
            // becomes "a b".
            i += 3;
        } else {
            bytes.append(text.at(i));
        }
    }
    return bytes;
}

// Builds a map of BSSID to IwBss. Lines before the first "BSS " line are ignored, and a BSSID
// listed twice updates the same entry.
QHash<QString, IwBss> parseIwScan(const QByteArray &output)
{
    QHash<QString, IwBss> found;
    IwBss *current = nullptr;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("BSS ")) {
            // The 17 characters after "BSS " are the colon-separated address; whatever follows it
            // is dropped. current is taken again on every BSS line, so an insertion that moves the
            // hash's entries never leaves it pointing at an old one.
            current = &found[QString::fromLatin1(line.mid(4, 17))];
        } else if (!current) {
            continue;
        } else if (line.startsWith("\tfreq: ")) {
            current->frequency = line.mid(7).trimmed().toDouble();
        } else if (line.startsWith("\tsignal: ")) {
            // For a line such as "-30.00 dBm", only the first token is parsed.
            current->signal = line.mid(9).split(' ').value(0).toDouble();
        } else if (line.startsWith("\tSSID: ")) {
            current->ssid = unescapeIwSsid(line.mid(7));
        } else if (line.trimmed().startsWith("* secondary channel offset: ")) {
            current->secondaryChannel = !line.endsWith("no secondary");
        } else if (line.trimmed().startsWith("* channel width: ")) {
            // "* channel width: " is 17 characters long; from "* channel width: 1 (80 MHz)" this
            // keeps 1.
            current->vhtChannelWidth = line.trimmed().mid(17).split(' ').value(0).toInt();
        }
    }
    return found;
}

} // namespace

class tst_WifiVm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in declaration order. initTestCase boots the VM once, and every
    // slot after it reads only the state it loaded.
    void initTestCase();
    void iwScan_data();
    void iwScan();
    void wifiProbeInterface();
    void wifiProbeSeesEveryAccessPointOnce();
    void wifiProbe_data();
    void wifiProbe();
    void wifiProbeJoined();
    void wifiProbeSawTheJoin();

private:
    void addAccessPointRows();
    QJsonObject accessPoint(const QString &bssid) const;

    // The whole table; besides accessPoints it holds the "joined" entry that gives the network
    // joined and its expected security and PHY mode.
    QJsonObject m_table;
    QJsonArray m_accessPoints;
    QHash<QString, IwBss> m_iwScan;
    // wifi-probe's reports (empty when it gave none) and what it complained of, by report name
    QHash<QString, QJsonObject> m_reports;
    // The probe's log by report name, quoted by REQUIRE_REPORT when that report is missing.
    QHash<QString, QString> m_logs;
};

// QSKIP and QVERIFY end the test function they are written in, hence a macro.
#define REQUIRE_REPORT(name)                                                                       \
    do {                                                                                           \
        if (kWifiProbe.isEmpty())                                                                  \
            QSKIP("wifi-probe is not part of this build; only iw's view of the access points is "  \
                  "checked");                                                                      \
        QVERIFY2(!m_reports.value(name).isEmpty(),                                                 \
                 qPrintable(QStringLiteral("wifi-probe gave no report %1 (see %2): %3")            \
                                .arg(name, kOutDir, m_logs.value(name))));                         \
    } while (false)

// The values a scan result and a joined link share.
void compareNetwork(const QJsonObject &seen, const QJsonObject &expected)
{
    QCOMPARE(seen.value(QStringLiteral("bssid")).toString(),
             expected.value(QStringLiteral("bssid")).toString());
    const QByteArray ssid = expectedSsid(expected);
    // The bytes are compared as hex, so an SSID with unprintable bytes still compares exactly and
    // is printed readably on failure.
    QCOMPARE(seen.value(QStringLiteral("ssidData")).toString().toLatin1(), ssid.toHex());
    // The text form is the bytes themselves when they are UTF-8 (control characters and
    // direction marks included: escaping them is for display), and absent when hidden.
    if (ssid.isEmpty())
        QVERIFY(seen.value(QStringLiteral("ssid")).isNull());
    else if (!expected.contains(QStringLiteral("ssidHex")))
        QCOMPARE(seen.value(QStringLiteral("ssid")).toString(),
                 expected.value(QStringLiteral("ssid")).toString());

    // Band and width come from the table as names, so they go through rawNumber; the channel
    // number is compared as it is.
    const QJsonObject channel = seen.value(QStringLiteral("wlanChannel")).toObject();
    QCOMPARE(channel.value(QStringLiteral("channelNumber")).toInt(),
             expected.value(QStringLiteral("channelNumber")).toInt());
    QCOMPARE(channel.value(QStringLiteral("channelBand")).toInt(),
             rawNumber(expected.value(QStringLiteral("channelBand"))));
    QCOMPARE(channel.value(QStringLiteral("channelWidth")).toInt(),
             rawNumber(expected.value(QStringLiteral("channelWidth"))));

    const int rssi = seen.value(QStringLiteral("rssiValue")).toInt();
    // One dBm either way is accepted: a table value of -30 admits -31 to -29.
    QVERIFY2(qAbs(rssi - expected.value(QStringLiteral("rssiValue")).toInt()) <= 1,
             qPrintable(QString::number(rssi)));
    // The country code must be null exactly when the table has none. In that case the next
    // comparison sees two empty strings.
    QCOMPARE(seen.value(QStringLiteral("countryCode")).isNull(),
             !expected.contains(QStringLiteral("countryCode")));
    QCOMPARE(seen.value(QStringLiteral("countryCode")).toString(),
             expected.value(QStringLiteral("countryCode")).toString());
}

// Loads the table, runs the VM script to completion, then parses what it left in kOutDir. Only the
// table, the VM's success and iw's scan are required here.
void tst_WifiVm::initTestCase()
{
    QFile table(kVmDir + QStringLiteral("/access-points.json"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    m_table = QJsonDocument::fromJson(table.readAll()).object();
    m_accessPoints = m_table.value(QStringLiteral("accessPoints")).toArray();
    QVERIFY(!m_accessPoints.isEmpty());

    QProcess vm;
    // The VM's output goes to the test's own console, so a failing boot can be read there.
    vm.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments {kVmDir + QStringLiteral("/wifi-vm.sh"),
                           kWorkDir + QStringLiteral("/cache"), kWorkDir + QStringLiteral("/out")};
    if (!kWifiProbe.isEmpty())
        arguments.append(kWifiProbe);
    vm.start(QStringLiteral("bash"), arguments);
    // The script gives the VM 5 minutes; the rest is for fetching the kernel.
    QVERIFY(vm.waitForFinished(10 * 60 * 1000));
    QCOMPARE(vm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vm.exitCode(), 0);

    QFile iw(kOutDir + QStringLiteral("/iw-scan.txt"));
    QVERIFY(iw.open(QIODevice::ReadOnly));
    m_iwScan = parseIwScan(iw.readAll());

    for (const QString &name :
         {QStringLiteral("wifi-probe"), QStringLiteral("wifi-probe-joined")}) {
        // A report that is missing, or that does not parse (an empty object), leaves nothing
        // usable, so only the tests needing it fail, each quoting the log.
        QFile report(kOutDir + u'/' + name + QStringLiteral(".json"));
        if (report.open(QIODevice::ReadOnly))
            m_reports.insert(name, QJsonDocument::fromJson(report.readAll()).object());
        QFile log(kOutDir + u'/' + name + QStringLiteral(".log"));
        if (log.open(QIODevice::ReadOnly))
            m_logs.insert(name, QString::fromUtf8(log.readAll()));
    }
}

// Rows are named after the table's name field, so a failure names the access point.
void tst_WifiVm::addAccessPointRows()
{
    QTest::addColumn<QJsonObject>("expected");
    for (const QJsonValue &accessPoint : std::as_const(m_accessPoints)) {
        const QJsonObject object = accessPoint.toObject();
        QTest::newRow(qPrintable(object.value(QStringLiteral("name")).toString())) << object;
    }
}

// Returns an empty object when no entry has the BSSID; callers check for that.
QJsonObject tst_WifiVm::accessPoint(const QString &bssid) const
{
    for (const QJsonValue &value : m_accessPoints)
        if (value.toObject().value(QStringLiteral("bssid")).toString() == bssid)
            return value.toObject();
    return {};
}

void tst_WifiVm::iwScan_data()
{
    addAccessPointRows();
}

// iw's view is checked before the probe's. The signal must match exactly here, while
// compareNetwork allows the probe one dBm either way.
void tst_WifiVm::iwScan()
{
    QFETCH(QJsonObject, expected);
    const QString bssid = expected.value(QStringLiteral("bssid")).toString();
    QVERIFY2(m_iwScan.contains(bssid), qPrintable(bssid));
    const IwBss &seen = m_iwScan.value(bssid);
    QCOMPARE(seen.ssid, expectedSsid(expected));
    QCOMPARE(channelOfFrequency(seen.frequency),
             expected.value(QStringLiteral("channelNumber")).toInt());
    QCOMPARE(seen.channelWidth(), expected.value(QStringLiteral("channelWidth")).toString());
    QCOMPARE(seen.signal, expected.value(QStringLiteral("rssiValue")).toDouble());
}

void tst_WifiVm::wifiProbeInterface()
{
    REQUIRE_REPORT(QStringLiteral("wifi-probe"));
    const QJsonObject report = m_reports.value(QStringLiteral("wifi-probe"));
    const QJsonObject interface = report.value(QStringLiteral("interface")).toObject();
    QCOMPARE(interface.value(QStringLiteral("interfaceName")).toString(), QStringLiteral("wlan0"));
    QCOMPARE(interface.value(QStringLiteral("powerOn")).toBool(), true);
    // the first simulated radio's address
    QCOMPARE(interface.value(QStringLiteral("hardwareAddress")).toString(),
             QStringLiteral("02:00:00:00:00:00"));
    QVERIFY(interface.value(QStringLiteral("bssid")).isNull()); // not joined yet
    // A null or missing scanError also reads as an empty string, so either passes.
    QCOMPARE(report.value(QStringLiteral("scanError")).toString(), QString());
}

// Both BSSID lists are sorted and compared whole, so an access point missing, reported twice or
// unknown to the table fails.
void tst_WifiVm::wifiProbeSeesEveryAccessPointOnce()
{
    REQUIRE_REPORT(QStringLiteral("wifi-probe"));
    QStringList seen;
    for (const QJsonValue &network : m_reports.value(QStringLiteral("wifi-probe"))
                                         .value(QStringLiteral("cachedScanResults"))
                                         .toArray())
        seen.append(network.toObject().value(QStringLiteral("bssid")).toString());
    QStringList expected;
    for (const QJsonValue &accessPoint : std::as_const(m_accessPoints))
        expected.append(accessPoint.toObject().value(QStringLiteral("bssid")).toString());
    seen.sort();
    expected.sort();
    QCOMPARE(seen, expected);
}

void tst_WifiVm::wifiProbe_data()
{
    addAccessPointRows();
}

void tst_WifiVm::wifiProbe()
{
    REQUIRE_REPORT(QStringLiteral("wifi-probe"));
    QFETCH(QJsonObject, expected);
    const QString bssid = expected.value(QStringLiteral("bssid")).toString();
    QJsonObject network;
    // A BSSID listed more than once keeps its last entry; wifiProbeSeesEveryAccessPointOnce is
    // what rejects duplicates.
    for (const QJsonValue &value : m_reports.value(QStringLiteral("wifi-probe"))
                                       .value(QStringLiteral("cachedScanResults"))
                                       .toArray())
        if (value.toObject().value(QStringLiteral("bssid")).toString() == bssid)
            network = value.toObject();
    QVERIFY2(!network.isEmpty(), qPrintable(bssid));

    compareNetwork(network, expected);
    // QCOMPARE inside compareNetwork returns only from compareNetwork, so a failure there must be
    // checked here before going on.
    if (QTest::currentTestFailed())
        return;
    // The table gives security kinds and PHY modes as names, the report as numbers; both sides are
    // sorted, so only their contents count.
    QCOMPARE(rawNumbers(network.value(QStringLiteral("supportedSecurity")).toArray(), false),
             rawNumbers(expected.value(QStringLiteral("securityKinds")).toArray(), true));
    QCOMPARE(rawNumbers(network.value(QStringLiteral("supportedPHYModes")).toArray(), false),
             rawNumbers(expected.value(QStringLiteral("phyModes")).toArray(), true));
}

// Checks the report made after the join against the table entry named by "joined", adding the
// link's own security, PHY mode, rate and noise.
void tst_WifiVm::wifiProbeJoined()
{
    REQUIRE_REPORT(QStringLiteral("wifi-probe-joined"));
    const QJsonObject link = m_reports.value(QStringLiteral("wifi-probe-joined"))
                                 .value(QStringLiteral("interface"))
                                 .toObject();
    const QJsonObject joined = m_table.value(QStringLiteral("joined")).toObject();
    const QJsonObject expected = accessPoint(joined.value(QStringLiteral("bssid")).toString());
    QVERIFY(!expected.isEmpty());

    compareNetwork(link, expected);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(link.value(QStringLiteral("security")).toInt(),
             rawNumber(joined.value(QStringLiteral("security"))));
    QCOMPARE(link.value(QStringLiteral("activePHYMode")).toInt(),
             rawNumber(joined.value(QStringLiteral("activePHYMode"))));
    QVERIFY(link.value(QStringLiteral("transmitRate")).toDouble() > 0);
    // A missing noise value reads as 0 and fails, as does a non-negative one.
    QVERIFY(link.value(QStringLiteral("noiseMeasurement")).toInt() < 0);
}

// Joining sends the SSID-change event, through nl80211's mlme group, to a watching client.
void tst_WifiVm::wifiProbeSawTheJoin()
{
    REQUIRE_REPORT(QStringLiteral("wifi-probe-joined"));
    QFile events(kOutDir + QStringLiteral("/wifi-probe-events.json"));
    QVERIFY2(events.open(QIODevice::ReadOnly), "the event watch left no report");
    const QJsonObject joined = m_table.value(QStringLiteral("joined")).toObject();
    const QByteArray ssid =
        expectedSsid(accessPoint(joined.value(QStringLiteral("bssid")).toString()));
    bool sawJoin = false;
    for (const QByteArray &line : events.readAll().split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        // Blank lines, such as the one after the final newline, parse to empty objects and are
        // skipped.
        if (event.isEmpty())
            continue;
        QCOMPARE(event.value(QStringLiteral("event")).toString(), QStringLiteral("ssidDidChange"));
        QCOMPARE(event.value(QStringLiteral("interface")).toString(), QStringLiteral("wlan0"));
        // Any one event naming the joined network's SSID is enough; what the other events name, or
        // their order, is not checked.
        sawJoin = sawJoin || event.value(QStringLiteral("ssid")).toString().toUtf8() == ssid;
    }
    QVERIFY2(sawJoin, "no SSID-change event named the joined network");
}

// The test builds no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(tst_WifiVm)
#include "tst_WifiVm.moc"
