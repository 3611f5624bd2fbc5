// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterListRecords.h"

#include "Basics/OutsideText.h"
#include "Scanner/Records/FilterListGrouping.h"
#include "Scanner/Records/FilterListOutlineModel.h"
#include "Scanner/Records/WifiFilterType.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace Linkpace;

namespace {

// Collects the item names in model order so that whole groups can be compared in one go.
QStringList names(const FilterListItems &items)
{
    QStringList shown;
    for (const auto &item : items)
        shown.append(item->itemName());
    return shown;
}

// Records named by their bytes, as a radio hands them in; an empty one is a hidden network.
WifiDetailResultList namedByBytes(const QByteArrayList &ssids)
{
    // An empty SSID is shown as "Hidden Network" but keeps its empty bytes, so it stays apart from
    // a network actually called that.
    WifiDetailResultList records;
    for (const QByteArray &bytes : ssids)
        records.append(filterRecord(bytes.isEmpty() ? QStringLiteral("Hidden Network")
                                                    : QString::fromUtf8(bytes),
                                    {}, bytes));
    return records;
}

FilterListGroups networkNames(const QStringList &ssids)
{
    FilterListGroups groups;
    // Takes the first group from a full grouping and places it in the NetworkName slot; every
    // other slot stays default-constructed.
    groups[size_t(FilterGroup::NetworkName)] = groupFilterLists(filterRecords(ssids))[0];
    return groups;
}

std::shared_ptr<FilterListOutlineModel> outline()
{
    QList<std::shared_ptr<WifiFilterListModel>> lists;
    // One list model per group, named by its index; the outline shows one top-level row for each.
    for (int group = 0; group < kFilterGroupCount; ++group)
        lists.append(std::make_shared<WifiFilterListModel>(QString::number(group)));
    return std::make_shared<FilterListOutlineModel>(lists);
}

} // namespace

class tst_FilterListGrouping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tests run in the C locale, where the order must still be English with numbers by value.
    void order_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("sorted");
        // "a9" comes before "a10" because digit runs compare by value, and the second "b" merges
        // into the first.
        QTest::newRow("numbers by value, duplicates merged")
            << QStringList {"b", "a10", "a9", "b"} << QStringList {"a9", "a10", "b"};
        QTest::newRow("case ignored, accents after the plain letter")
            << QStringList {"Zeta", "alpha", "Éclair", "eclair", "Beta"}
            << QStringList {"alpha", "Beta", "eclair", "Éclair", "Zeta"};
        QTest::newRow("an empty key is a value like any other")
            << QStringList {"x", "", "x"} << QStringList {"", "x"};
        // These collate equal; their code points decide, the same on every run.
        QTest::newRow("names that collate alike")
            << QStringList {"home", QStringLiteral("Ho\u200Bme"), "Home",
                            QStringLiteral("Ho\u0001me")}
            << QStringList {QStringLiteral("Ho\u0001me"), "Home", QStringLiteral("Ho\u200Bme"),
                            "home"};
        // U+E0001 is stored as a surrogate pair starting at 0xDB40, which is below 0xFEFF, so a
        // plain UTF-16 comparison would put it first; the expected order shows a comparison by
        // whole code point.
        QTest::newRow("code points past U+FFFF after U+FEFF")
            << QStringList {QString::fromUcs4(U"Ho\U000E0001me"), QStringLiteral("Ho\uFEFFme")}
            << QStringList {QStringLiteral("Ho\uFEFFme"), QString::fromUcs4(U"Ho\U000E0001me")};
    }

    void order()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, sorted);
        QCOMPARE(names(groupFilterLists(filterRecords(given))[0]), sorted);
        // Reversed input must give the same result, so ties never fall back on the order records
        // arrive in.
        std::reverse(given.begin(), given.end());
        QCOMPARE(names(groupFilterLists(filterRecords(given))[0]), sorted);
    }

    void eachGroupKeysOneFieldOfTheFirstSighting()
    {
        auto detail = std::make_shared<WifiDetail>();
        detail->ssid = "Home";
        detail->strModes = "a/ac/n";
        detail->strBandWidth = "80 MHz";
        detail->strSecurity = "WPA2 Personal";
        detail->vendor = "Cisco";
        // The copy keeps every field and changes only the SSID, so each group except network names
        // ends up with a single shared value.
        auto second = std::make_shared<WifiDetail>(*detail);
        second->ssid = "Café";
        const WifiDetailResultList records = {std::make_shared<WifiDetailResult>(detail),
                                              std::make_shared<WifiDetailResult>(second)};
        const FilterListGroups groups = groupFilterLists(records);
        QCOMPARE(names(groups[size_t(FilterGroup::NetworkName)]), (QStringList {"Café", "Home"}));
        QCOMPARE(names(groups[size_t(FilterGroup::Mode)]), QStringList {"a/ac/n"});
        QCOMPARE(names(groups[size_t(FilterGroup::ChannelWidth)]), QStringList {"80 MHz"});
        QCOMPARE(names(groups[size_t(FilterGroup::Security)]), QStringList {"WPA2 Personal"});
        QCOMPARE(names(groups[size_t(FilterGroup::Vendor)]), QStringList {"Cisco"});
        // A shared value holds its records in the order they were handed in.
        QCOMPARE(groups[size_t(FilterGroup::Vendor)][0]->wifiDetails(), records);
        // "Café" sorts first, so "Home" is row 1 and holds only the first record.
        QCOMPARE(groups[size_t(FilterGroup::NetworkName)][1]->wifiDetails(),
                 WifiDetailResultList {records[0]});
    }

    void filterTypesByRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("type"); // -1: none
        // The rows cover both ends of the names, a lookup that respects letter case, and an empty
        // string that matches nothing.
        QTest::newRow("first") << "NetworkName" << int(WifiFilterType::NetworkName);
        QTest::newRow("access point") << "AccessPoint" << int(WifiFilterType::AccessPoint);
        QTest::newRow("last") << "Vendor" << int(WifiFilterType::Vendor);
        QTest::newRow("letter case counts") << "vendor" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void filterTypesByRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(int, type);
        const auto made = wifiFilterType(raw);
        QCOMPARE(made ? int(*made) : -1, type);
        if (made)
            QCOMPARE(rawValue(*made), raw);
    }

    // Two networks whose names show alike but differ in bytes are two values, each shown as its
    // text; the same bytes are one value.
    void namesGoByTheirBytes_data()
    {
        QTest::addColumn<QByteArrayList>("ssids");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("members");
        // Two of the three byte strings are identical; the two distinct ones show the same
        // replacement-character text yet stay two values, with 1 and 2 members.
        QTest::newRow("bytes UTF-8 cannot decode")
            << QByteArrayList {"a\377b", "a\376b", "a\377b"}
            << QStringList {QStringLiteral("a\uFFFDb"), QStringLiteral("a\uFFFDb")}
            << QList<int> {1, 2};
        QTest::newRow("a hidden network beside one named like it")
            << QByteArrayList {"Hidden Network", "", ""}
            << QStringList {"Hidden Network", "Hidden Network"} << QList<int> {1, 2};
    }

    void namesGoByTheirBytes()
    {
        QFETCH(QByteArrayList, ssids);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, members);
        const FilterListItems items = groupFilterLists(namedByBytes(ssids))[0];
        QCOMPARE(names(items), shown);
        QList<int> counts;
        for (const auto &item : items) {
            counts.append(int(item->wifiDetails().size()));
            for (const auto &record : item->wifiDetails())
                QCOMPARE(record->wifiDetail()->ssidData,
                         item->wifiDetails().front()->wifiDetail()->ssidData);
        }
        QCOMPARE(counts, members);
    }

    // A held row stays on its own value when another shows alike.
    void theOutlineFollowsNamesByTheirBytes()
    {
        auto model = outline();
        FilterListGroups groups;
        // It starts with two look-alike values, and row 1 is kept through a persistent index.
        groups[0] = groupFilterLists(namedByBytes({"a\376b", "a\377b"}))[0];
        model->setChildren(groups);
        const QModelIndex group = model->index(0, 0);
        const QPersistentModelIndex held = model->index(1, 0, group);
        // Both rows show the same text, so only ssidData tells which value the held row is on.
        QCOMPARE(model->itemAt(held)->wifiDetails()[0]->wifiDetail()->ssidData, "a\377b");
        // The regrouping adds a third look-alike; the held index must move to row 2 and still
        // carry the same bytes, not stay at row 1 or shift to another look-alike.
        groups[0] = groupFilterLists(namedByBytes({"a\377b", "a\376b", "a\200b"}))[0];
        model->setChildren(groups);
        QCOMPARE(held.row(), 2);
        QCOMPARE(model->itemAt(held)->wifiDetails()[0]->wifiDetail()->ssidData, "a\377b");
    }

    // Rows a view holds on to follow their value across a regrouping; a vanished value's are
    // dropped. The counts follow the values.
    void theOutlineFollowsHeldRowsByValue()
    {
        auto model = outline();
        // The tester checks the model's structure on every change and reports failures through
        // QtTest.
        QAbstractItemModelTester tester(model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), kFilterGroupCount);
        // Before setChildren every group row exists but is empty: a count of 0 and no children.
        QCOMPARE(model->index(0, 0).data(FilterListOutlineModel::FilterCountRole), 0);
        QVERIFY(!model->hasChildren(model->index(0, 0)));

        model->setChildren(networkNames({"b", "d"}));
        const QModelIndex group = model->index(0, 0);
        const QPersistentModelIndex b = model->index(0, 0, group);
        const QPersistentModelIndex d = model->index(1, 0, group);
        // What is shown goes through displayText, while itemName keeps the raw value.
        QCOMPARE(b.data().toString(), displayText("b"));

        // "a" lands before "b" and moves it to row 1, and "d" is gone, so its persistent index
        // becomes invalid.
        model->setChildren(networkNames({"a", "b", "c"}));
        QCOMPARE(b.row(), 1);
        QCOMPARE(b.parent(), group);
        QCOMPARE(model->itemAt(b)->itemName(), "b");
        QVERIFY(!d.isValid());
        // The group's count role follows the new set of three values.
        QCOMPARE(group.data(FilterListOutlineModel::FilterCountRole), 3);
        QCOMPARE(model->flags(b),
                 Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
        QCOMPARE(model->flags(group), Qt::ItemIsEnabled); // never selectable
    }

    // Values are shown as safe plain text; the identity stays the text as held.
    void valuesShowAsSafeText()
    {
        auto model = outline();
        // It mixes markup, a right-to-left override and a control character.
        const QString hostile = QStringLiteral("<b>x</b>\u202E\u0001");
        model->setChildren(networkNames({hostile}));
        const QModelIndex value = model->index(0, 0, model->index(0, 0));
        // The shown text is displayText's rendering, itemName keeps the original string, and no
        // tooltip is offered.
        QCOMPARE(value.data().toString(), displayText(hostile));
        QCOMPARE(model->itemAt(value)->itemName(), hostile);
        QVERIFY(!value.data(Qt::ToolTipRole).isValid());
    }
};

QTEST_GUILESS_MAIN(tst_FilterListGrouping)
#include "tst_FilterListGrouping.moc"
