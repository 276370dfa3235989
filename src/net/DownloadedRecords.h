#pragma once

#include "store/TableObject.h"
#include "store/UpdateSource.h"

#include <QDate>
#include <QList>

// The days a download asked for. A record dated outside them is never stored: a future one would make the series
// look current, and later updates would ask nothing for it.
struct AskedDays {
    QDate from; // invalid: open on that side
    QDate to;
    bool contains(QDate day) const { return (!from.isValid() || day >= from) && (!to.isValid() || day <= to); }
};

// The records dated within the asked days, in their order; `outside` counts the rest.
template <class Record> QList<Record> WithinAskedDays(const QList<Record>& records, AskedDays asked, int& outside) {
    QList<Record> kept;
    kept.reserve(records.size());
    for (const Record& r : records) {
        if (asked.contains(r.date))
            kept.append(r);
        else
            ++outside;
    }
    return kept;
}

// Appends to the open table, within the caller's transaction, a record for each date it lacks (UPD Internet, no
// DT); `writeValues(table, record)` sets the value columns. A date the table holds is never changed, and a date
// the list repeats is stored once, as it first occurs. `added` counts the appended records, also when a database
// failure is thrown.
template <class Record, class WriteValues>
void AppendMissingDates(TableObject& table, const QList<Record>& records, WriteValues writeValues, int& added) {
    QuietControls quiet(table);
    try {
        for (const Record& r : records) {
            if (table.countByDate(r.date) != 0)
                continue;
            table.append();
            table.setDate(u"CURDATE", r.date);
            table.setInteger(u"UPD", int(UpdateSource::Internet));
            writeValues(table, r);
            table.post();
            ++added;
        }
        table.endPending();
    } catch (...) {
        table.cancel();
        throw;
    }
}
