#include "SeriesFacts.h"

#include "Database.h"

#include <sqlite3.h>

namespace {
bool hasTable(Database& db) {
    Statement probe(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'series_facts'"));
    return probe.step();
}
} // namespace

void SeriesFacts::recordCoveredThrough(const QString& table, QDate day) {
    if (!day.isValid())
        return;
    m_db.exec("CREATE TABLE IF NOT EXISTS series_facts (series TEXT PRIMARY KEY, covered_through TEXT NOT NULL)");
    Statement st(m_db, QStringLiteral("INSERT INTO series_facts (series, covered_through) VALUES (?1, ?2) "
                                      "ON CONFLICT (series) DO UPDATE SET covered_through = "
                                      "max(covered_through, excluded.covered_through)"));
    st.bindText(1, table.toUpper());
    st.bindText(2, day.toString(Qt::ISODate));
    st.step();
}

QDate SeriesFacts::coveredThrough(const QString& table) const {
    if (!m_db.isOpen() || !hasTable(m_db))
        return QDate();
    Statement st(m_db, QStringLiteral("SELECT covered_through FROM series_facts WHERE series = ?1"));
    st.bindText(1, table.toUpper());
    if (!st.step())
        return QDate();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), 0));
    return text ? QDate::fromString(QString::fromUtf8(text), Qt::ISODate) : QDate();
}
