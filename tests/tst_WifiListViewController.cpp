// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneClient.h"

#include "Basics/Color.h"
#include "Basics/OutsideText.h"
#include "Platform/UserDefaults.h"
#include "Preferences/PreferencesViewController.h"
#include "Preferences/PreferencesWindowController.h"
#include "Resources/Resources.h"
#include "Scanner/Records/WifiDetailManager.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Table/AnnotationTextfield.h"
#include "Scanner/Table/ProgressView.h"
#include "Scanner/Table/SSIDCellView.h"
#include "Scanner/Table/WifiListViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Linkpace;

namespace {

const QString kScenes = QStringLiteral(LINKPACE_FIXTURES "/scenes/");
const QString kJoined = QStringLiteral("3c:37:86:10:20:31"); // 5 GHz, in both scenes
using Column = WifiListModel::Column;

// What the scanner window does with the table: each batch merged, then handed over unless a note
// is being edited; it hears the table's selected and shown rows.
class Window final : public QObject
{
    Q_OBJECT
public:
    WifiDetailResultHandler handler;
    // Set by listen; the merge callback in wifiDiscoveryDidUpdate dereferences it, so listen must
    // run before the first batch arrives.
    WifiListViewController *list = nullptr;
    // Counts batches and is raised only after mergeScanBatch returns; World::scan waits for it to
    // grow by exactly one.
    int batches = 0;
    // Copies of the last rows the table reported through wifiListDidChange, kept so tests can
    // compare them with the table's own state.
    WifiDetailResultList selected;
    WifiDetailResultList shown;

    // Connects the discovery's batches and the table's changes to this window; World calls it
    // once, right after it builds the table.
    void listen(WifiDiscovery &discovery, WifiListViewController &table)
    {
        list = &table;
        connect(&discovery, &WifiDiscovery::wifiDiscoveryDidUpdate, this,
                &Window::wifiDiscoveryDidUpdate);
        connect(&table, &WifiListViewController::wifiListDidChange, this,
                &Window::wifiListDidChange);
    }
    // Public so a test can hand a batch straight in, as noInterfaceNoNetworks does with an empty
    // one, without running a scan.
    void wifiDiscoveryDidUpdate(const WifiDetailBatch &batch)
    {
        handler.mergeScanBatch(
            batch, [this](const WifiDetailResultList &all) { list->showMergedRecords(all); });
        ++batches;
    }

private:
    // Receives wifiListDidChange and keeps copies of the lists, so later checks do not depend on
    // the table's current rows.
    void wifiListDidChange(const WifiDetailResultList &selectedRows,
                           const WifiDetailResultList &shownRows)
    {
        selected = selectedRows;
        shown = shownRows;
    }
};

// The table over a scene, with settings of its own.
struct World
{
    // Gives each World a settings file of its own that is removed with it. It is declared before
    // defaults because members are built in declaration order and defaults reads dir.filePath.
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath("Linkpace.ini")};
    // Declared before discovery, which is built from *client. Members are destroyed in reverse
    // order, so list goes first, while window.handler and client, which it was given, still exist.
    std::unique_ptr<WifiClient> client;
    std::unique_ptr<WifiDiscovery> discovery;
    Window window;
    std::unique_ptr<WifiListViewController> list;

    // The scene path picks the fixture that sceneClient plays back; VendorList::load supplies the
    // vendor lookup used by discovery.
    explicit World(const QString &scene)
        : client(sceneClient(scene))
        , discovery(std::make_unique<WifiDiscovery>(*client, VendorList::load()))
    {
        // The table must exist before listen, which stores its address and connects to its signal.
        list.reset(newList());
        window.listen(*discovery, *list);
    }

    // Returns a raw pointer that the caller owns. columnsFollowThePreferences uses it to build a
    // second table on the same defaults, as after a restart.
    WifiListViewController *newList()
    {
        return WifiListViewController::create({&window.handler, client.get(), &defaults});
    }

    // One scan of the scene handed to the window.
    bool scan()
    {
        // The count is taken before the scan, so the wait below needs exactly one new batch and
        // not just any batch.
        const int before = window.batches;
        discovery->processScanResults();
        // Waits up to 10000 ms and returns false on timeout, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([&] { return window.batches == before + 1; }, 10000);
    }

    QTableView *table() const { return list->contentTableView(); }
    // Walks the model rows in order and returns -1 when the BSSID is not shown, for example when
    // filtered out; noteKeptOnItsRecordAcrossFilterChange reads that as the row being gone.
    int rowOf(const QString &bssid) const
    {
        for (int row = 0; row < list->rows()->rowCount(); ++row) {
            if (list->rows()->recordAt(row)->wifiDetail()->bssid == bssid)
                return row;
        }
        return -1;
    }
    // QHash::value returns an empty shared_ptr when the BSSID is not among the merged results.
    std::shared_ptr<WifiDetailResult> record(const QString &bssid) const
    {
        return window.handler.results().value(bssid);
    }
    // Maps each selected row back to its record's BSSID, in the order the selection model lists
    // them.
    QStringList selectedBssids() const
    {
        QStringList bssids;
        for (const QModelIndex &index : table()->selectionModel()->selectedRows())
            bssids.append(list->rows()->recordAt(index.row())->wifiDetail()->bssid);
        return bssids;
    }
};

// A scene file made from one of the fixtures without its joined link.
QString sceneWithoutLink(const QTemporaryDir &dir, const QString &name)
{
    // The open result is not checked, so a missing fixture gives an empty object and an almost
    // empty scene.
    QFile in(kScenes + name);
    in.open(QIODevice::ReadOnly);
    QJsonObject scene = QJsonDocument::fromJson(in.readAll()).object();
    // Without the "link" key the scene has no joined network, which gives the "not joined" rows of
    // joinedRowSelected.
    scene.remove("link");
    // The file lives in the caller's dir, so the path is valid only while that dir exists; in
    // joinedRowSelected the dir is declared before World and so outlives it.
    const QString path = dir.filePath("not-joined-" + name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    // out closes when the function returns, so the file is complete before World reads it.
    out.write(QJsonDocument(scene).toJson());
    return path;
}

} // namespace

// Lets WifiDetailType travel through QTest::addColumn and QFETCH in columnsFollowThePreferences.
Q_DECLARE_METATYPE(Linkpace::WifiDetailType)

class tst_WifiListViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installs the translations once, before any test builds a widget whose texts are compared
    // below.
    void initTestCase() { Resources::installTranslations(*qApp); }

    void joinedRowSelected_data()
    {
        QTest::addColumn<bool>("joined");
        QTest::newRow("joined") << true;
        QTest::newRow("not joined") << false;
    }

    // Covers both scenes: with a joined link, its row alone is selected after the first batch;
    // without one, nothing is selected.
    void joinedRowSelected()
    {
        QFETCH(bool, joined);
        QTemporaryDir scenes;
        World world(joined ? kScenes + "hostile-names.json"
                           : sceneWithoutLink(scenes, "hostile-names.json"));
        // isFirstLoad stays true until a batch has been handed to the table, and turns false after
        // it.
        QVERIFY(world.list->isFirstLoad());
        QVERIFY(world.scan());
        QVERIFY(!world.list->isFirstLoad());
        const QStringList expected = joined ? QStringList {kJoined} : QStringList();
        QCOMPARE(world.selectedBssids(), expected);
        QCOMPARE(world.window.selected.size(), expected.size());
        // The scene has 11 networks, and with no filter all of them are shown.
        QCOMPARE(world.window.shown.size(), 11);
        // The label gives found, shown and their ratio with one decimal: 11 shown of 11 gives
        // 100.0%.
        QCOMPARE(world.list->displayLabel()->text(), "11 networks found, 11 shown (100.0%)");
        // Later batches keep the selection; they never reset the rows.
        QSignalSpy resets(world.list->rows(), &QAbstractItemModel::modelReset);
        QVERIFY(world.scan());
        QCOMPARE(world.selectedBssids(), expected);
        QCOMPARE(resets.size(), 0);
    }

    // In a table a few rows high, the first batch brings the joined network's row into view.
    void theJoinedRowIsScrolledIntoView()
    {
        World world(kScenes + "hostile-names.json");
        // A height of 110 px leaves room for only a few rows, so the joined row has to be scrolled
        // to if it is further down.
        world.list->resize(900, 110);
        world.list->show();
        // Waiting for exposure gives the viewport its real geometry before the batch arrives and
        // the row is scrolled to.
        QVERIFY(QTest::qWaitForWindowExposed(world.list.get()));
        QVERIFY(world.scan());
        QTableView *table = world.list->contentTableView();
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        // Passes only if the selected row's rectangle overlaps the visible viewport.
        QVERIFY(table->viewport()->rect().intersects(table->visualRect(selected.first())));
    }

    void noInterfaceNoNetworks()
    {
        World world(kScenes + "no-interface.json");
        world.window.wifiDiscoveryDidUpdate({});
        QCOMPARE(world.list->rows()->rowCount(), 0);
        QVERIFY(world.list->selectSources().isEmpty());
        // With nothing found, the ratio is shown as 0.0% rather than being computed from zero
        // networks.
        QCOMPARE(world.list->displayLabel()->text(), "0 networks found, 0 shown (0.0%)");
    }

    void filterButtons_data()
    {
        // The clicks made in order, then the buttons expected to be checked, listed in the fixed
        // order the test reads them.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<WifiListViewController::BandType>("band");
        QTest::addColumn<WifiListViewController::SecurityType>("security");
        using B = WifiListViewController::BandType;
        using S = WifiListViewController::SecurityType;
        const QStringList all {"allTypeBtn"};
        // A click on the checked all button leaves it checked.
        QTest::newRow("all stays on") << all << all << B::all << S::all;
        QTest::newRow("2.4") << QStringList {"lowerBandBtn"} << QStringList {"lowerBandBtn"}
                             << B::lowBand << S::all;
        // The band buttons exclude each other: checking 5 GHz unchecks 2.4 GHz.
        QTest::newRow("2.4 then 5") << QStringList {"lowerBandBtn", "higherBandBtn"}
                                    << QStringList {"higherBandBtn"} << B::highBand << S::all;
        // Unchecking the only active filter turns all back on.
        QTest::newRow("2.4 on and off")
            << QStringList {"lowerBandBtn", "lowerBandBtn"} << all << B::all << S::all;
        QTest::newRow("5 and open")
            << QStringList {"higherBandBtn", "openTypeBtn"}
            << QStringList {"higherBandBtn", "openTypeBtn"} << B::highBand << S::open;
        // Unchecking 5 GHz sets the band back to all, but open is still checked, so all stays
        // unchecked.
        QTest::newRow("5 and open, 5 off: all stays off")
            << QStringList {"higherBandBtn", "openTypeBtn", "higherBandBtn"}
            << QStringList {"openTypeBtn"} << B::all << S::open;
        QTest::newRow("open then secure") << QStringList {"openTypeBtn", "secureTypeBtn"}
                                          << QStringList {"secureTypeBtn"} << B::all << S::secure;
        QTest::newRow("secure on and off")
            << QStringList {"secureTypeBtn", "secureTypeBtn"} << all << B::all << S::all;
        // Clicking all clears both the band and the security filter.
        QTest::newRow("2.4 and secure, then all")
            << QStringList {"lowerBandBtn", "secureTypeBtn", "allTypeBtn"} << all << B::all
            << S::all;
    }

    void filterButtons()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, on);
        QFETCH(WifiListViewController::BandType, band);
        QFETCH(WifiListViewController::SecurityType, security);
        World world(kScenes + "hostile-names.json");
        QVERIFY(world.scan());
        for (const QString &name : std::as_const(clicks))
            QTest::mouseClick(world.list->findChild<QAbstractButton *>(name), Qt::LeftButton);
        QStringList checked;
        // This order fixes the order of the expected lists in filterButtons_data.
        for (const char *name :
             {"allTypeBtn", "lowerBandBtn", "higherBandBtn", "openTypeBtn", "secureTypeBtn"}) {
            if (world.list->findChild<QAbstractButton *>(name)->isChecked())
                checked.append(name);
        }
        QCOMPARE(checked, on);
        QCOMPARE(world.list->bandType(), band);
        QCOMPARE(world.list->securityType(), security);
        // After each filter change, the rows reported to the window equal the rows the table
        // shows.
        QCOMPARE(world.window.shown, world.list->dataSources());
    }

    void batchWhileEditing()
    {
        World world(kScenes + "hostile-names.json");
        QVERIFY(world.scan());
        world.list->show();
        // The window must be active for the editor to take focus and keys.
        QVERIFY(QTest::qWaitForWindowActive(world.list.get()));
        const auto record = world.record("e0:28:6d:4a:11:02");
        const int row = world.rowOf("e0:28:6d:4a:11:02");
        const WifiDetailResultList shownBefore = world.list->dataSources();
        // Opens the note editor on that network's row; the editor is then found by its object
        // name.
        world.table()->edit(world.list->rows()->index(row, Column::annotationsColumn));
        auto *field = world.list->findChild<AnnotationTextfield *>("annotationsTextfield");
        QVERIFY(field);
        // QTRY because isEditing may turn true only after events are processed.
        QTRY_VERIFY(world.list->isEditing());
        QTest::keyClicks(field, "attic");

        // The beacon count grows by one with a merge, which shows the scan reached the record even
        // though the table was not updated.
        const auto beacons = record->beacons().size();
        QVERIFY(world.scan());
        QCOMPARE(record->beacons().size(), beacons + 1); // merged, not handed over
        // Unchanged rows show that the merged list was not handed to the table while the note was
        // being edited.
        QCOMPARE(world.list->dataSources(), shownBefore);
        QCOMPARE(field->text(), "attic");
        QVERIFY(world.list->isEditing());

        // Return commits the note to the record, and editing ends.
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(record->annotations(), "attic");
        QTRY_VERIFY(!world.list->isEditing());
        // The next batch is handed over again, and the rebuilt row still carries the committed
        // note.
        QVERIFY(world.scan());
        QCOMPARE(world.list->rows()
                     ->index(world.rowOf("e0:28:6d:4a:11:02"), Column::annotationsColumn)
                     .data()
                     .toString(),
                 "attic");
    }

    void noteKeptOnItsRecordAcrossFilterChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("2.4 GHz button") << "band";
        QTest::newRow("search") << "search";
        QTest::newRow("sidebar group") << "group";
        // Clicking open twice returns to all, so the joined row stays shown while the filter still
        // changes.
        QTest::newRow("open button keeps the row") << "open";
    }

    void noteKeptOnItsRecordAcrossFilterChange()
    {
        QFETCH(QString, change);
        World world(kScenes + "hostile-names.json");
        QVERIFY(world.scan());
        world.list->show();
        QVERIFY(QTest::qWaitForWindowActive(world.list.get()));
        // A secured 5 GHz network, not the first row.
        const auto record = world.record(kJoined);
        // The editor opens on the joined network's row; the filter change below may remove that
        // row while the editor is open.
        world.table()->edit(
            world.list->rows()->index(world.rowOf(kJoined), Column::annotationsColumn));
        auto *field = world.list->findChild<AnnotationTextfield *>("annotationsTextfield");
        QTRY_VERIFY(world.list->isEditing());
        QTest::keyClicks(field, "kitchen");

        // Each branch changes which rows are shown in a different way; whether the joined row
        // survives is read afterwards from rowOf.
        if (change == u"band")
            QTest::mouseClick(world.list->lowerBandBtn(), Qt::LeftButton);
        else if (change == u"search")
            world.list->filterSearchField()->setText("FRITZ");
        else if (change == u"group") {
            // Limits the rows to one other network; applyFilters is called to rebuild the rows
            // from that setting.
            world.list->setWifiFilterDetails({world.record("e0:28:6d:4a:11:02")});
            world.list->applyFilters();
        } else {
            QTest::mouseClick(world.list->openTypeBtn(), Qt::LeftButton);
            QTest::mouseClick(world.list->openTypeBtn(), Qt::LeftButton);
        }
        // The typed note ends up on the record that was being edited, even if its row was removed
        // or moved.
        QCOMPARE(record->annotations(), "kitchen");
        // No other record picked up the note, for example the one that took over the edited row's
        // position.
        for (const auto &other : world.window.handler.results()) {
            if (other != record)
                QCOMPARE(other->annotations(), "");
        }
        // Gone with its row, the editor ends the editing; kept, it stays open.
        const bool kept = world.rowOf(kJoined) >= 0;
        // QTRY because closing the editor may happen only after events are processed.
        QTRY_COMPARE(world.list->isEditing(), kept);
    }

    void columnsFollowThePreferences_data()
    {
        // The other columns are the detail's type, the table column it controls and the title both
        // views show.
        QTest::addColumn<int>("row"); // in the pane: the stored list's order
        QTest::addColumn<WifiDetailType>("type");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::newRow("vendor, fourth")
            << 3 << WifiDetailType::vendor << int(Column::vendorColumn) << "Vendor";
        QTest::newRow("notes, second")
            << 1 << WifiDetailType::annotations << int(Column::annotationsColumn) << "Notes";
        QTest::newRow("BSSID, third")
            << 2 << WifiDetailType::bssid << int(Column::bssidColumn) << "BSSID";
        // Noise is at pane row 10, the stored order, which need not match the table's column
        // order.
        QTest::newRow("noise after the signals")
            << 10 << WifiDetailType::noiseLevel << int(Column::noiseLevelColumn) << "Noise";
    }

    void columnsFollowThePreferences()
    {
        QFETCH(int, row);
        QFETCH(WifiDetailType, type);
        QFETCH(int, column);
        QFETCH(QString, title);
        World world(kScenes + "hostile-names.json");
        // Built on the same defaults as the table, so a change made in its columns pane reaches
        // the table.
        PreferencesWindowController preferences(world.defaults);
        QCOMPARE(preferences.objectName(), "preferencesWindowVC");
        QCOMPARE(preferences.windowTitle(), "Preferences");
        QCOMPARE(preferences.findChild<QToolBar *>("preferenceToolbar"),
                 preferences.preferenceToolbar());
        // The columns item is checked when the window opens, so the columns pane is the one shown.
        QVERIFY(preferences.columnsItem()->isChecked());
        QAbstractItemModel *settings = preferences.columnsPane()->contentTableView()->model();
        // The pane lists 17 details, one per row.
        QCOMPARE(settings->rowCount(), 17);
        const QModelIndex box = settings->index(row, WifiColumnsModel::SelectBtn);
        QCOMPARE(settings->index(row, WifiColumnsModel::WifiDetailName).data().toString(), title);
        QCOMPARE(world.list->listModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole),
                 title);

        QVERIFY(!world.table()->isColumnHidden(column));
        // setData returns true when the pane accepts the unchecked state.
        QVERIFY(settings->setData(box, Qt::Unchecked, Qt::CheckStateRole));
        // Checks every table column right away, with no waiting: exactly the unchecked one is
        // hidden.
        for (int each = 0; each < WifiListModel::ColumnCount; ++each)
            QCOMPARE(world.table()->isColumnHidden(each), each == column); // at once, that one
        QCOMPARE(box.data(Qt::CheckStateRole), Qt::Unchecked);
        // The choice is stored under "wifidetails" in pane order, so stored[row] is the detail
        // just changed.
        const auto stored = world.defaults.structArrayData<WifiDetailItem>("wifidetails");
        QCOMPARE(stored[row].detailType, type);
        QVERIFY(!stored[row].selected);

        // After a restart the table loads with the column hidden, and follows the next changes;
        // a column hidden before stays hidden when another one is shown again.
        std::unique_ptr<WifiListViewController> restarted(world.newList());
        // The new table reads the stored choice and starts with that column hidden.
        QVERIFY(restarted->contentTableView()->isColumnHidden(column));
        // Pane row 0 controls the SSID column, which the loop below expects to be hidden in both
        // tables.
        const QModelIndex ssidBox = settings->index(0, WifiColumnsModel::SelectBtn);
        QVERIFY(settings->setData(ssidBox, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(settings->setData(box, Qt::Checked, Qt::CheckStateRole));
        // Both tables follow the later changes: the column shown again is visible, and SSID stays
        // hidden.
        for (QTableView *table : {restarted->contentTableView(), world.table()}) {
            QVERIFY(!table->isColumnHidden(column));
            QVERIFY(table->isColumnHidden(Column::ssidColumn));
        }
    }

    void descriptionLine()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath("Linkpace.ini"));
        auto pane = std::make_unique<PreferencesViewController>(defaults);
        // Pane row 1 is the notes detail, going by columnsFollowThePreferences_data; selecting it
        // shows its description.
        pane->contentTableView()->selectRow(1);
        QCOMPARE(pane->optionDescriptionLabel()->text(),
                 "Your own note on the network, kept until Linkpace quits.");
        // With no row selected, the description label is empty.
        pane->contentTableView()->clearSelection();
        QCOMPARE(pane->optionDescriptionLabel()->text(), "");
    }

    void hostileNamesShownPlainly()
    {
        World world(kScenes + "hostile-names.json");
        QVERIFY(world.scan());
        // qobject_cast gives null if the SSID column's delegate is not a QStyledItemDelegate.
        auto *ssidCell = qobject_cast<QStyledItemDelegate *>(
            world.table()->itemDelegateForColumn(Column::ssidColumn));
        QStringList names;
        for (const auto &record : world.list->dataSources()) {
            const QString raw = record->wifiDetail()->ssid;
            // The delegate's text must equal the displayText helper's result for the raw SSID.
            const QString shown = ssidCell->displayText(raw, QLocale());
            QCOMPARE(shown, displayText(raw));
            // Neither the character 0x202e nor a tab survives into the shown text.
            QVERIFY(!shown.contains(QChar(0x202e)) && !shown.contains(u'\t'));
            names.append(raw);
        }
        // The record keeps the raw SSID, markup included; only the shown text is changed.
        QVERIFY(names.contains("<b>Free</b> <a href=\"x\">WiFi</a>"));
        QVERIFY(names.contains("Hidden Network"));

        // Searched and sorted on the record's own text.
        world.list->filterSearchField()->setText("%n");
        QCOMPARE(world.list->dataSources().size(), 1);
        QCOMPARE(world.list->dataSources()[0]->wifiDetail()->ssid, "%n%s%x%p");
        world.list->filterSearchField()->clear();
        // An ascending sort on the SSID column puts that same record first.
        world.table()->sortByColumn(Column::ssidColumn, Qt::AscendingOrder);
        QCOMPARE(world.list->dataSources()[0]->wifiDetail()->ssid, "%n%s%x%p");

        world.list->resize(1280, 800);
        world.list->show();
        QVERIFY(QTest::qWaitForWindowExposed(world.list.get()));
        // Saves a picture of the table to the working directory; this fails if the directory is
        // not writable.
        QVERIFY(world.list->grab().save("network-table.png"));
    }

    // Record colours are random: each name is drawn in a shade that reads (WCAG AA, 4.5:1) on
    // its row, light or dark, plain, alternate or selected; a gone network's too.
    void namesReadOnEveryRow_data()
    {
        // Each colour gives two rows, one on the light and one on the dark palette: 16 rows in
        // all.
        QTest::addColumn<QString>("recordColor");
        QTest::addColumn<bool>("dark");
        for (const char *color : {"#f4d7ff", "#ffff11", "#eeeeee", "#1111ff", "#111111", "#7f7f7f",
                                  "#11ff11", "#ff1111"}) {
            QTest::addRow("%s light", color) << QString::fromLatin1(color) << false;
            QTest::addRow("%s dark", color) << QString::fromLatin1(color) << true;
        }
    }

    void namesReadOnEveryRow()
    {
        QFETCH(QString, recordColor);
        QFETCH(bool, dark);
        // The light case uses the style's standard palette; the dark case replaces its base,
        // alternate, text and highlight colours.
        QPalette palette = QApplication::style()->standardPalette();
        if (dark) {
            palette.setColor(QPalette::Base, QColor("#2a2a2a"));
            palette.setColor(QPalette::AlternateBase, QColor("#353535"));
            palette.setColor(QPalette::Text, QColor("#f0f0f0"));
            palette.setColor(QPalette::Highlight, QColor("#2a82da"));
            palette.setColor(QPalette::HighlightedText, Qt::white);
        }
        // One cell holds the roles the SSID delegate reads: the text, the record's colour and
        // whether the network is still in the scan.
        QStandardItemModel model(1, 1);
        const QModelIndex index = model.index(0, 0);
        model.setData(index, QStringLiteral("FRITZ!Box 7590"));
        model.setData(index, QColor(recordColor), WifiListModel::ColorRole);
        SSIDCellView cell;
        // Both cases are checked: the network still in the scan and the network that is gone.
        for (const bool exists : {true, false}) {
            model.setData(index, exists, WifiListModel::ExistRole);
            for (const auto row : {0, 1, 2}) { // plain, alternate, selected
                QStyleOptionViewItem option;
                option.palette = palette;
                option.state = QStyle::State_Enabled | QStyle::State_Active;
                if (row == 1)
                    option.features |= QStyleOptionViewItem::Alternate;
                if (row == 2)
                    option.state |= QStyle::State_Selected;
                // initStyleOption writes the ink it chose into option.palette, which is read back
                // below.
                cell.initStyleOption(&option, index);
                // rowBackground gives the colour behind the cell from the option's state and
                // features: plain, alternate or selected.
                const QColor background = SSIDCellView::rowBackground(option);
                // Selected rows are checked with HighlightedText, the others with Text.
                const QColor ink =
                    option.palette.color(row == 2 ? QPalette::HighlightedText : QPalette::Text);
                QVERIFY2(Color::contrastRatio(ink, background) >= 4.5,
                         qPrintable(QStringLiteral("%1 on %2, row %3, in the scan %4")
                                        .arg(ink.name(), background.name())
                                        .arg(row)
                                        .arg(exists)));
                // Outside selection, a record colour that already meets 4.5:1 on its row is used
                // unchanged for a network still in the scan.
                if (exists && row != 2
                    && Color::contrastRatio(QColor(recordColor), background) >= 4.5)
                    QCOMPARE(ink, QColor(recordColor)); // a colour that reads stays as it is
            }
        }
    }

    void progressView_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("maximum");
        // Expected pixels at x = 30, 60 and 90 on a 100 px wide gauge, read as 30%, 60% and 90% of
        // its length.
        QTest::addColumn<QList<QColor>>("atThirtySixtyNinety");
        // The bar is red up to 50, green from 50 to the maximum of 75, and the blue track beyond:
        // red at 30, green at 60, blue at 90.
        QTest::newRow("value under maximum")
            << 50.0 << 75.0 << QList<QColor> {Qt::red, Qt::green, Qt::blue};
        // 150 is clamped to 100 and -10 to 0, so the red bar fills the whole length.
        QTest::newRow("clamped") << 150.0 << -10.0 << QList<QColor> {Qt::red, Qt::red, Qt::red};
        // With both values at 0, only the blue track is drawn.
        QTest::newRow("nothing") << 0.0 << 0.0 << QList<QColor> {Qt::blue, Qt::blue, Qt::blue};
    }

    void progressView()
    {
        QFETCH(double, value);
        QFETCH(double, maximum);
        QFETCH(QList<QColor>, atThirtySixtyNinety);
        ProgressView gauge;
        // The default thickness of 10 sets the height of the band checked at y = 2 below.
        QCOMPARE(gauge.barThickness(), 10.0);
        gauge.setBarColor(Qt::red);
        gauge.setMaxBarColor(Qt::green);
        gauge.setTrackColor(Qt::blue);
        gauge.setProgressValue(value);
        gauge.setMaxProgressValue(maximum);
        // The setter stores the clamped percent, not the raw value.
        QCOMPARE(gauge.progressValue(), ProgressView::clampedPercent(value));
        gauge.resize(100, 20);
        QImage picture(gauge.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        // The gauge is drawn onto a white picture, so anything it does not paint stays white.
        gauge.render(&picture, {}, {}, QWidget::DrawChildren);
        QCOMPARE(picture.pixelColor(30, 10), atThirtySixtyNinety[0]);
        QCOMPARE(picture.pixelColor(60, 10), atThirtySixtyNinety[1]);
        QCOMPARE(picture.pixelColor(90, 10), atThirtySixtyNinety[2]);
        // On a 20 px high gauge, a thickness of 10 fills y 5 to 15, so y = 2 stays white.
        QCOMPARE(picture.pixelColor(30, 2), QColor(Qt::white)); // thickness 10 around y = 10
    }
};

// QTEST_MAIN builds the QApplication these widget tests need and runs every private slot in order.
QTEST_MAIN(tst_WifiListViewController)
#include "tst_WifiListViewController.moc"
