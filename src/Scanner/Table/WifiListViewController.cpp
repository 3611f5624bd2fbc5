// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiListViewController.h"
#include "ui_WifiListViewController.h"

#include "AnnotationCellView.h"
#include "ColorCellView.h"
#include "OutsideTextCellView.h"
#include "RatioCellView.h"
#include "SSIDCellView.h"

#include "Basics/LocalizedText.h"
#include "Platform/Console.h"
#include "Platform/Settings.h"
#include "Platform/UserDefaults.h"
#include "Scanner/Records/WifiDetailManager.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <array>

namespace Linkpace {

namespace {

// Every row is this many pixels high; setupTable fixes the vertical header to it.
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
    // With row selection, several ranges can cover the same row. For example, ranges 2–4 and 3–5
    // give 2,3,4,3,4,5 here.
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // Sorting and then std::unique turns 2,3,4,3,4,5 into 2,3,4,5. restoreSelection needs this
    // ascending order for std::includes.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

WifiListViewController::Services WifiListViewController::Services::standard()
{
    return {&WifiDetailResultHandler::shared(), &WifiClient::shared(), &UserDefaults::standard()};
}

WifiListViewController::~WifiListViewController()
{
    // An open note editor goes with the table after this object is no controller any more.
    if (m_annotationCell)
        disconnect(m_annotationCell, nullptr, this, nullptr);
    Console::print(QStringLiteral("list deinit"));
}

// viewDidLoad runs right after construction, so the columns and the settings connection are in
// place before the caller can hand over any records.
WifiListViewController *WifiListViewController::create(Services services, QWidget *parent)
{
    auto *controller = new WifiListViewController(parent);
    controller->viewDidLoad(services);
    return controller;
}

WifiListViewController::WifiListViewController(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::WifiListViewController>())
{
    // setupUi must run first, because the models and setupTable below use the form's widgets.
    m_ui->setupUi(this);
    // m_model holds every record. m_rows is the filtered, sorted view over it that the table
    // shows, so table rows must be mapped back to model rows.
    m_model = new WifiListModel(this);
    m_rows = new WifiListFilterModel(m_model, this);
    setupTable();

    connect(m_ui->filterSearchField, &QLineEdit::textChanged, this,
            &WifiListViewController::controlTextDidChange);
    // The summary is shown as written and never read as markup.
    m_ui->displayLabel->setTextFormat(Qt::PlainText);
    // The buttons keep their checked state, and the other actions read it to decide which buttons
    // to light.
    for (QAbstractButton *button : {m_ui->allTypeBtn, m_ui->lowerBandBtn, m_ui->higherBandBtn,
                                    m_ui->openTypeBtn, m_ui->secureTypeBtn})
        button->setCheckable(true);
    connect(m_ui->allTypeBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::allTypeBtnAction);
    connect(m_ui->lowerBandBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::lowerBandBtnAction);
    connect(m_ui->higherBandBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::higherBandBtnAction);
    connect(m_ui->openTypeBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::openTypeBtnAction);
    connect(m_ui->secureTypeBtn, &QAbstractButton::clicked, this,
            &WifiListViewController::secureTypeBtnAction);
}

QLabel *WifiListViewController::displayLabel() const
{
    return m_ui->displayLabel;
}

QTableView *WifiListViewController::contentTableView() const
{
    return m_ui->contentTableView;
}

QAbstractButton *WifiListViewController::allTypeBtn() const
{
    return m_ui->allTypeBtn;
}

QAbstractButton *WifiListViewController::lowerBandBtn() const
{
    return m_ui->lowerBandBtn;
}

QAbstractButton *WifiListViewController::higherBandBtn() const
{
    return m_ui->higherBandBtn;
}

QAbstractButton *WifiListViewController::openTypeBtn() const
{
    return m_ui->openTypeBtn;
}

QAbstractButton *WifiListViewController::secureTypeBtn() const
{
    return m_ui->secureTypeBtn;
}

QLineEdit *WifiListViewController::filterSearchField() const
{
    return m_ui->filterSearchField;
}

// m_services is set first because showColumns reads the defaults through it. applyFilters and
// reloadTable also dereference the handler and the client through it, so they must not run before
// this.
void WifiListViewController::viewDidLoad(Services services)
{
    m_services = services;
    showColumns(WifiDetailManager::loadItems(*m_services.defaults));
    // After the first load, column visibility follows every later change to the stored settings.
    connect(&Settings::of(*m_services.defaults), &Settings::wifiDetailsChanged, this,
            &WifiListViewController::wifiDetailResultColumnsChanged);
}

void WifiListViewController::showColumns(const QList<WifiDetailItem> &items)
{
    // Columns are found by their type, so a title shared by two columns cannot mislead. A column
    // without a setting is shown; one whose setting is stored twice is hidden if either says so.
    std::array<bool, WifiListModel::ColumnCount> hidden {};
    // For example, if the SSID setting is stored twice, once selected and once not, the unselected
    // copy hides the column.
    for (const WifiDetailItem &item : items) {
        if (!item.selected)
            hidden[WifiListModel::columnOf(item.detailType)] = true;
    }
    // Every column is set, not only the hidden ones, so a column that was switched back on is
    // shown again.
    for (int column = 0; column < WifiListModel::ColumnCount; ++column)
        m_ui->contentTableView->setColumnHidden(column, hidden[column]);
}

void WifiListViewController::setupTable()
{
    QTableView *table = m_ui->contentTableView;
    table->setModel(m_rows);
    table->setItemDelegateForColumn(WifiListModel::colorColumn, new ColorCellView(table));
    table->setItemDelegateForColumn(WifiListModel::ssidColumn, new SSIDCellView(table));
    // The note delegate is kept so that applyFilters can store its open note and the destructor
    // can cut its signals.
    m_annotationCell = new AnnotationCellView(m_rows, table);
    table->setItemDelegateForColumn(WifiListModel::annotationsColumn, m_annotationCell);
    connect(m_annotationCell, &AnnotationCellView::annotationTextfieldDidBeginEditing, this,
            &WifiListViewController::annotationTextfieldDidBeginEditing);
    // This ends the hold begun in annotationTextfieldDidBeginEditing; from then on, reloads sort
    // again and merged batches are taken.
    connect(m_annotationCell, &AnnotationCellView::editorGone, this,
            [this] { m_isEditing = false; });
    table->setItemDelegateForColumn(WifiListModel::signalcolumn, new RatioCellView(table));
    auto *outside = new OutsideTextCellView(table);
    // One delegate instance serves both the vendor and the country columns.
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
    // Each column gets its preset width or its title's width plus 28 pixels, whichever is larger.
    // For example, a preset of 64 and an 80-pixel title give 108. An empty title counts as 0, so
    // the preset stands.
    for (int column = 0; column < WifiListModel::ColumnCount; ++column) {
        const QString title =
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int titleWidth = title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + 28;
        header->resizeSection(column, std::max(kColumnWidths[column], titleWidth));
    }
    // A BSSID is always shown whole, in the font in use (a theme's larger one cut it).
    const int bssidWidth =
        QFontMetrics(table->font()).horizontalAdvance(QStringLiteral("00:00:00:00:00:00")) + 16;
    if (header->sectionSize(WifiListModel::bssidColumn) < bssidWidth)
        header->resizeSection(WifiListModel::bssidColumn, bssidWidth);
    // The colour column cannot be dragged wider or narrower.
    header->setSectionResizeMode(WifiListModel::colorColumn, QHeaderView::Fixed);
    // No sort until a header is clicked: the rows stay in first-seen order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    // This connection must come after setModel: setModel gives the view a new selection model, so
    // connecting earlier would reach the old one.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WifiListViewController::tableViewSelectionDidChange);
}

void WifiListViewController::setWifiDetailResults(const WifiDetailResultList &records)
{
    // The guard is a counter, not a flag, so nested guards (applyFilters calling reloadTable) stay
    // active until the outermost one ends.
    ++m_rowsChanging;
    m_model->setRecords(records);
    --m_rowsChanging;
}

void WifiListViewController::setWifiFilterDetails(const WifiDetailResultList &records)
{
    // A copy is kept for the getter and also handed to the filter model.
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
    // While a note is edited the batch is dropped, not queued. The next batch after editing ends
    // brings the records.
    if (m_isEditing)
        return;
    setWifiDetailResults(all);
    // The search runs again only when there is text. With an empty field the old search list is
    // left alone, and applyFilters switches the search off through setSearchActive.
    if (!m_ui->filterSearchField->text().isEmpty()) {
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
    // The field's current text is read on every call.
    return WifiListFilterModel::matchesSearch(record, m_ui->filterSearchField->text());
}

void WifiListViewController::setFilterButtons(std::initializer_list<QAbstractButton *> off,
                                              QAbstractButton *on)
{
    // The buttons in `off` are unchecked first and `on` is checked afterwards. A null `on` only
    // unchecks.
    for (QAbstractButton *button : off)
        button->setChecked(false);
    if (on)
        on->setChecked(true);
}

void WifiListViewController::allTypeBtnAction(bool)
{
    // The all button cannot be switched off.
    setFilterButtons(
        {m_ui->lowerBandBtn, m_ui->higherBandBtn, m_ui->openTypeBtn, m_ui->secureTypeBtn},
        m_ui->allTypeBtn);
    // Both filters reset together, matching the buttons that were just cleared.
    m_rows->setBandType(BandType::all);
    m_rows->setSecurityType(SecurityType::all);
    applyFilters();
}

void WifiListViewController::lowerBandBtnAction(bool on)
{
    // Turning this on clears the all and 5 GHz buttons but leaves open or secure lit. Turning it
    // off relights all only if neither security button is on. For example, with open lit,
    // unchecking 2.4 GHz leaves only open lit and the band set to all.
    if (on) {
        setFilterButtons({m_ui->allTypeBtn, m_ui->higherBandBtn}, m_ui->lowerBandBtn);
        m_rows->setBandType(BandType::lowBand);
    } else {
        if (!m_ui->openTypeBtn->isChecked() && !m_ui->secureTypeBtn->isChecked())
            m_ui->allTypeBtn->setChecked(true);
        m_ui->lowerBandBtn->setChecked(false);
        m_rows->setBandType(BandType::all);
    }
    applyFilters();
}

void WifiListViewController::higherBandBtnAction(bool on)
{
    if (on) {
        setFilterButtons({m_ui->allTypeBtn, m_ui->lowerBandBtn}, m_ui->higherBandBtn);
        m_rows->setBandType(BandType::highBand);
    } else {
        if (!m_ui->openTypeBtn->isChecked() && !m_ui->secureTypeBtn->isChecked())
            m_ui->allTypeBtn->setChecked(true);
        m_ui->higherBandBtn->setChecked(false);
        m_rows->setBandType(BandType::all);
    }
    applyFilters();
}

void WifiListViewController::openTypeBtnAction(bool on)
{
    if (on) {
        // Only one security button stays lit: this clears the all button if it was on, and
        // otherwise the secure button. Band buttons stay as they are.
        setFilterButtons({m_ui->allTypeBtn->isChecked() ? m_ui->allTypeBtn : m_ui->secureTypeBtn},
                         m_ui->openTypeBtn);
        m_rows->setSecurityType(SecurityType::open);
    } else {
        // With no band button lit, all relights and the band filter is reset as well, so the
        // filters match the buttons.
        if (!m_ui->lowerBandBtn->isChecked() && !m_ui->higherBandBtn->isChecked()) {
            m_ui->allTypeBtn->setChecked(true);
            m_rows->setBandType(BandType::all);
        }
        m_ui->openTypeBtn->setChecked(false);
        m_rows->setSecurityType(SecurityType::all);
    }
    applyFilters();
}

void WifiListViewController::secureTypeBtnAction(bool on)
{
    if (on) {
        // This mirrors openTypeBtnAction: it clears all if lit, and otherwise the open button.
        setFilterButtons({m_ui->allTypeBtn->isChecked() ? m_ui->allTypeBtn : m_ui->openTypeBtn},
                         m_ui->secureTypeBtn);
        m_rows->setSecurityType(SecurityType::secure);
    } else {
        if (!m_ui->lowerBandBtn->isChecked() && !m_ui->higherBandBtn->isChecked()) {
            m_ui->allTypeBtn->setChecked(true);
            m_rows->setBandType(BandType::all);
        }
        m_ui->secureTypeBtn->setChecked(false);
        m_rows->setSecurityType(SecurityType::all);
    }
    applyFilters();
}

void WifiListViewController::wifiDetailResultColumnsChanged()
{
    // Read as stored: loading here could write the settings again while they are being changed.
    showColumns(Settings::of(*m_services.defaults).wifiDetails<WifiDetailItem>());
}

void WifiListViewController::controlTextDidChange()
{
    // Every keystroke searches all records, so deleting a character widens the rows again.
    if (m_ui->filterSearchField->text().isEmpty()) {
        setWifiSearchDetails({});
    } else {
        WifiDetailResultList found;
        // Every record in the model is searched, not only the rows currently shown.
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
    // The search applies only while the field has text.
    m_rows->setSearchActive(!m_ui->filterSearchField->text().isEmpty());
    m_rows->refilter();
    --m_rowsChanging;
    reloadTable();

    // The shown list is taken after reloadTable, so it is in the new display order.
    const WifiDetailResultList shown = dataSources();
    WifiDetailResultList selected;
    // Only selected records that are still in the model and pass the filters are reported.
    // m_selectSources itself is kept whole, so a record that was filtered out is selected again
    // when it comes back.
    for (const auto &record : std::as_const(m_selectSources)) {
        const int row = m_model->rowOf(record.get());
        if (row >= 0 && m_rows->mapFromSource(m_model->index(row, 0)).isValid())
            selected.append(record);
    }
    Q_EMIT wifiListDidChange(selected, shown);

    // The summary compares the shown rows with the handler's full result count.
    const auto summary = m_rows->summary(resultHandler().results().size());
    m_ui->displayLabel->setText(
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
        // On the first load the joined network joins the selection, and only this reload scrolls
        // to a selected row.
        if (m_isFirstLoad)
            selectJoinedNetwork();
        restoreSelection(m_isFirstLoad);
        m_isFirstLoad = false;
    }
    --m_rowsChanging;
}

void WifiListViewController::selectJoinedNetwork()
{
    // With no interface or an empty BSSID, nothing is selected.
    const auto interface = m_services.client->interface();
    const std::optional<QString> bssid = interface ? interface->bssid() : std::nullopt;
    if (!bssid || bssid->isEmpty())
        return;
    // Shown rows are searched in display order, and only the first matching row is taken. Its
    // record is added only if it is not already selected.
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
    // Records no longer in the model (rowOf below 0) or filtered out are skipped. `last` ends as
    // the shown row of the last listed record, not the highest row.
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
    QItemSelectionModel *selection = m_ui->contentTableView->selectionModel();
    const QList<int> current = rowsOf(selection->selection());
    // std::includes needs both lists ascending. If every wanted row is already selected, nothing
    // is touched. Rows that are selected but not wanted stay selected.
    if (!std::includes(current.cbegin(), current.cend(), wanted.cbegin(), wanted.cend())) {
        // Added in runs of adjacent rows, in one call: row by row costs a merge each.
        QItemSelection add;
        // The wanted rows are grouped into runs of adjacent rows. For example, rows 2,3,4,7 give
        // the ranges 2–4 and 7–7.
        for (qsizetype i = 0; i < wanted.size();) {
            qsizetype end = i;
            while (end + 1 < wanted.size() && wanted[end + 1] == wanted[end] + 1)
                ++end;
            add.select(m_rows->index(wanted[i], 0), m_rows->index(wanted[end], 0));
            i = end + 1;
        }
        // The Rows flag widens each range from column 0 to full rows.
        selection->select(add, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (scrollToSelected) {
        // The rows of this batch are not laid out yet: without it the scroll range is the old one
        // and the row stays below the fold.
        m_ui->contentTableView->doItemsLayout();
        m_ui->contentTableView->scrollTo(m_rows->index(last, 0));
    }
}

void WifiListViewController::tableViewSelectionDidChange()
{
    // Rows that filters remove or bring back are no choice of the user's.
    if (m_rowsChanging > 0)
        return;
    // The selection is rebuilt from scratch out of the view's rows, in ascending row order.
    m_selectSources.clear();
    for (int row : rowsOf(m_ui->contentTableView->selectionModel()->selection())) {
        // Rows past the filter model's count are skipped.
        if (row < m_rows->rowCount())
            m_selectSources.append(m_rows->recordAt(row));
    }
    Q_EMIT wifiListDidChange(m_selectSources, dataSources());
}

void WifiListViewController::annotationTextfieldDidBeginEditing()
{
    // Cleared again by the delegate's editorGone signal, connected in setupTable.
    m_isEditing = true;
}

} // namespace Linkpace
