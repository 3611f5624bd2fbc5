// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiListViewController.h"

#include "AnnotationCellView.h"
#include "ColorCellView.h"
#include "OutsideTextCellView.h"
#include "RatioCellView.h"
#include "SSIDCellView.h"

#include "Basics/LocalizedText.h"
#include "Platform/Console.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"
#include "Scanner/Records/WifiDetailManager.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace Linkpace {

namespace {

constexpr int kRowHeight = 24;

// Widths that show each column's usual texts whole; a header title that is wider wins.
constexpr int kColumnWidths[WifiListModel::ColumnCount] = {
    14, // colour
    300, // SSID: 32 characters and the lock
    130, // note
    132, // BSSID
    360, // vendor: most makers' names whole
    64, // channel
    84, // width
    56, // noise
    48, // SNR
    150, // signal: gauge and label
    118, // maximum
    112, // minimum
    112, // mean
    66, // band
    78, // mode
    86, // maximum rate
    190, // security
    56, // country
};

// The rows of a selection, ascending, each once.
QList<int> rowsOf(const QItemSelection &selection)
{
    QList<int> rows;
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

WifiListViewController::Services WifiListViewController::Services::standard()
{
    return {&WifiDetailResultHandler::shared(), &WifiClient::shared(), &UserDefaults::standard(),
            &NotificationCenter::defaultCenter()};
}

WifiListViewController::~WifiListViewController()
{
    // An open note editor goes with the table after this object is no controller any more.
    if (m_annotationCell)
        disconnect(m_annotationCell, nullptr, this, nullptr);
    Console::print(QStringLiteral("list deinit"));
}

WifiListViewController *WifiListViewController::create(Services services, QWidget *parent)
{
    WifiListViewController *controller = createFromNib(parent);
    if (!controller) {
        Console::print(QStringLiteral("The layout WifiListViewController does not load."));
        return nullptr;
    }
    if (!controller->takeOutlets()) {
        delete controller;
        return nullptr;
    }
    controller->viewDidLoad(services);
    return controller;
}

bool WifiListViewController::takeOutlets()
{
    const auto take = [this](auto *&outlet, const char *name) {
        using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(outlet)>>;
        outlet = findChild<Widget *>(QLatin1String(name));
        if (!outlet)
            Console::print(QStringLiteral("The layout WifiListViewController lacks \"%1\".")
                               .arg(QLatin1String(name)));
        return outlet != nullptr;
    };
    return take(m_displayLabel, "displayLabel") & take(m_contentTableView, "contentTableView")
        & take(m_allTypeBtn, "allTypeBtn") & take(m_lowerBandBtn, "lowerBandBtn")
        & take(m_higherBandBtn, "higherBandBtn") & take(m_openTypeBtn, "openTypeBtn")
        & take(m_secureTypeBtn, "secureTypeBtn") & take(m_filterSearchField, "filterSearchField");
}

void WifiListViewController::viewDidLoad(Services services)
{
    m_services = services;
    m_model = new WifiListModel(this);
    m_rows = new WifiListFilterModel(m_model, this);
    setupTable();

    m_filterSearchField->setPlaceholderText(
        Localizable::text(QStringLiteral("List.FilterSearch.Title")));
    connect(m_filterSearchField, &QLineEdit::textChanged, this,
            &WifiListViewController::controlTextDidChange);
    m_displayLabel->setTextFormat(Qt::PlainText);
    for (QAbstractButton *button :
         {m_allTypeBtn, m_lowerBandBtn, m_higherBandBtn, m_openTypeBtn, m_secureTypeBtn})
        button->setCheckable(true);
    connect(m_allTypeBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::allTypeBtnAction);
    connect(m_lowerBandBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::lowerBandBtnAction);
    connect(m_higherBandBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::higherBandBtnAction);
    connect(m_openTypeBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::openTypeBtnAction);
    connect(m_secureTypeBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::secureTypeBtnAction);

    // Columns are found by their type, so a title shared by two columns cannot mislead.
    for (const WifiDetailItem &item : WifiDetailManager::loadItems(*m_services.defaults)) {
        if (!item.selected)
            m_contentTableView->setColumnHidden(WifiListModel::columnOf(item.detailType), true);
    }
    m_services.center->addObserver(
        this, WifiDetailManager::kColumnsChanged,
        [this](QObject *object) { wifiDetailResultColumnsChangedWithNotification(object); });
}

void WifiListViewController::setupTable()
{
    QTableView *table = m_contentTableView;
    table->setModel(m_rows);
    table->setItemDelegateForColumn(WifiListModel::colorColumn, new ColorCellView(table));
    table->setItemDelegateForColumn(WifiListModel::ssidColumn, new SSIDCellView(table));
    m_annotationCell = new AnnotationCellView(m_rows, this, table);
    table->setItemDelegateForColumn(WifiListModel::annotationsColumn, m_annotationCell);
    connect(m_annotationCell, &AnnotationCellView::editorGone, this,
            [this] { m_isEditing = false; });
    table->setItemDelegateForColumn(WifiListModel::signalcolumn, new RatioCellView(table));
    auto *outside = new OutsideTextCellView(table);
    table->setItemDelegateForColumn(WifiListModel::vendorColumn, outside);
    table->setItemDelegateForColumn(WifiListModel::countryCodeColumn, outside);

    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::SelectedClicked);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    // Fixed heights and widths: nothing is measured per row, however many networks there are.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < WifiListModel::ColumnCount; ++column) {
        const QString title =
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int titleWidth = title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + 28;
        header->resizeSection(column, std::max(kColumnWidths[column], titleWidth));
    }
    header->setSectionResizeMode(WifiListModel::colorColumn, QHeaderView::Fixed);
    // No sort until a header is clicked: the rows stay in first-seen order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WifiListViewController::tableViewSelectionDidChange);
}

void WifiListViewController::setWifiDetailResults(const WifiDetailResultList &records)
{
    ++m_rowsChanging;
    m_model->setRecords(records);
    --m_rowsChanging;
}

void WifiListViewController::setWifiFilterDetails(const WifiDetailResultList &records)
{
    m_wifiFilterDetails = records;
    m_rows->setFilterDetails(records);
}

void WifiListViewController::setWifiSearchDetails(const WifiDetailResultList &records)
{
    m_wifiSearchDetails = records;
    m_rows->setSearchDetails(records);
}

void WifiListViewController::showMergedRecords(const WifiDetailResultList &all)
{
    if (m_isEditing)
        return;
    setWifiDetailResults(all);
    if (!m_filterSearchField->text().isEmpty()) {
        WifiDetailResultList found;
        for (const auto &record : all) {
            if (matchesSearch(*record))
                found.append(record);
        }
        setWifiSearchDetails(found);
    }
    applyFilters();
}

bool WifiListViewController::matchesSearch(const WifiDetailResult &record) const
{
    return WifiListFilterModel::matchesSearch(record, m_filterSearchField->text());
}

void WifiListViewController::setFilterButtons(std::initializer_list<QAbstractButton *> off,
                                              QAbstractButton *on)
{
    for (QAbstractButton *button : off)
        button->setChecked(false);
    if (on)
        on->setChecked(true);
}

void WifiListViewController::allTypeBtnAction(bool)
{
    // The all button cannot be switched off.
    setFilterButtons({m_lowerBandBtn, m_higherBandBtn, m_openTypeBtn, m_secureTypeBtn},
                     m_allTypeBtn);
    m_rows->setBandType(BandType::all);
    m_rows->setSecurityType(SecurityType::all);
    applyFilters();
}

void WifiListViewController::lowerBandBtnAction(bool on)
{
    if (on) {
        setFilterButtons({m_allTypeBtn, m_higherBandBtn}, m_lowerBandBtn);
        m_rows->setBandType(BandType::lowBand);
    } else {
        if (!m_openTypeBtn->isChecked() && !m_secureTypeBtn->isChecked())
            m_allTypeBtn->setChecked(true);
        m_lowerBandBtn->setChecked(false);
        m_rows->setBandType(BandType::all);
    }
    applyFilters();
}

void WifiListViewController::higherBandBtnAction(bool on)
{
    if (on) {
        setFilterButtons({m_allTypeBtn, m_lowerBandBtn}, m_higherBandBtn);
        m_rows->setBandType(BandType::highBand);
    } else {
        if (!m_openTypeBtn->isChecked() && !m_secureTypeBtn->isChecked())
            m_allTypeBtn->setChecked(true);
        m_higherBandBtn->setChecked(false);
        m_rows->setBandType(BandType::all);
    }
    applyFilters();
}

void WifiListViewController::openTypeBtnAction(bool on)
{
    if (on) {
        setFilterButtons({m_allTypeBtn->isChecked() ? m_allTypeBtn : m_secureTypeBtn},
                         m_openTypeBtn);
        m_rows->setSecurityType(SecurityType::open);
    } else {
        if (!m_lowerBandBtn->isChecked() && !m_higherBandBtn->isChecked()) {
            m_allTypeBtn->setChecked(true);
            m_rows->setBandType(BandType::all);
        }
        m_openTypeBtn->setChecked(false);
        m_rows->setSecurityType(SecurityType::all);
    }
    applyFilters();
}

void WifiListViewController::secureTypeBtnAction(bool on)
{
    if (on) {
        setFilterButtons({m_allTypeBtn->isChecked() ? m_allTypeBtn : m_openTypeBtn},
                         m_secureTypeBtn);
        m_rows->setSecurityType(SecurityType::secure);
    } else {
        if (!m_lowerBandBtn->isChecked() && !m_higherBandBtn->isChecked()) {
            m_allTypeBtn->setChecked(true);
            m_rows->setBandType(BandType::all);
        }
        m_secureTypeBtn->setChecked(false);
        m_rows->setSecurityType(SecurityType::all);
    }
    applyFilters();
}

void WifiListViewController::wifiDetailResultColumnsChangedWithNotification(QObject *object)
{
    const auto *setting = qobject_cast<WifiDetailItemObject *>(object);
    if (!setting)
        return;
    m_contentTableView->setColumnHidden(WifiListModel::columnOf(setting->item.detailType),
                                        !setting->item.selected);
}

void WifiListViewController::controlTextDidChange()
{
    // Every keystroke searches all records, so deleting a character widens the rows again.
    if (m_filterSearchField->text().isEmpty()) {
        setWifiSearchDetails({});
    } else {
        WifiDetailResultList found;
        for (const auto &record : m_model->records()) {
            if (matchesSearch(*record))
                found.append(record);
        }
        setWifiSearchDetails(found);
    }
    applyFilters();
}

void WifiListViewController::applyFilters()
{
    // A row the filters remove takes its open editor with it: its note is stored first.
    m_annotationCell->storeOpenNote();
    ++m_rowsChanging;
    m_rows->setSearchActive(!m_filterSearchField->text().isEmpty());
    m_rows->refilter();
    --m_rowsChanging;
    reloadTable();

    const WifiDetailResultList shown = dataSources();
    WifiDetailResultList selected;
    for (const auto &record : std::as_const(m_selectSources)) {
        const int row = m_model->rowOf(record.get());
        if (row >= 0 && m_rows->mapFromSource(m_model->index(row, 0)).isValid())
            selected.append(record);
    }
    tellDelegate(selected, shown);

    const auto summary = m_rows->summary(resultHandler().results().size());
    m_displayLabel->setText(
        Localizable::recordSummary(summary.records, summary.baseRows, summary.percent));
}

void WifiListViewController::reloadTable()
{
    ++m_rowsChanging;
    if (m_isEditing) {
        // Sorting now would move the row from under the open note; rows that came back into
        // view still get their selection.
        restoreSelection(false);
    } else {
        m_rows->resort();
        if (m_isFirstLoad)
            selectJoinedNetwork();
        restoreSelection(m_isFirstLoad);
        m_isFirstLoad = false;
    }
    --m_rowsChanging;
}

void WifiListViewController::selectJoinedNetwork()
{
    const auto interface = m_services.client->interface();
    const std::optional<QString> bssid = interface ? interface->bssid() : std::nullopt;
    if (!bssid || bssid->isEmpty())
        return;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const auto &record = m_rows->recordAt(row);
        if (record->wifiDetail()->bssid == *bssid) {
            if (!m_selectSources.contains(record))
                m_selectSources.append(record);
            return;
        }
    }
}

void WifiListViewController::restoreSelection(bool scrollToSelected)
{
    QList<int> wanted;
    int last = -1;
    for (const auto &record : std::as_const(m_selectSources)) {
        const int sourceRow = m_model->rowOf(record.get());
        const QModelIndex shown =
            sourceRow < 0 ? QModelIndex() : m_rows->mapFromSource(m_model->index(sourceRow, 0));
        if (shown.isValid())
            wanted.append(last = shown.row());
    }
    if (wanted.isEmpty())
        return;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    QItemSelectionModel *selection = m_contentTableView->selectionModel();
    const QList<int> current = rowsOf(selection->selection());
    if (!std::includes(current.cbegin(), current.cend(), wanted.cbegin(), wanted.cend())) {
        // Added in runs of adjacent rows, in one call: row by row costs a merge each.
        QItemSelection add;
        for (qsizetype i = 0; i < wanted.size();) {
            qsizetype end = i;
            while (end + 1 < wanted.size() && wanted[end + 1] == wanted[end] + 1)
                ++end;
            add.select(m_rows->index(wanted[i], 0), m_rows->index(wanted[end], 0));
            i = end + 1;
        }
        selection->select(add, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (scrollToSelected) {
        // The rows of this batch are not laid out yet: without it the scroll range is the old one
        // and the row stays below the fold.
        m_contentTableView->doItemsLayout();
        m_contentTableView->scrollTo(m_rows->index(last, 0));
    }
}

void WifiListViewController::tableViewSelectionDidChange()
{
    // Rows that filters remove or bring back are no choice of the user's.
    if (m_rowsChanging > 0)
        return;
    m_selectSources.clear();
    for (int row : rowsOf(m_contentTableView->selectionModel()->selection())) {
        if (row < m_rows->rowCount())
            m_selectSources.append(m_rows->recordAt(row));
    }
    tellDelegate(m_selectSources, dataSources());
}

void WifiListViewController::tellDelegate(const WifiDetailResultList &selected,
                                          const WifiDetailResultList &shown)
{
    if (m_delegateObject)
        m_delegate->wifiListDidChange(selected, shown);
}

void WifiListViewController::annotationTextfieldDidBeginEditing()
{
    m_isEditing = true;
}

} // namespace Linkpace
