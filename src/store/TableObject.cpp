#include "TableObject.h"

#include "Database.h"
#include "IsoDate.h"
#include "RowCodec.h"
#include "common/AppError.h"
#include "common/NumberText.h"

#include <sqlite3.h>

#include <QMetaObject>

#include <algorithm>

namespace {
// The newest rows read when a table opens: more than a grid shows at once.
constexpr int kFirstRows = 64;
} // namespace

TableObject::TableObject(Database& db, Layout layout, const QString& tableName, const RegionalSettings& regional,
                         const Clock& clock, QObject* parent)
    : QObject(parent), m_db(db), m_layout(layout), m_regional(regional), m_clock(clock) {
    setTableName(tableName);
}

TableObject::~TableObject() = default;

void TableObject::setTableName(const QString& name) {
    const auto info = Catalog::findTable(name);
    if (!info || info->layout != m_layout)
        throw AppError(QStringLiteral("Таблица «%1» не найдена.").arg(name));
    close();
    m_tableName = name;
    m_sqlName = info->name;
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    m_count.reset();
    m_newest.reset();
}

void TableObject::pointAt(const QString& name) {
    close();
    setTableName(name);
    open();
}

void TableObject::checkOpen() const {
    if (!m_open)
        throw AppError(QStringLiteral("Таблица «%1» не открыта.").arg(m_tableName));
}

QString TableObject::selectRows(QLatin1String rest) const {
    QString sql = QStringLiteral("SELECT rowid");
    for (const ColumnDef& c : Catalog::columns(m_layout))
        sql += QStringLiteral(", ") + QLatin1String(c.name);
    return sql + QStringLiteral(" FROM \"%1\" ").arg(m_sqlName) + rest;
}

QString TableObject::selectNewestFirst() const {
    return selectRows(QLatin1String("ORDER BY CURDATE DESC"));
}

std::optional<TableRow> TableObject::readRow(Statement& st) const {
    const auto& cols = Catalog::columns(m_layout);
    TableRow r;
    r.rowid = sqlite3_column_int64(st.handle(), 0);
    for (int i = 0; i < kColumnCount; ++i)
        r.values[size_t(i)] = readColumn(st.handle(), i + 1, cols[size_t(i)].type);
    if (!r.date().isValid())
        return std::nullopt; // a record without a readable date cannot stand in a dated series
    return r;
}

DatabaseError TableObject::notOpened(const DatabaseError& e) const {
    return DatabaseError::explained(QStringLiteral("Таблица «%1» не открывается").arg(m_tableName),
                                    QStringLiteral("в базе данных ничего не изменено"), e);
}

void TableObject::open() {
    if (m_open)
        return;
    QList<TableRow> rows;
    QByteArray olderThan;
    int olderCount = 0;
    std::optional<TableRow> oldest;
    try {
        // SQLite reads a negative limit as none.
        Statement st(m_db,
                     selectRows(QLatin1String("ORDER BY CURDATE DESC LIMIT %1")).arg(m_onDemand ? kFirstRows : -1));
        int stepped = 0;
        while (st.step()) {
            if (++stepped == kFirstRows && m_onDemand)
                olderThan = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), 1)),
                                       sqlite3_column_bytes(st.handle(), 1));
            if (auto r = readRow(st))
                rows.append(std::move(*r));
        }
        if (!olderThan.isNull()) {
            // The older ones are all but the newest and the undated: the engine counts a whole table from its
            // pages without reading an entry, where counting up to a date reads every entry of the index before it.
            const auto count = [this, &olderThan](QLatin1String where, bool byDate) {
                Statement st(m_db, QStringLiteral("SELECT count(*) FROM \"%1\"%2").arg(m_sqlName, where));
                if (byDate)
                    st.bindShortText(1, olderThan.constData(), int(olderThan.size()));
                st.step();
                return sqlite3_column_int64(st.handle(), 0);
            };
            olderCount = int(count(QLatin1String(""), false) - count(QLatin1String(" WHERE CURDATE >= ?"), true) -
                             count(QLatin1String(" WHERE CURDATE IS NULL"), false));
            Statement first(m_db, selectRows(QLatin1String("WHERE CURDATE < ? ORDER BY CURDATE")));
            first.bindShortText(1, olderThan.constData(), int(olderThan.size()));
            while (!oldest && first.step())
                oldest = readRow(first);
        }
    } catch (const DatabaseError& e) {
        throw notOpened(e);
    }
    emit aboutToReset();
    m_rows = std::move(rows);
    // Older records none of which has a readable date would all be passed over: there are none to read.
    m_older = oldest.has_value();
    m_rowCount = int(m_rows.size()) + (m_older ? olderCount : 0);
    m_olderThan = olderThan;
    m_oldest = std::move(oldest);
    m_open = true;
    m_cursor = isEmpty() ? -1 : 0;
    m_eof = isEmpty();
    emit resetDone();
    announceCursor();
}

void TableObject::readOlderRows() const {
    if (!m_older)
        return;
    m_older = false;
    const int told = m_rowCount;
    QString failure;
    try {
        Statement st(m_db, selectRows(QLatin1String("WHERE CURDATE < ? ORDER BY CURDATE DESC")));
        st.bindShortText(1, m_olderThan.constData(), int(m_olderThan.size()));
        m_rows.reserve(told);
        while (st.step()) {
            if (auto r = readRow(st))
                m_rows.append(std::move(*r));
        }
    } catch (const DatabaseError& e) {
        failure = notOpened(e).text();
    }
    if (int(m_rows.size()) == told && failure.isEmpty())
        return;
    // Records without a readable date were counted, the file changed beside this object, or reading failed:
    // the views hear the real count once the caller, perhaps one of them, is done.
    auto* self = const_cast<TableObject*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, failure] {
            emit self->aboutToReset();
            self->m_cursor = std::min(self->m_cursor, int(self->m_rows.size()) - 1);
            self->m_eof = self->m_rows.isEmpty();
            emit self->resetDone();
            self->announceCursor();
            if (!failure.isEmpty())
                emit self->readFailed(failure);
        },
        Qt::QueuedConnection);
}

QList<TableRow>& TableObject::rows() const {
    readOlderRows();
    return m_rows;
}

bool TableObject::hasRow(int index) const {
    return index >= 0 && (index < int(m_rows.size()) || index < int(rows().size()));
}

const TableRow& TableObject::row(int index) const {
    if (m_older && index >= int(m_rows.size())) {
        if (index == m_rowCount - 1)
            return *m_oldest;
        readOlderRows();
    }
    static const TableRow none;
    // Past the end only when the count the caller was told has just come out smaller.
    return index >= 0 && index < int(m_rows.size()) ? m_rows.at(index) : none;
}

void TableObject::close() {
    if (!m_open)
        return;
    m_pending.reset();
    emit aboutToReset();
    m_rows.clear();
    m_older = false;
    m_oldest.reset();
    m_open = false;
    m_cursor = -1;
    m_eof = true;
    emit resetDone();
}

void TableObject::first() {
    m_cursor = isEmpty() ? -1 : 0;
    m_eof = isEmpty();
    announceCursor();
}

void TableObject::last() {
    m_cursor = int(rows().size()) - 1;
    m_eof = m_rows.isEmpty();
    announceCursor();
}

void TableObject::next() {
    if (hasRow(m_cursor + 1)) {
        ++m_cursor;
        m_eof = false;
        announceCursor();
    } else {
        m_eof = true;
    }
}

void TableObject::prior() {
    if (m_cursor > 0) {
        --m_cursor;
        announceCursor();
    }
    m_eof = isEmpty();
}

void TableObject::moveTo(int row) {
    if (!hasRow(row))
        return;
    m_cursor = row;
    m_eof = false;
    announceCursor();
}

void TableObject::announceCursor() {
    if (m_disableCount == 0)
        emit cursorMoved(m_cursor);
}

void TableObject::disableControls() {
    ++m_disableCount;
}

void TableObject::enableControls() {
    if (m_disableCount > 0 && --m_disableCount == 0)
        announceCursor();
}

int TableObject::columnIndex(QStringView column) const {
    const int i = Catalog::columnIndex(m_layout, column);
    if (i < 0)
        throw AppError(QStringLiteral("Поле «%1» не найдено в таблице «%2».").arg(column.toString(), m_tableName));
    return i;
}

int TableObject::columnIndex(const char* column) const {
    const int i = Catalog::columnIndex(m_layout, column);
    if (i < 0)
        throw AppError(
            QStringLiteral("Поле «%1» не найдено в таблице «%2».").arg(QString::fromLatin1(column), m_tableName));
    return i;
}

QVariant TableObject::value(int column) const {
    if (m_pending)
        return m_pending->values.values[size_t(column)];
    if (!hasRow(m_cursor))
        return QVariant();
    return row(m_cursor).values[size_t(column)];
}

QVariant TableObject::value(QStringView column) const {
    return value(columnIndex(column));
}

QString TableObject::formatValue(int column, const QVariant& v) const {
    return formatColumn(Catalog::columns(m_layout)[size_t(column)].type, v, m_regional);
}

QString TableObject::displayText(int column) const {
    return formatValue(column, value(column));
}

QString TableObject::displayText(QStringView column) const {
    const int i = columnIndex(column);
    return formatValue(i, value(i));
}

int TableObject::asInteger(QStringView column) const {
    const QVariant v = value(column);
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return int(v.toDouble());
    return v.toInt();
}

double TableObject::asFloat(QStringView column) const {
    const QVariant v = value(column);
    return v.isValid() ? v.toDouble() : 0.0;
}

QDate TableObject::asDate(QStringView column) const {
    const QVariant v = value(column);
    return v.isValid() ? v.toDate() : QDate();
}

Fixed4 TableObject::asFixed4(QStringView column) const {
    return asFixed4(columnIndex(column));
}

Fixed4 TableObject::asFixed4(int column) const {
    const QVariant v = value(column);
    return v.isValid() ? Fixed4::fromDouble(v.toDouble()) : Fixed4();
}

void TableObject::insert() {
    checkOpen();
    m_pending.emplace();
    m_pending->insert = true;
}

void TableObject::append() {
    insert();
}

void TableObject::edit() {
    checkOpen();
    if (!hasRow(m_cursor)) {
        insert();
        return;
    }
    m_pending.emplace();
    m_pending->insert = false;
    m_pending->row = m_cursor;
    m_pending->values = row(m_cursor);
}

bool TableObject::isInserting() const {
    return m_pending && m_pending->insert;
}

void TableObject::setValue(QStringView column, QVariant v) {
    setValue(columnIndex(column), std::move(v));
}

void TableObject::setValue(int column, QVariant v) {
    Q_ASSERT(column >= 0 && column < kColumnCount);
    if (!m_pending)
        throw AppError(
            QStringLiteral("Таблица «%1» не находится в режиме вставки или редактирования.").arg(m_tableName));
    m_pending->values.values[size_t(column)] = std::move(v);
    m_pending->anySet = true;
}

void TableObject::setText(QStringView column, const QString& text) {
    const int i = columnIndex(column);
    const ColumnDef& def = Catalog::columns(m_layout)[size_t(i)];
    if (def.type != ColumnType::Text && trimmedControl(text).isEmpty()) {
        setValue(i, QVariant());
        return;
    }
    switch (def.type) {
    case ColumnType::Date:
        setValue(i, readDate(text, m_regional, m_clock.today().year()));
        return;
    case ColumnType::Integer:
        setValue(i, readInteger(text));
        return;
    case ColumnType::Real:
        setValue(i, readFloat(text, m_regional));
        return;
    case ColumnType::Text:
        if (text.size() > def.maxLength)
            throw AppError(QStringLiteral("Текст «%1» длиннее %2 символов.").arg(text).arg(def.maxLength));
        setValue(i, text);
        return;
    }
}

void TableObject::setInteger(QStringView column, int value) {
    setValue(column, value);
}

void TableObject::setInteger(int column, int value) {
    setValue(column, value);
}

void TableObject::setFloat(QStringView column, double value) {
    setValue(column, value);
}

void TableObject::setFixed4(QStringView column, Fixed4 value) {
    setValue(column, value.toDouble());
}

void TableObject::setFixed4(int column, Fixed4 value) {
    setValue(column, value.toDouble());
}

void TableObject::setDate(QStringView column, QDate value) {
    setValue(column, value.isValid() ? QVariant(value) : QVariant());
}

void TableObject::setDate(int column, QDate value) {
    setValue(column, value.isValid() ? QVariant(value) : QVariant());
}

void TableObject::setNull(QStringView column) {
    setValue(column, QVariant());
}

void TableObject::cancel() {
    m_pending.reset();
}

void TableObject::endPending() {
    if (!m_pending)
        return;
    if (m_pending->anySet)
        post();
    else
        m_pending.reset();
}

QString TableObject::duplicateDateMessage(QDate date) const {
    return QStringLiteral("В таблице «%1» уже есть запись на %2. Вторая запись на ту же дату не сохранена.")
        .arg(m_sqlName, m_regional.formatDate(date));
}

Statement& TableObject::statement(std::unique_ptr<Statement>& slot, const std::function<QString()>& sql) {
    if (!slot)
        slot = std::make_unique<Statement>(m_db, sql());
    slot->reset();
    return *slot;
}

void TableObject::bindRow(Statement& st, const TableRow& row) {
    const auto& cols = Catalog::columns(m_layout);
    for (int i = 0; i < kColumnCount; ++i)
        bindColumn(st, i + 1, cols[size_t(i)].type, row.values[size_t(i)]);
}

int TableObject::insertPosition(QDate date) const {
    // Rows are ordered newest first: the new row goes before the first older one. An import in date order adds
    // at one end each time, so both ends are looked at before the search.
    const auto newer = [&](const TableRow& r) { return r.date() > date; };
    const QList<TableRow>& all = rows();
    const int count = int(all.size());
    if (count == 0 || newer(all[count - 1]))
        return count;
    if (!newer(all[0]))
        return 0;
    const auto it = std::partition_point(all.cbegin() + 1, all.cend() - 1, newer);
    return int(it - all.cbegin());
}

int TableObject::findDate(QDate date) const {
    if (!date.isValid())
        return -1;
    const int pos = insertPosition(date); // every row read
    if (pos < int(m_rows.size()) && m_rows[pos].date() == date)
        return pos;
    return -1;
}

void TableObject::post() {
    if (!m_pending)
        return;
    std::optional<Pending> pending = std::move(m_pending);
    m_pending.reset();
    const QDate date = pending->values.date();
    if (!date.isValid())
        throw AppError(QStringLiteral("Не указана дата записи; запись не сохранена."));
    const int other = findDate(date);
    if (other >= 0 && (pending->insert || other != pending->row))
        throw AppError(duplicateDateMessage(date));

    // The texts are made once per table: a post comes once a record in an import.
    const auto names = [this](const char* suffix) {
        const auto& cols = Catalog::columns(m_layout);
        QString list;
        for (int i = 0; i < kColumnCount; ++i)
            list +=
                (i ? QStringLiteral(", ") : QString()) + QLatin1String(cols[size_t(i)].name) + QLatin1String(suffix);
        return list;
    };
    try {
        if (pending->insert) {
            Statement& st = statement(m_insert, [&] {
                return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (?, ?, ?, ?, ?)").arg(m_sqlName, names(""));
            });
            bindRow(st, pending->values);
            st.step();
            st.reset();
            pending->values.rowid = sqlite3_last_insert_rowid(m_db.handle());
        } else {
            Statement& st = statement(m_update, [&] {
                return QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(m_sqlName, names(" = ?"));
            });
            bindRow(st, pending->values);
            st.bindInt(kColumnCount + 1, pending->values.rowid);
            st.step();
            st.reset();
        }
    } catch (const DatabaseError& e) {
        if (e.code() == SQLITE_CONSTRAINT_UNIQUE)
            throw AppError(duplicateDateMessage(date));
        throw DatabaseError::explained(
            QStringLiteral("Запись на %1 не сохранена в таблице «%2»").arg(m_regional.formatDate(date), m_tableName),
            QStringLiteral("эта запись не записана"), e);
    }
    placeRow(std::move(pending->values), pending->insert ? -1 : pending->row);
}

void TableObject::placeRow(TableRow row, int oldIndex) {
    rows();
    if (oldIndex >= 0) {
        const QDate oldDate = m_rows[oldIndex].date();
        if (oldDate == row.date()) {
            m_rows[oldIndex] = std::move(row);
            emit rowChanged(oldIndex);
            m_cursor = oldIndex;
            m_eof = false;
            announceCursor();
            return;
        }
        emit rowAboutToBeRemoved(oldIndex);
        m_rows.removeAt(oldIndex);
        emit rowRemoved(oldIndex);
    }
    const int pos = insertPosition(row.date());
    emit rowAboutToBeInserted(pos);
    m_rows.insert(pos, std::move(row));
    emit rowInserted(pos);
    m_cursor = pos;
    m_eof = false;
    announceCursor();
}

void TableObject::remove() {
    checkOpen();
    m_pending.reset();
    if (!hasRow(m_cursor))
        return;
    rows(); // the views are told of the removal against the real count
    Statement& st =
        statement(m_delete, [this] { return QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(m_sqlName); });
    st.bindInt(1, m_rows[m_cursor].rowid);
    try {
        st.step();
    } catch (const DatabaseError& e) {
        throw DatabaseError::explained(QStringLiteral("Запись не удалена из таблицы «%1»").arg(m_tableName),
                                       QStringLiteral("таблица не изменена"), e);
    }
    st.reset();
    const int at = m_cursor;
    emit rowAboutToBeRemoved(at);
    m_rows.removeAt(at);
    emit rowRemoved(at);
    if (m_rows.isEmpty()) {
        m_cursor = -1;
        m_eof = true;
    } else {
        m_cursor = std::min(at, int(m_rows.size()) - 1);
        m_eof = false;
    }
    announceCursor();
}

std::optional<TableRow> TableObject::newestRecord() {
    try {
        Statement& st = statement(m_newest, [this] { return selectNewestFirst(); });
        std::optional<TableRow> newest;
        while (!newest && st.step())
            newest = readRow(st);
        st.reset();
        return newest;
    } catch (const DatabaseError& e) {
        m_newest.reset();
        throw notOpened(e);
    }
}

int TableObject::countByDate(QDate date) {
    Statement& st = statement(
        m_count, [this] { return QStringLiteral("Select Count(*) from %1 Where curdate=:par;").arg(m_sqlName); });
    st.bindText(st.parameterIndex(":par"), isoDateText(date));
    int count = 0;
    if (st.step())
        count = sqlite3_column_int(st.handle(), 0);
    st.reset();
    return count;
}
