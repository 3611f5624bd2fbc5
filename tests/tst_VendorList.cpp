// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scanner/Records/VendorList.h"

#include <QTest>

using namespace Linkpace;

class tst_VendorList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixture holds four entries. BSSID case and separators do not matter, a repeated prefix
    // takes the later line's name, tab separators and CRLF are accepted, and names are read as
    // UTF-8. An empty, too short or non-hex BSSID finds nothing.
    void lookups_data()
    {
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<std::optional<QString>>("vendor");
        const auto none = std::optional<QString>();
        QTest::newRow("trimmed, later line wins")
            << "00:00:0c:12:34:56" << std::optional<QString>("Later Cisco");
        QTest::newRow("upper-case BSSID")
            << "00:00:0C:12:34:56" << std::optional<QString>("Later Cisco");
        QTest::newRow("tab separated, CRLF")
            << "00:50:F2:00:00:01" << std::optional<QString>("Microsoft Corp.");
        QTest::newRow("signed OUI line")
            << "00:00:0d:00:00:00" << std::optional<QString>("Signed Entry");
        QTest::newRow("UTF-8 name")
            << "c0:ff:ee:00:00:00" << std::optional<QString>("Café Networks ☕");
        QTest::newRow("unknown maker") << "02:00:00:00:00:01" << none;
        QTest::newRow("empty BSSID") << "" << none;
        QTest::newRow("fewer than six digits") << "00:00:0" << none;
        QTest::newRow("not hex") << "zz:00:0c:00:00:00" << none;
        // Without colons, the first six hex digits are still taken as the prefix.
        QTest::newRow("no separators") << "00000c123456" << std::optional<QString>("Later Cisco");
    }

    void lookups()
    {
        QFETCH(QString, bssid);
        QFETCH(std::optional<QString>, vendor);
        // Static, so the fixture is loaded once and shared by all rows.
        static const VendorList list = VendorList::load(LINKPACE_FIXTURES "/vendors/vendors.txt");
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.vendorName(bssid), vendor);
    }

    // A missing file and a file that is not valid UTF-8 both give an empty list, never a partial
    // one.
    void unreadableListsAreEmpty()
    {
        QCOMPARE(VendorList::load(LINKPACE_FIXTURES "/vendors/missing.txt").size(), 0);
        QCOMPARE(VendorList::load(LINKPACE_FIXTURES "/vendors/not-utf8.txt").size(), 0);
    }

    // The list made from the IEEE registry at build time knows the common makers.
    void builtInList()
    {
        // Called without an argument, load() reads the built-in list.
        const VendorList list = VendorList::load();
        QVERIFY(list.size() > 20000);
        QCOMPARE(list.vendorName(u"00:00:0c:00:00:01").value_or(QString()).contains("Cisco"), true);
    }
};

QTEST_GUILESS_MAIN(tst_VendorList)
#include "tst_VendorList.moc"
