#include "RowCodec.h"

#include "Database.h"
#include "IsoDate.h"
#include "common/NumberText.h"
#include "common/RegionalSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {
// Bound as the bytes themselves: no text object and no conversion per date.
void bindDate(Statement& st, int index, QDate d) {
    char text[11];
    if (isoDigits(d, text))
        st.bindShortText(index, text, 10);
    else
        st.bindText(index, isoDateText(d));
}
} // namespace

void bindColumn(Statement& st, int index, ColumnType type, const QVariant& v) {
    if (!v.isValid()) {
        st.bindNull(index);
        return;
    }
    switch (type) {
    case ColumnType::Date:
        bindDate(st, index, v.toDate());
        return;
    case ColumnType::Integer:
        st.bindInt(index, v.toInt());
        return;
    case ColumnType::Real:
        st.bindDouble(index, v.toDouble());
        return;
    case ColumnType::Text:
        st.bindText(index, v.toString());
        return;
    }
}

QVariant readColumn(sqlite3_stmt* st, int index, ColumnType type) {
    const int kind = sqlite3_column_type(st, index);
    if (kind == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case ColumnType::Date: {
        if (kind != SQLITE_TEXT)
            return QVariant();
        const QDate d = parseIsoDate(reinterpret_cast<const char*>(sqlite3_column_text(st, index)),
                                     sqlite3_column_bytes(st, index));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ColumnType::Integer: {
        const qint64 v = sqlite3_column_int64(st, index);
        return QVariant(int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }
    case ColumnType::Real:
        return QVariant(sqlite3_column_double(st, index));
    case ColumnType::Text:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, index)),
                                          sqlite3_column_bytes(st, index)));
    }
    return QVariant();
}

QString formatColumn(ColumnType type, const QVariant& v, const RegionalSettings& regional) {
    if (!v.isValid())
        return QString();
    switch (type) {
    case ColumnType::Date:
        return regional.formatDate(v.toDate());
    case ColumnType::Integer:
        return QString::number(v.toInt());
    case ColumnType::Real:
        return formatGeneral(v.toDouble(), regional);
    case ColumnType::Text:
        return v.toString();
    }
    return QString();
}
