#pragma once

#include "calc/Money.h"
#include "common/RegionalSettings.h"

#include <QDate>
#include <QList>
#include <QTableWidget>

// A table of dated amounts typed in place (the payments, the further debts): a date cell that keeps what was
// typed, an amount as typed. A new row opens its date at once; Tab or Enter in the date goes on to the amount,
// Enter there keeps the row.
class DatedAmountsTable : public QTableWidget {
    Q_OBJECT
public:
    struct Row {
        QDate date;
        Money amount;
    };

    // `name` and `editorName`: the object names of the table and of its date editor; `rowName` names a row in
    // messages («Платёж», «Долг»).
    DatedAmountsTable(const char* name, const char* editorName, const QString& dateHeader, const QString& rowName,
                      const RegionalSettings& regional, QWidget* parent = nullptr);

    // Appends a row; an invalid date leaves the date cell empty.
    void addRow(QDate date, const QString& amount);
    // Appends a row and opens its date for typing.
    void addAndEdit(QDate date);
    void removeCurrent();
    // The rows as typed; throws AppError naming the row at fault.
    QList<Row> rows() const;

    // "dd.MM.yyyy=amount|…", the dates as typed where they are not real days.
    QString settingsText() const;
    void loadSettingsText(const QString& text);

signals:
    void rowsChanged();

private:
    QString m_rowName;
    RegionalSettings m_regional;
};
