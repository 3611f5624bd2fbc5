// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow/KnownBSSIDs.h"
#include "Platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

namespace {

// A network's list in the settings file: under its name's bytes, hex-encoded.
QString knownBSSIDsKey(const QByteArray &ssid)
{
    // The key is the group "KnownBSSIDs", a slash, then the name's raw bytes passed through
    // UserDefaults::outsideTextKey, so the tests build it the same way the code under test must
    // for a stored list to be found.
    return UserDefaults::outsideTextKey(QStringLiteral("KnownBSSIDs"), ssid);
}
// Two access-point addresses that differ in a single digit, so a match on one can never come from
// a shared prefix alone.
const QString kFirst = QStringLiteral("3c:37:86:10:20:31");
const QString kSecond = QStringLiteral("3c:37:86:10:20:41");
// Network names are bytes, not text; every list in these tests lives under this name unless a row
// says otherwise.
const QByteArray kHome = QByteArrayLiteral("Lindgren-Home");
} // namespace

// Every test works on one INI file in a temporary folder that lives as long as the test object.
class tst_KnownBSSIDs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The same path serves every test function, so whatever one test leaves in it would be seen by
    // the next without init().
    QString path() const { return m_dir.filePath(QStringLiteral("Linkpace.ini")); }

private Q_SLOTS:
    // QTest calls init() before each test function and before each data row, so every row starts
    // with no settings file at all.
    void init() { QFile::remove(path()); }

    // The stored column is the list written under kHome before the check, with nullopt meaning the
    // key is never written; check is the answer cast to int: -1 where nothing can be decided, 0
    // for a known access point, 1 for a new one.
    void checks_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<int>("check");
        const auto none = std::optional<QString>();
        const auto one = std::optional<QString>(kFirst);
        // An empty name answers -1 even though the list under kHome holds the very BSSID asked
        // about.
        QTest::newRow("no SSID") << one << QByteArray() << kFirst << -1;
        // An empty BSSID answers -1 even with a list in place.
        QTest::newRow("no BSSID") << one << kHome << QString() << -1;
        // With no list and with an empty list the answer is the same -1: neither counts as a
        // network seen before.
        QTest::newRow("no list") << none << kHome << kFirst << -1;
        QTest::newRow("empty list") << std::optional<QString>("") << kHome << kFirst << -1;
        QTest::newRow("known") << one << kHome << kFirst << 0;
        // Entries in a list are joined by ';', and a BSSID anywhere in it counts, not only the
        // first.
        QTest::newRow("second of two")
            << std::optional<QString>(kFirst + ';' + kSecond) << kHome << kSecond << 0;
        // "10:20:3" is no whole entry, only a run of characters inside kFirst, and still answers
        // 0: the check looks for the BSSID within the stored string.
        QTest::newRow("part of a longer entry (substring test)") << one << kHome << "10:20:3" << 0;
        // A list exists for the name but lacks this BSSID: 1, the case that leads to a warning.
        QTest::newRow("new access point") << one << kHome << kSecond << 1;
    }

    // A fresh UserDefaults over the emptied file; the list is written only when the row has one,
    // and always under kHome, whatever name the row asks about.
    void checks()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QByteArray, ssid);
        QFETCH(QString, bssid);
        QFETCH(int, check);
        UserDefaults defaults(path());
        if (stored)
            defaults.set(knownBSSIDsKey(kHome), *stored);
        // The enum answer is cast to int so it can be compared with the row's -1, 0 or 1.
        QCOMPARE(int(KnownBSSIDs(defaults).checkKnownBSSID(ssid, bssid)), check);
    }

    // The list column is what should stand under kHome after trustBSSID, read back from the file;
    // nullopt means the key must still be absent.
    void trusting_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<std::optional<QString>>("list");
        const auto none = std::optional<QString>();
        const auto one = std::optional<QString>(kFirst);
        // First sighting: the list is created with just this BSSID.
        QTest::newRow("first sighting") << none << kFirst << one;
        // An empty stored list gains the BSSID with no leading ';'.
        QTest::newRow("empty list") << std::optional<QString>("") << kFirst << one;
        // A further access point is appended after a ';'.
        QTest::newRow("second access point")
            << one << kSecond << std::optional<QString>(kFirst + ';' + kSecond);
        // A BSSID already in the list is not added a second time.
        QTest::newRow("already known") << one << kFirst << one;
        // Four characters are too few: "3c:3" is not recorded, and no key is created either.
        QTest::newRow("4 characters, no list") << none << "3c:3" << none;
        // A four-character BSSID leaves an existing list untouched.
        QTest::newRow("4 characters, a list") << one << "ab:c" << one;
        // Five characters are enough: "3c:37" becomes the whole list.
        QTest::newRow("5 characters") << none << "3c:37" << std::optional<QString>("3c:37");
        // An empty BSSID changes nothing.
        QTest::newRow("empty BSSID") << one << QString() << one;
    }

    // The first UserDefaults lives only inside the inner scope, so it is gone before a second one
    // opens the same path; the comparison then sees only what the first left in the file.
    void trusting()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, bssid);
        QFETCH(std::optional<QString>, list);
        {
            UserDefaults defaults(path());
            if (stored)
                defaults.set(knownBSSIDsKey(kHome), *stored);
            KnownBSSIDs(defaults).trustBSSID(kHome, bssid);
        }
        UserDefaults reopened(path()); // what reached the file
        // list() answers with an optional, so an absent key and an empty string stay distinct.
        QCOMPARE(KnownBSSIDs(reopened).list(kHome), list);
    }

    // Reads the file with QSettings directly, bypassing UserDefaults, to see the exact key that
    // was written.
    void theListLivesUnderTheNamesBytes()
    {
        {
            UserDefaults defaults(path());
            KnownBSSIDs(defaults).trustBSSID(kHome, kFirst);
        }
        QSettings file(path(), QSettings::IniFormat);
        // Exactly one key in the file: the group, a slash, 'x', then each of kHome's 13 bytes as
        // two lowercase hex digits, 26 digits in all.
        QCOMPARE(file.allKeys(), QStringList {"KnownBSSIDs/x4c696e646772656e2d486f6d65"});
        // The value is the BSSID alone, as the first sighting stores it.
        QCOMPARE(file.value("KnownBSSIDs/x4c696e646772656e2d486f6d65").toString(), kFirst);
    }

    // Names chosen to collide with other settings if they were used as keys directly: other
    // settings' names, the group itself, paths with slashes, markup and format strings, invalid
    // bytes, the longest Wi-Fi name and an empty one.
    void hostileNamesTouchNoOtherKey_data()
    {
        QTest::addColumn<QByteArray>("ssid");
        QTest::newRow("a setting's name") << QByteArray("AutoLogin");
        QTest::newRow("another setting") << QByteArray("UUID");
        QTest::newRow("the group") << QByteArray("KnownBSSIDs");
        QTest::newRow("a path") << QByteArray("a/b");
        QTest::newRow("a path into the group") << QByteArray("KnownBSSIDs/x4c696e");
        // With its double slash folded to one, this name would spell the Endpoints/contactUrl
        // setting.
        QTest::newRow("folded slashes") << QByteArray("Endpoints//contactUrl");
        QTest::newRow("markup and format") << QByteArray("<b>&amp;</b> %1 [x]=y;z");
        // The length is given explicitly because the bytes contain a zero, which would otherwise
        // end the literal early.
        QTest::newRow("invalid UTF-8 and controls") << QByteArray("\xff\xfe\n\r\x00\x1b", 6);
        // 32 bytes is the longest name Wi-Fi allows.
        QTest::newRow("32 bytes") << QByteArray(32, 'W');
        QTest::newRow("hidden (empty)") << QByteArray();
    }

    // Four settings are seeded, including kHome's list, then kSecond is trusted under the hostile
    // name; afterwards every seeded value must read back unchanged and exactly one key added.
    void hostileNamesTouchNoOtherKey()
    {
        QFETCH(QByteArray, ssid);
        const QVariantMap before {
            {"AutoLogin", true},
            {"UUID", "4B1C5C4E-3F0A-4C5B-9C39-0A4C1E2D3F40"},
            {"Endpoints/contactUrl", "https://127.0.0.1/contact"},
            {knownBSSIDsKey(kHome), kFirst},
        };
        {
            UserDefaults defaults(path());
            for (auto value = before.cbegin(); value != before.cend(); ++value)
                defaults.set(value.key(), value.value());
            KnownBSSIDs known(defaults);
            known.trustBSSID(ssid, kSecond);
            // For a non-empty name the list just written makes kSecond known; the empty name
            // answers Unknown to any check.
            QCOMPARE(known.checkKnownBSSID(ssid, kSecond),
                     ssid.isEmpty() ? KnownBSSIDs::Unknown : KnownBSSIDs::Known);
            // kFirst is only in kHome's list, not in the hostile name's list, so it shows up as a
            // new access point there: the two lists stay apart.
            QCOMPARE(known.checkKnownBSSID(ssid, kFirst),
                     ssid.isEmpty() ? KnownBSSIDs::Unknown : KnownBSSIDs::NewAccessPoint);
        }
        QSettings file(path(), QSettings::IniFormat);
        // One key more than was seeded, in every row: even the empty name gets a list key of its
        // own, though checks on it answer Unknown.
        QCOMPARE(file.allKeys().size(), before.size() + 1);
        for (auto value = before.cbegin(); value != before.cend(); ++value)
            QCOMPARE(file.value(value.key()).toString(), value.value().toString());
        // The hostile name's list holds only kSecond.
        QCOMPARE(file.value(knownBSSIDsKey(ssid)).toString(), kSecond);
    }
};

QTEST_GUILESS_MAIN(tst_KnownBSSIDs)
#include "tst_KnownBSSIDs.moc"
