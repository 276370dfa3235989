#include "ui/main/IndicatorGrid.h"

#include "common/AppError.h"
#include "common/Prompts.h"
#include "store/Database.h"
#include "store/TableObject.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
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

    // The mark is drawn rather than written: the triangle character is missing from the usual interface fonts,
    // and the search of every installed font for one that has it was a noticeable part of the window's start.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The style leaves the painter clipped to its own clip region, empty where there was none.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (!model()->headerData(logicalIndex, Qt::Vertical, IndicatorTableModel::kMarkRole).toBool())
            return;
        const QPointF c = QRectF(rect).center() - QPointF(0.5, 0);
        const QPointF points[] = {{c.x() - 2, c.y() - 3}, {c.x() + 2.5, c.y()}, {c.x() - 2, c.y() + 3}};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(points, 3);
        painter->restore();
    }
};
} // namespace

IndicatorGrid::IndicatorGrid(TableObject& table, QList<IndicatorTableModel::Column> columns, Prompts& prompts,
                             QWidget* parent)
    : QTableView(parent), m_model(new IndicatorTableModel(table, std::move(columns), this)), m_prompts(prompts) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control of the window; the arrows and Page keys move within it.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
}

void IndicatorGrid::setVisible(bool visible) {
    if (visible)
        attachModel();
    QTableView::setVisible(visible);
}

void IndicatorGrid::showEvent(QShowEvent* event) {
    // A grid never hidden by hand is shown with its window, without a call of setVisible of its own.
    attachModel();
    QTableView::showEvent(event);
}

void IndicatorGrid::attachModel() {
    // Four of the window's five grids are hidden at start, and a view's headers and model cost a noticeable part
    // of the start: a grid takes them when it is first shown.
    if (m_attached)
        return;
    m_attached = true;
    setVerticalHeader(new RowIndicator(this));
    setModel(m_model);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setFixedWidth(kIndicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    // The date or period takes what the value column leaves.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    applyColumnWidths();
    connect(m_model, &QAbstractItemModel::modelReset, this, &IndicatorGrid::applyColumnWidths);

    connect(&table(), &TableObject::cursorMoved, this, [this](int) { scheduleSync(); });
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
    if (!m_attached || t.controlsDisabled())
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
