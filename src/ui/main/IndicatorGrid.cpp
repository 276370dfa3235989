#include "ui/main/IndicatorGrid.h"

#include "common/AppError.h"
#include "common/Prompts.h"
#include "store/Database.h"
#include "store/TableObject.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace {
constexpr int kRowHeight = 18;
constexpr int kIndicatorWidth = 14;

// The row indicator: a fixed column that marks the current record. Its size is known, so that the view does not
// measure the text of hundreds of sections each time a mark moves.
class RowIndicator : public QHeaderView {
public:
    explicit RowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        // As the view's own header: a click on a mark selects its row.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int) const override { return {kIndicatorWidth, kRowHeight}; }
};
} // namespace

IndicatorGrid::IndicatorGrid(TableObject& table, QList<IndicatorTableModel::Column> columns, Prompts& prompts,
                             QWidget* parent)
    : QTableView(parent), m_model(new IndicatorTableModel(table, std::move(columns), this)), m_prompts(prompts) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control of the window; the arrows and Page keys move within it.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalHeader(new RowIndicator(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setFixedWidth(kIndicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    applyColumnWidths();
    connect(m_model, &QAbstractItemModel::modelReset, this, &IndicatorGrid::applyColumnWidths);

    connect(&table, &TableObject::cursorMoved, this, [this](int) { scheduleSync(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (m_syncing || !current.isValid())
                    return;
                this->table().moveTo(current.row());
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        this->table().moveTo(index.row());
        emit cellClicked();
    });
    scheduleSync();
}

void IndicatorGrid::applyColumnWidths() {
    const auto& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].width > 0)
            setColumnWidth(i, cols[i].width);
    }
}

void IndicatorGrid::scheduleSync() {
    // A scan moves the cursor over thousands of records: select the row once, when the scan is done.
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    QTimer::singleShot(0, this, &IndicatorGrid::syncToCursor);
}

void IndicatorGrid::syncToCursor() {
    m_syncScheduled = false;
    TableObject& t = table();
    if (t.controlsDisabled())
        return;
    const int row = t.currentRow();
    m_syncing = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

void IndicatorGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        TableObject& t = table();
        if (t.database().isReadOnly()) {
            m_prompts.message(Database::readOnlyNotice());
        } else if (t.isOpen() && !t.isEmpty()) {
            try {
                if (m_prompts.confirm(QStringLiteral("Delete record?")))
                    t.remove();
            } catch (const AppError& e) {
                m_prompts.message(e.text());
            }
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void IndicatorGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        table().moveTo(index.row());
    emit gridDoubleClicked();
}
