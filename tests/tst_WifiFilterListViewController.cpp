// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "FilterListRecords.h"
#include "SceneClient.h"

#include "Basics/OutsideText.h"
#include "Resources/Resources.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Sidebar/FilterListHeaderView.h"
#include "Scanner/Sidebar/WifiFilterListViewController.h"

#include <QApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace Linkpace;

namespace {

// The sidebar's owner: what it was told, and whether the outline had a selection by then.
class Chooser final : public QObject
{
    Q_OBJECT
public:
    // Keeps the sidebar's outline so that, when the signal arrives, it can check whether the
    // outline had already selected a row.
    explicit Chooser(WifiFilterListViewController &sidebar) : m_outline(sidebar.outlineView())
    {
        connect(&sidebar, &WifiFilterListViewController::filterListDidSelect, this,
                &Chooser::filterListDidSelect);
    }
    // Every item the sidebar reported, in order, including a null item each time a choice is
    // cleared.
    QList<FilterListItemPtr> heard;
    // Runs alongside heard, one entry per report; valueClicksChoose expects false here, so the
    // owner is told before the outline selects the row.
    QList<bool> selectedWhenTold;

private:
    // Appends to both lists in the same call so an index into heard also indexes selectedWhenTold.
    void filterListDidSelect(const FilterListItemPtr &item)
    {
        heard.append(item);
        selectedWhenTold.append(m_outline->selectionModel()->hasSelection());
    }

    QTreeView *m_outline;
};

// A scene's first scan merged into records and handed to a sidebar, as the window does.
class SceneFeed final : public QObject
{
    Q_OBJECT
public:
    // Each discovery update goes through the handler, and only then reaches the sidebar, in the
    // same order as the window.
    SceneFeed(WifiDiscovery &discovery, WifiFilterListViewController &sidebar) : m_sidebar(sidebar)
    {
        connect(&discovery, &WifiDiscovery::wifiDiscoveryDidUpdate, this,
                &SceneFeed::wifiDiscoveryDidUpdate);
    }
    // Holds the merged records across batches, so every regrouping sees all networks seen so far
    // and not only the latest batch.
    WifiDetailResultHandler handler;

private:
    void wifiDiscoveryDidUpdate(const WifiDetailBatch &batch)
    {
        // The callback receives the whole merged list, which is what updateFilters is given.
        handler.mergeScanBatch(
            batch, [this](const WifiDetailResultList &all) { m_sidebar.updateFilters(all); });
    }

    // A reference, so the feed must be destroyed before the sidebar; the tests declare it after
    // Shown, which gives that order.
    WifiFilterListViewController &m_sidebar;
};

// A sidebar on screen with its owner.
struct Shown
{
    // chooser(sidebar) depends on sidebar being declared before chooser, so the sidebar already
    // exists when the owner connects to it.
    Shown() : chooser(sidebar)
    {
        sidebar.resize(260, 640);
        // Shown, and tall enough for the unfolded groups, so mouse clicks on the viewport land on
        // rows with real geometry.
        sidebar.show();
    }
    QAbstractItemModel *outline() const { return sidebar.outlineView()->model(); }
    // The top-level row of a group is its FilterGroup value, so the enum order must match the
    // order of the five groups and of lists().
    QModelIndex group(FilterGroup which) const { return outline()->index(int(which), 0); }
    // Looks the name up among the group's items and takes the outline row at the same position;
    // this holds only while model rows follow the order of children(). Gives an invalid index when
    // no value has that name.
    QModelIndex value(FilterGroup which, const QString &name) const
    {
        const auto &children = sidebar.lists()[int(which)]->children();
        for (int row = 0; row < children.size(); ++row) {
            if (children[row]->itemName() == name)
                return outline()->index(row, 0, group(which));
        }
        return {};
    }
    // Regroups and waits until the groups are shown.
    void regroup(const WifiDetailResultList &records)
    {
        // The spy is made before updateFilters because installing the groups may happen later;
        // QTRY_COMPARE runs the event loop until exactly one layoutChanged has come or the timeout
        // passes.
        QSignalSpy installed(outline(), &QAbstractItemModel::layoutChanged);
        sidebar.updateFilters(records);
        QTRY_COMPARE(installed.size(), 1);
    }
    void click(const QModelIndex &row)
    {
        QTreeView *view = sidebar.outlineView();
        // Scrolls first so the row's visualRect lies inside the viewport and its centre is a point
        // the click can hit.
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    }
    FilterListItemPtr selectedRowItem() const
    {
        // Maps the first selected row back to its item through its group's row and its own row;
        // gives a null item when nothing is selected.
        const auto rows = sidebar.outlineView()->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return nullptr;
        return sidebar.lists()[rows.first().parent().row()]->children()[rows.first().row()];
    }

    WifiFilterListViewController sidebar;
    Chooser chooser;
};

// Holds each regrouping's work until the test runs it.
struct HeldRegroupings
{
    explicit HeldRegroupings(WifiFilterListViewController &sidebar)
    {
        // Stores each regrouping's work instead of running it, so a test decides when each one
        // finishes and in which order.
        sidebar.setRegroupExecutor([this](std::function<void()> work) { pending.append(work); });
    }
    // Runs one and delivers what it queued on the main thread.
    void finish(int index)
    {
        // Indexes follow the order of the updateFilters calls: 0 is the oldest.
        pending[index]();
        // The work hands its result to the main thread as a queued call; delivering the posted
        // MetaCall events here installs the groups before finish returns, with no event loop
        // running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    QList<std::function<void()>> pending;
};

} // namespace

class tst_WifiFilterListViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once, before any sidebar exists, so every caption the tests read has already
    // passed through the translations.
    void initTestCase() { Resources::installTranslations(*qApp); }

    void beforeAnyBatch()
    {
        Shown shown;
        // The five groups exist before any batch arrives, each without a count and without values.
        QCOMPARE(shown.outline()->rowCount(), 5);
        QStringList captions;
        for (int row = 0; row < 5; ++row) {
            const QModelIndex group = shown.outline()->index(row, 0);
            captions.append(group.data().toString());
            QCOMPARE(FilterListHeaderView::filterCount(group), std::nullopt);
            QVERIFY(!shown.outline()->hasChildren(group));
        }
        QCOMPARE(captions,
                 (QStringList {"Network Name", "PHY Mode", "Channel Width", "Security", "Vendor"}));
        // The named accessors are the first and last entries of lists(), matching the FilterGroup
        // order of the captions.
        QCOMPARE(shown.sidebar.networkNameListModel(), shown.sidebar.lists()[0]);
        QCOMPARE(shown.sidebar.vendorListModel(), shown.sidebar.lists()[4]);
        // A header with no values under it neither takes the selection nor tells the owner.
        shown.click(shown.group(FilterGroup::Mode));
        QVERIFY(!shown.sidebar.outlineView()->selectionModel()->hasSelection());
        QVERIFY(shown.chooser.heard.isEmpty());
    }

    void countsAndOrderOfAGrouping()
    {
        Shown shown;
        // Four records and three names: both "b" records fall into one value.
        const auto records = filterRecords({"b", "a10", "a9", "b"});
        shown.regroup(records);
        const QModelIndex names = shown.group(FilterGroup::NetworkName);
        QCOMPARE(FilterListHeaderView::filterCount(names), "3"); // values, not networks
        // All four records share one security value, so that group has a single entry.
        QCOMPARE(FilterListHeaderView::filterCount(shown.group(FilterGroup::Security)), "1");
        QStringList shownNames;
        for (int row = 0; row < shown.outline()->rowCount(names); ++row)
            shownNames.append(shown.outline()->index(row, 0, names).data().toString());
        // "a9" comes before "a10", so digits compare as numbers; each caption goes through
        // displayText.
        QCOMPARE(shownNames,
                 (QStringList {displayText("a9"), displayText("a10"), displayText("b")}));
        // "b" is the third value and holds records 0 and 3 in their record order.
        QCOMPARE(shown.sidebar.networkNameListModel()->children()[2]->wifiDetails(),
                 (WifiDetailResultList {records[0], records[3]}));
    }

    // A header folds and unfolds; it is never selected and the choice stays.
    void headerClicksFold()
    {
        Shown shown;
        shown.regroup(filterRecords({"a", "b"}));
        QTreeView *view = shown.sidebar.outlineView();
        const QModelIndex names = shown.group(FilterGroup::NetworkName);
        shown.click(names);
        QVERIFY(view->isExpanded(names));
        // The value row only becomes clickable once the first click has unfolded its group.
        shown.click(shown.value(FilterGroup::NetworkName, "b"));
        const FilterListItemPtr chosen = shown.sidebar.selectedItem();

        const QModelIndex modes = shown.group(FilterGroup::Mode);
        shown.click(modes);
        QVERIFY(view->isExpanded(modes));
        shown.click(modes);
        QVERIFY(!view->isExpanded(modes));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(modes).center());
        QVERIFY(!view->isExpanded(modes)); // two clicks, two folds: shut again

        // Folding and unfolding another group sent nothing after the one choice.
        QCOMPARE(shown.chooser.heard, QList<FilterListItemPtr> {chosen});
        QCOMPARE(shown.selectedRowItem(), chosen);
        QCOMPARE(shown.sidebar.selectedItem(), chosen);
    }

    // Choosing tells the owner before the outline selects the row.
    void valueClicksChoose()
    {
        Shown shown;
        // The second record also gives "b" in the Vendor group, as the click at the end of this
        // test relies on.
        shown.regroup(WifiDetailResultList {filterRecord("a"), filterRecord("b", "b")});
        // Unfolds every group without header clicks, so all value rows have geometry.
        shown.sidebar.outlineView()->expandAll();
        const QModelIndex b = shown.value(FilterGroup::NetworkName, "b");
        shown.click(b);
        // "b" is at index 1 because "a" sorts first.
        const FilterListItemPtr item = shown.sidebar.networkNameListModel()->children()[1];
        QCOMPARE(shown.chooser.heard, QList<FilterListItemPtr> {item});
        QCOMPARE(shown.chooser.selectedWhenTold, QList<bool> {false});
        QCOMPARE(shown.selectedRowItem(), item);
        QCOMPARE(shown.sidebar.selectedItem(), item);
        // selectModel names the group that holds the chosen value.
        QCOMPARE(shown.sidebar.selectModel(), shown.sidebar.networkNameListModel());

        // The same name in another group is another value.
        shown.click(shown.value(FilterGroup::Vendor, "b"));
        QCOMPARE(shown.sidebar.selectModel(), shown.sidebar.vendorListModel());
        QCOMPARE(shown.chooser.heard.size(), 2);
    }

    void aRegroupingKeepsOrDropsTheChoice_data()
    {
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<bool>("kept");
        // "b" appears twice, so when it is found again it holds two records, which the checks
        // below count.
        QTest::newRow("value still there") << QStringList {"a", "b", "b", "c"} << true;
        QTest::newRow("value gone") << QStringList {"a", "c"} << false;
    }

    // Found again: chosen and selected without a word to the owner, which keeps the records of
    // the click; gone: the choice is cleared and the owner told.
    void aRegroupingKeepsOrDropsTheChoice()
    {
        QFETCH(QStringList, later);
        QFETCH(bool, kept);
        Shown shown;
        shown.regroup(filterRecords({"a", "b"}));
        const QModelIndex names = shown.group(FilterGroup::NetworkName);
        shown.click(names);
        shown.click(shown.value(FilterGroup::NetworkName, "b"));
        const FilterListItemPtr clicked = shown.sidebar.selectedItem();

        // The new grouping builds new items; the unfolded group stays unfolded.
        shown.regroup(filterRecords(later));
        QVERIFY(shown.sidebar.outlineView()->isExpanded(names));
        if (!kept) {
            // When the value is gone, the owner is told with a null item after its click.
            QCOMPARE(shown.chooser.heard, (QList<FilterListItemPtr> {clicked, nullptr}));
            QVERIFY(!shown.sidebar.selectedItem());
            QVERIFY(!shown.sidebar.selectModel());
            return;
        }
        // No second report: selectedItem still returns the item that was clicked, while the
        // outline's selected row shows the newly built item.
        QCOMPARE(shown.chooser.heard, QList<FilterListItemPtr> {clicked});
        QCOMPARE(shown.sidebar.selectedItem(), clicked);
        const FilterListItemPtr now = shown.selectedRowItem();
        QVERIFY(now && now != clicked);
        QCOMPARE(now->itemName(), "b");
        QCOMPARE(now->wifiDetails().size(), 2);

        // A fresh click reports the rebuilt item, whose records are the new ones.
        shown.click(shown.value(FilterGroup::NetworkName, "b")); // clicked again: the new records
        QCOMPARE(shown.chooser.heard.last(), now);
    }

    void foldingClearsTheChoice_data()
    {
        QTest::addColumn<bool>("byHeader"); // else by the outline's own folding (arrow, keys)
        QTest::newRow("header click") << true;
        QTest::newRow("outline folds") << false;
    }

    void foldingClearsTheChoice()
    {
        QFETCH(bool, byHeader);
        Shown shown;
        shown.regroup(filterRecords({"a", "b"}));
        const QModelIndex names = shown.group(FilterGroup::NetworkName);
        shown.click(names);
        shown.click(shown.value(FilterGroup::NetworkName, "a"));
        const FilterListItemPtr chosen = shown.sidebar.selectedItem();

        // Either way of folding must clear the choice in the same manner.
        if (byHeader)
            shown.click(names);
        else
            shown.sidebar.outlineView()->collapse(names);
        QCOMPARE(shown.chooser.heard, (QList<FilterListItemPtr> {chosen, nullptr}));
        QVERIFY(!shown.sidebar.selectedItem());
        QVERIFY(!shown.sidebar.outlineView()->selectionModel()->hasSelection());

        // Unfolding and regrouping with the same names does not bring back the cleared choice or
        // report anything.
        shown.click(names); // unfolded again: nothing chosen comes back
        shown.regroup(filterRecords({"a", "b"}));
        QCOMPARE(shown.chooser.heard.size(), 2);
        QVERIFY(!shown.sidebar.outlineView()->selectionModel()->hasSelection());
    }

    void theNewerRegroupingWins_data()
    {
        QTest::addColumn<QList<int>>("finishing");
        QTest::newRow("in order") << QList<int> {0, 1};
        QTest::newRow("out of order") << QList<int> {1, 0};
    }

    void theNewerRegroupingWins()
    {
        QFETCH(QList<int>, finishing);
        Shown shown;
        HeldRegroupings held(shown.sidebar);
        // Neither regrouping runs yet: the older holds one name and the newer holds two.
        shown.sidebar.updateFilters(filterRecords({"a"}));
        shown.sidebar.updateFilters(filterRecords({"a", "x"}));
        // Unfolds the group rows now, so value rows can be clicked as soon as groups are
        // installed.
        shown.sidebar.outlineView()->expandAll();
        held.finish(finishing[0]);
        // Only the newer grouping has "x", so it can be clicked only when that one finished first.
        if (finishing[0] == 1)
            shown.click(shown.value(FilterGroup::NetworkName, "x"));
        held.finish(finishing[1]);

        // In both orders the two-name result is what remains: a late older result does not replace
        // the newer one.
        QCOMPARE(shown.sidebar.networkNameListModel()->children().size(), 2);
        if (finishing[0] == 1) { // the older, smaller result came late: the choice stands
            QCOMPARE(shown.sidebar.selectedItem()->itemName(), "x");
            QCOMPARE(shown.chooser.heard.size(), 1);
            QCOMPARE(shown.selectedRowItem()->itemName(), "x");
        }
    }

    void deletedWhileRegrouping()
    {
        // Collects lines printed to the console while it lives, so the destruction message can be
        // checked.
        ConsoleCapture console;
        auto sidebar = std::make_unique<WifiFilterListViewController>();
        HeldRegroupings held(*sidebar);
        sidebar->updateFilters(filterRecords({"a", "b"}));
        // Destroys the sidebar while its regrouping is still held.
        sidebar.reset();
        QCOMPARE(console.lines(), QStringList {"filter list deinit"});
        // Running the held work after that must return without reaching the destroyed sidebar.
        held.finish(0); // its groups reach no one
    }

    // Markup, controls, a right-to-left override, invalid UTF-8, 32 bytes, a hidden name.
    void hostileNames()
    {
        Shown shown;
        auto client = sceneClient(LINKPACE_FIXTURES "/scenes/hostile-groups.json");
        // An empty vendor list, so the checks here depend only on the scene's names.
        WifiDiscovery discovery(*client, VendorList());
        SceneFeed feed(discovery, shown.sidebar);
        // Made before the scan starts, so the first grouping cannot arrive before the spy is
        // listening.
        QSignalSpy installed(shown.outline(), &QAbstractItemModel::layoutChanged);
        discovery.startScan();
        QTRY_COMPARE(installed.size(), 1);
        // Stopped after the first grouping, so no later batch changes the groups being checked.
        discovery.stopScan();

        const QModelIndex names = shown.group(FilterGroup::NetworkName);
        // Seven networks, seven values: two names decode alike but differ in their bytes.
        QCOMPARE(shown.outline()->rowCount(names), 7);
        // Collects the raw SSID bytes of each value whose name decodes to the same
        // replacement-character text.
        QSet<QByteArray> cafes;
        for (const auto &item : shown.sidebar.networkNameListModel()->children()) {
            if (item->itemName() != QStringLiteral("Caf\uFFFD"))
                continue;
            QCOMPARE(item->wifiDetails().size(), 1);
            cafes.insert(item->wifiDetails().front()->wifiDetail()->ssidData);
        }
        // Two different byte strings, so the values are kept apart by their bytes and not by their
        // decoded names.
        QCOMPARE(cafes, (QSet<QByteArray> {"Caf\377", "Caf\376"}));
        QVERIFY(shown.value(FilterGroup::NetworkName, "Hidden Network").isValid());
        for (int row = 0; row < shown.outline()->rowCount(names); ++row) {
            const QModelIndex value = shown.outline()->index(row, 0, names);
            const QString text = value.data().toString();
            // Each caption is displayText of the item at the same row, which confirms rows follow
            // children() order.
            QCOMPARE(
                text,
                displayText(shown.sidebar.networkNameListModel()->children()[row]->itemName()));
            // The right-to-left override never reaches the shown text, and no value has a tooltip.
            QVERIFY(!text.contains(QChar(0x202e)));
            QVERIFY(!value.data(Qt::ToolTipRole).isValid());
        }
        shown.click(names);
        // Drawing the unfolded group with these names must produce an image.
        QVERIFY(!shown.sidebar.grab().isNull());
    }

    // The sidebar on the demo scene, unfolded with a value chosen, drawn to sidebar.png beside
    // this test for a reader to look at.
    void drawsTheDemoScene()
    {
        Shown shown;
        auto client = sceneClient(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        // The loaded vendor list, so the picture shows vendor names.
        WifiDiscovery discovery(*client, VendorList::load());
        SceneFeed feed(discovery, shown.sidebar);
        QSignalSpy installed(shown.outline(), &QAbstractItemModel::layoutChanged);
        discovery.startScan();
        QTRY_COMPARE(installed.size(), 1);
        discovery.stopScan();

        for (int row = 0; row < 5; ++row)
            QVERIFY(FilterListHeaderView::filterCount(shown.outline()->index(row, 0)));
        shown.sidebar.outlineView()->expandAll();
        // Chooses the second network name so the picture shows a selected value.
        shown.click(shown.outline()->index(1, 0, shown.group(FilterGroup::NetworkName)));
        QVERIFY(shown.sidebar.selectedItem());
        // The click may have scrolled the view, so the picture goes back to the top first.
        shown.sidebar.outlineView()->scrollToTop();
        const QImage picture = shown.sidebar.grab().toImage();
        // Saved beside the test binary.
        QVERIFY(picture.save(QCoreApplication::applicationDirPath() + "/sidebar.png"));
    }
};

// A full application object, since the sidebar is a widget that is shown, clicked and drawn.
QTEST_MAIN(tst_WifiFilterListViewController)
#include "tst_WifiFilterListViewController.moc"
