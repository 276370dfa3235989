#pragma once

#include <QDate>
#include <QString>

class Database;

// What the records of a series do not tell: the last day a successful download covered for it. A rate set in
// February and still in force in December is known through December once an update asked for December. Kept
// in a small table of its own, made on the first write: an older database without it reads as "not known".
class SeriesFacts {
public:
    explicit SeriesFacts(Database& db) : m_db(db) {}

    // Keeps the later of the stored day and `day` for the series `table`.
    void recordCoveredThrough(const QString& table, QDate day);
    // Invalid when nothing is recorded.
    QDate coveredThrough(const QString& table) const;

private:
    Database& m_db;
};
