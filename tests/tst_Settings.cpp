// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Settings.h"
#include "Scanner/Records/WifiDetailManager.h"

#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Linkpace;

namespace {

// One setting: where the file keeps it, a value to store (the one the fixture holds) and another
// (absent where the setter takes absent, which removes the key), how it reads, and its change
// signal.
struct Key
{
    // Section and key name as the file's header and key=value line spell them.
    QString section;
    QString name;
    std::function<void(Settings &)> write;
    std::function<void(Settings &)> writeOther;
    std::function<QVariant(const Settings &)> read;
    // The value read after write; otherExpected is the one after writeOther, and null means the
    // key is removed.
    QVariant expected;
    QVariant otherExpected;
    QByteArray signal;
    // False where the value written first is what an absent key reads already.
    bool firstWriteChanges = true;
};

// Absent becomes a null QVariant, the value otherExpected holds for keys whose writeOther removes
// them.
QVariant text(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Gives an empty array when the file cannot be opened, which the callers treat as nothing found.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines the settings file held for the key when it was written before the typed settings:
// its section and its key=value line.
QByteArray fixtureLines(const QString &section, const QString &name)
{
    // Each header line switches inSection, and the first line in the matching section starting
    // with name and '=' is returned with its header; for wifidetails the line starting
    // wifidetails.damaged= does not match, as the '=' must follow the name directly.
    const QList<QByteArray> lines =
        readAll(QStringLiteral(LINKPACE_FIXTURES "/settings/every-key.ini")).split('\n');
    const QByteArray header = '[' + section.toUtf8() + ']';
    bool inSection = false;
    for (const QByteArray &line : lines) {
        if (line.startsWith('['))
            inSection = line == header;
        else if (inSection && line.startsWith(name.toUtf8() + '='))
            return header + '\n' + line + '\n';
    }
    // Not found: empty, which keysKeepTheirFormat rejects.
    return {};
}

// Looks only at Settings's own methods from methodOffset on and returns the first signal of that
// name; an invalid QMetaMethod means none.
QMetaMethod signalNamed(const QByteArray &name)
{
    const QMetaObject &meta = Settings::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == QMetaMethod::Signal && meta.method(i).name() == name)
            return meta.method(i);
    }
    return {};
}

// Unselecting the second item makes a list that differs from the defaults.
QList<WifiDetailItem> someColumnsHidden()
{
    QList<WifiDetailItem> items = WifiDetailManager::defaultItems();
    items[1].selected = false;
    return items;
}

} // namespace

// Lets Key be a test data column.
Q_DECLARE_METATYPE(Key)

class tst_Settings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One directory for the whole test object; init removes the file before each function.
    QString path() const { return m_dir.filePath(QStringLiteral("Linkpace.ini")); }

    // firstWriteChanges takes the written value, so a flag written false, as in the
    // DisplayLinkpaceStatusBar off row, is expected to emit no signal on its first write.
    static void flag(const char *row, const QString &name, void (Settings::*set)(bool),
                     bool (Settings::*get)() const, const QByteArray &signal, bool value)
    {
        QTest::newRow(row) << Key {QStringLiteral("General"),
                                   name,
                                   [=](Settings &s) { (s.*set)(value); },
                                   [=](Settings &s) { (s.*set)(!value); },
                                   [=](const Settings &s) { return QVariant((s.*get)()); },
                                   value,
                                   !value,
                                   signal,
                                   value};
    }

    // The other value is one more than the first; firstWriteChanges keeps its default of true.
    static void counter(const char *row, const QString &name, void (Settings::*set)(qint64),
                        qint64 (Settings::*get)() const, const QByteArray &signal, qint64 value)
    {
        QTest::newRow(row) << Key {QStringLiteral("General"),
                                   name,
                                   [=](Settings &s) { (s.*set)(value); },
                                   [=](Settings &s) { (s.*set)(value + 1); },
                                   [=](const Settings &s) { return QVariant((s.*get)()); },
                                   value,
                                   value + 1,
                                   signal};
    }

private Q_SLOTS:
    // QFile::copy in fixtureReads will not overwrite, and the other tests expect an empty store,
    // so the file goes first.
    void init() { QFile::remove(path()); }

    // Settings::of gives one object per store, through a const or a non-const store alike, and a
    // different one for another store.
    void oneSettingsAStore()
    {
        UserDefaults defaults(path());
        QCOMPARE(&Settings::of(defaults), &Settings::of(std::as_const(defaults)));
        UserDefaults other(m_dir.filePath(QStringLiteral("other.ini")));
        QVERIFY(&Settings::of(other) != &Settings::of(defaults));
    }

    void keysKeepTheirFormat_data()
    {
        QTest::addColumn<Key>("key");
        const QString general = QStringLiteral("General");
        const QString uuid = QStringLiteral("0F8C2D3E-1A2B-4C5D-8E9F-A0B1C2D3E4F5");
        // Writing nullopt removes the key, so otherExpected is null.
        QTest::newRow("UUID") << Key {general,
                                      "UUID",
                                      [=](Settings &s) { s.setUuid(uuid); },
                                      [](Settings &s) { s.setUuid(std::nullopt); },
                                      [](const Settings &s) { return text(s.uuid()); },
                                      uuid,
                                      QVariant(),
                                      "uuidChanged"};
        flag("AutoLogin", "AutoLogin", &Settings::setAutoLogin, &Settings::autoLogin,
             "autoLoginChanged", true);
        flag("DisplayStatusBar", "DisplayStatusBar", &Settings::setDisplayStatusBar,
             &Settings::displayStatusBar, "displayStatusBarChanged", true);
        flag("DisplayLinkpaceStatusBar off", "DisplayLinkpaceStatusBar",
             &Settings::setDisplayLinkpaceStatusBar, &Settings::displayLinkpaceStatusBar,
             "displayLinkpaceStatusBarChanged", false);
        flag("checkPhishingWifi", "checkPhishingWifi", &Settings::setCheckPhishingWifi,
             &Settings::checkPhishingWifi, "checkPhishingWifiChanged", true);
        flag("alreadyRated", "alreadyRated", &Settings::setAlreadyRated, &Settings::alreadyRated,
             "alreadyRatedChanged", true);
        counter("appStartCounter", "appStartCounter", &Settings::setAppStartCounter,
                &Settings::appStartCounter, "appStartCounterChanged", 3);
        counter("testSpeedCounter", "testSpeedCounter", &Settings::setTestSpeedCounter,
                &Settings::testSpeedCounter, "testSpeedCounterChanged", 7);
        counter("alreadyAskedRatingCounter", "alreadyAskedRatingCounter",
                &Settings::setAlreadyAskedRatingCounter, &Settings::alreadyAskedRatingCounter,
                "alreadyAskedRatingCounterChanged", 2);
        // 45.0 as a double, so the comparison matches the double the getter returns.
        QTest::newRow("autoChangeInterval")
            << Key {general,
                    "autoChangeInterval",
                    [](Settings &s) { s.setAutoChangeInterval(2.5); },
                    [](Settings &s) { s.setAutoChangeInterval(45); },
                    [](const Settings &s) { return QVariant(s.autoChangeInterval()); },
                    2.5,
                    45.0,
                    "autoChangeIntervalChanged"};
        // The read reduces the list to whether it equals the defaults, hence true after write and
        // false after writeOther.
        QTest::newRow("wifidetails")
            << Key {general,
                    "wifidetails",
                    [](Settings &s) { s.setWifiDetails(WifiDetailManager::defaultItems()); },
                    [](Settings &s) { s.setWifiDetails(someColumnsHidden()); },
                    [](const Settings &s) {
                        return QVariant(s.wifiDetails<WifiDetailItem>()
                                        == WifiDetailManager::defaultItems());
                    },
                    true,
                    false,
                    "wifiDetailsChanged"};
        QTest::newRow("wifidetails.damaged")
            << Key {general,
                    "wifidetails.damaged",
                    [](Settings &s) { s.setWifiDetailsDamaged(QStringLiteral("no list")); },
                    [](Settings &s) { s.setWifiDetailsDamaged(QVariant()); },
                    [](const Settings &s) { return s.wifiDetailsDamaged(); },
                    QStringLiteral("no list"),
                    QVariant(),
                    "wifiDetailsDamagedChanged"};
        QTest::newRow("UsageReporter/appSecret")
            << Key {"UsageReporter",
                    "appSecret",
                    [](Settings &s) { s.setUsageReporterAppSecret(QStringLiteral("s3cret")); },
                    [](Settings &s) { s.setUsageReporterAppSecret(std::nullopt); },
                    [](const Settings &s) { return text(s.usageReporterAppSecret()); },
                    QStringLiteral("s3cret"),
                    QVariant(),
                    "usageReporterAppSecretChanged"};
        // Every endpoint key, each stored under the Endpoints section by its name.
        const QList<std::pair<Endpoints::Key, QString>> endpoints {
            {Endpoints::SpeedtestConfigUrl, "speedtestConfigUrl"},
            {Endpoints::SpeedtestServersUrl, "speedtestServersUrl"},
            {Endpoints::SpeedtestServersStaticUrl, "speedtestServersStaticUrl"},
            {Endpoints::MakerServerListUrl, "makerServerListUrl"},
            {Endpoints::PublicAddressUrl, "publicAddressUrl"},
            {Endpoints::PingUrl, "pingUrl"},
            {Endpoints::DownloadUrl, "downloadUrl"},
            {Endpoints::AdServerBaseUrl, "adServerBaseUrl"},
            {Endpoints::ContactUrl, "contactUrl"},
            {Endpoints::StoreReviewUrl, "storeReviewUrl"},
        };
        for (const auto &entry : endpoints) {
            // A plain copy: clang 14 cannot capture structured bindings in a lambda.
            const Endpoints::Key endpoint = entry.first;
            const QString &name = entry.second;
            // Each endpoint's URL ends in its own key name, which makes every row's value
            // distinct.
            const QString url = "http://127.0.0.1:8080/" + name;
            QTest::addRow("Endpoints/%s", qPrintable(name))
                << Key {"Endpoints",
                        name,
                        [=](Settings &s) { s.setEndpoint(endpoint, url); },
                        [=](Settings &s) { s.setEndpoint(endpoint, std::nullopt); },
                        [=](const Settings &s) { return text(s.endpoint(endpoint)); },
                        url,
                        QVariant(),
                        "endpointChanged"};
        }
        // A list of two, compared as a QStringList after reading back.
        const QStringList sites {"127.0.0.1:1", "127.0.0.2:2"};
        QTest::newRow("Endpoints/pingSites")
            << Key {"Endpoints",
                    "pingSites",
                    [=](Settings &s) { s.setPingSites(sites); },
                    [](Settings &s) { s.setPingSites(std::nullopt); },
                    [](const Settings &s) {
                        const auto read = s.pingSites();
                        return read ? QVariant(*read) : QVariant();
                    },
                    sites,
                    QVariant(),
                    "pingSitesChanged"};
        const QString bssids = QStringLiteral("3c:37:86:10:20:31;3c:37:86:10:20:32");
        // writeOther keeps one bssid instead of removing the key, so otherExpected is not null.
        QTest::newRow("KnownBSSIDs")
            << Key {"KnownBSSIDs",
                    "x486f6d65", // "Home"
                    [=](Settings &s) { s.setKnownBSSIDs("Home", bssids); },
                    [](Settings &s) { s.setKnownBSSIDs("Home", "3c:37:86:10:20:31"); },
                    [](const Settings &s) { return text(s.knownBSSIDs("Home")); },
                    bssids,
                    "3c:37:86:10:20:31",
                    "knownBSSIDsChanged"};
    }

    // Written through the settings, each key reads as the file of earlier versions had it, reads
    // back, and tells of a change once: never for the value held, also when it comes from the file.
    void keysKeepTheirFormat()
    {
        QFETCH(Key, key);
        // The change signal is found by name and must exist before anything is written.
        const QMetaMethod changed = signalNamed(key.signal);
        QVERIFY(changed.isValid());
        const QByteArray expected = fixtureLines(key.section, key.name);
        QVERIFY(!expected.isEmpty());
        {
            UserDefaults defaults(path());
            Settings &settings = Settings::of(defaults);
            QSignalSpy spy(&settings, changed);
            key.write(settings);
            // A second write of the same value must emit nothing more.
            QCOMPARE(spy.size(), key.firstWriteChanges ? 1 : 0);
            key.write(settings);
            QCOMPARE(spy.size(), key.firstWriteChanges ? 1 : 0);
            // Flushed before comparing, so the file on disk holds exactly what was written.
            QVERIFY(settings.synchronize());
        }
        // Byte for byte, the file holds only this key's header and line.
        QCOMPARE(readAll(path()), expected);

        UserDefaults reopened(path());
        Settings &settings = Settings::of(reopened);
        // The value comes back through a freshly opened store, read from the file.
        QCOMPARE(key.read(settings), key.expected);
        QSignalSpy spy(&settings, changed);
        key.write(settings);
        // Writing the value already held from the file emits nothing.
        QCOMPARE(spy.size(), 0);
        key.writeOther(settings);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(key.read(settings), key.otherExpected);
        key.writeOther(settings);
        QCOMPARE(spy.size(), 1);
        // A removed key must be gone from the store; keys under General are looked up without a
        // section prefix.
        if (key.otherExpected.isNull())
            QVERIFY(!reopened.contains(key.section == u"General" ? key.name
                                                                 : key.section + u'/' + key.name));
    }

    // The fixture as a whole reads through the typed getters.
    void fixtureReads()
    {
        // init removed the target first, since QFile::copy does not overwrite.
        QFile::copy(QStringLiteral(LINKPACE_FIXTURES "/settings/every-key.ini"), path());
        UserDefaults defaults(path());
        const Settings &settings = Settings::of(defaults);
        QCOMPARE(settings.autoLogin(), true);
        QCOMPARE(settings.displayLinkpaceStatusBar(), false);
        QCOMPARE(settings.testSpeedCounter(), 7);
        QCOMPARE(settings.autoChangeInterval(), 2.5);
        QCOMPARE(settings.wifiDetails<WifiDetailItem>(), WifiDetailManager::defaultItems());
        QCOMPARE(settings.endpoint(Endpoints::ContactUrl), "http://127.0.0.1:8080/contactUrl");
        QCOMPARE(settings.pingSites(), (QStringList {"127.0.0.1:1", "127.0.0.2:2"}));
        QCOMPARE(settings.knownBSSIDs("Home"), "3c:37:86:10:20:31;3c:37:86:10:20:32");
        // Network names are looked up case-sensitively: another spelling of the same name finds
        // nothing.
        QCOMPARE(settings.knownBSSIDs("home"), std::nullopt);
    }
};

// The settings tests need no widgets.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
