#include "ui/calc/DatedAmountsTable.h"

#include "common/AppError.h"
#include "ui/calc/CalcInputs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {
constexpr int kDateColumn = 0;
constexpr int kAmountColumn = 1;

// Dates edited in place in a field that keeps what was typed, shown in the regional form. Tab or Enter in the
// date goes on to the amount; Enter in the amount keeps the row.
class DatedAmountDelegate : public QStyledItemDelegate {
public:
    DatedAmountDelegate(const RegionalSettings& regional, const char* editorName, const QString& dateCaption,
                        QObject* parent)
        : QStyledItemDelegate(parent), m_regional(regional), m_editorName(editorName), m_dateCaption(dateCaption) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (value.typeId() == QMetaType::QDate)
            return m_regional.formatDate(value.toDate());
        return QStyledItemDelegate::displayText(value, locale);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() == kDateColumn)
            return CalcInputs::dateField(m_editorName, m_dateCaption, parent);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* date = qobject_cast<DateField*>(editor)) {
            const QVariant value = index.data(Qt::EditRole);
            if (value.typeId() == QMetaType::QDate)
                date->setDate(value.toDate());
            else
                date->setText(value.toString());
            date->selectAll();
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* date = qobject_cast<DateField*>(editor)) {
            // A day that does not exist stays as typed and is refused when the calculation reads it.
            const QDate typed = date->date();
            model->setData(index, typed.isValid() ? QVariant(typed) : QVariant(date->displayText()), Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* date = qobject_cast<DateField*>(object);
        if (date && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(date);
                emit closeEditor(date, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    RegionalSettings m_regional;
    const char* m_editorName;
    QString m_dateCaption;
};
} // namespace

DatedAmountsTable::DatedAmountsTable(const char* name, const char* editorName, const QString& dateHeader,
                                     const QString& rowName, const RegionalSettings& regional, QWidget* parent)
    : QTableWidget(0, 2, parent), m_rowName(rowName), m_regional(regional) {
    setObjectName(QLatin1String(name));
    setHorizontalHeaderLabels({dateHeader, QStringLiteral("Сумма, руб.")});
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(kDateColumn, 130);
    verticalHeader()->setVisible(false);
    setItemDelegate(new DatedAmountDelegate(m_regional, editorName, dateHeader, this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setMinimumHeight(90);
    connect(this, &QTableWidget::itemChanged, this, &DatedAmountsTable::rowsChanged);
}

void DatedAmountsTable::addRow(QDate date, const QString& amount) {
    const int row = rowCount();
    insertRow(row);
    auto* day = new QTableWidgetItem;
    if (date.isValid())
        day->setData(Qt::EditRole, date);
    setItem(row, kDateColumn, day);
    auto* sum = new QTableWidgetItem(amount);
    sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(row, kAmountColumn, sum);
    setCurrentCell(row, amount.isEmpty() ? kAmountColumn : kDateColumn);
    emit rowsChanged();
}

void DatedAmountsTable::addAndEdit(QDate date) {
    addRow(date, QString());
    // The date first, at once: what is typed next belongs to the new row.
    const int row = rowCount() - 1;
    setFocus();
    setCurrentCell(row, kDateColumn);
    editItem(item(row, kDateColumn));
}

void DatedAmountsTable::removeCurrent() {
    const int row = currentRow();
    if (row >= 0) {
        removeRow(row);
        emit rowsChanged();
    }
}

QList<DatedAmountsTable::Row> DatedAmountsTable::rows() const {
    QList<Row> list;
    for (int row = 0; row < rowCount(); ++row) {
        const QString field = QStringLiteral("%1 %2").arg(m_rowName).arg(row + 1);
        const QVariant day = item(row, kDateColumn)->data(Qt::EditRole);
        QDate date = day.toDate();
        if (day.typeId() != QMetaType::QDate) {
            const QString fault =
                DateField::check(field + QStringLiteral(", дата"), day.toString(), DateField::Precision::Day, &date);
            if (!fault.isEmpty())
                throw AppError(fault);
        }
        list.append({date, CalcInputs::readMoney(item(row, kAmountColumn)->text(), field, m_regional, false)});
    }
    return list;
}

QString DatedAmountsTable::settingsText() const {
    QStringList rows;
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant day = item(row, kDateColumn)->data(Qt::EditRole);
        QString key = day.typeId() == QMetaType::QDate ? CalcInputs::dateKey(day.toDate()) : day.toString();
        rows << key.remove(QLatin1Char('|')).remove(QLatin1Char('=')) + QLatin1Char('=') +
                    item(row, kAmountColumn)->text().remove(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('|'));
}

void DatedAmountsTable::loadSettingsText(const QString& text) {
    for (const QString& entry : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QDate d = CalcInputs::dateFromKey(entry.left(eq));
        addRow(d, entry.mid(eq + 1));
        if (!d.isValid()) // kept as it was typed, refused when calculated
            item(rowCount() - 1, kDateColumn)->setData(Qt::EditRole, entry.left(eq));
    }
}
