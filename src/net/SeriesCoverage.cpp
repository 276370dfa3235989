#include "SeriesCoverage.h"

#include "store/Database.h"
#include "store/SeriesFacts.h"

#include <QRegularExpression>

#include <algorithm>

void recordCoveredThrough(Database& db, const QString& table, QDate lastCovered, QDate today) {
    if (!lastCovered.isValid())
        return;
    try {
        SeriesFacts(db).recordCoveredThrough(table, today.isValid() ? std::min(lastCovered, today) : lastCovered);
    } catch (const DatabaseError&) {
    }
}

QDate AnswerLastDay(const QByteArray& answer) {
    static const QRegularExpression range(QStringLiteral("DateRange2\\s*=\\s*\"(\\d{2}\\.\\d{2}\\.\\d{4})\""));
    const QRegularExpressionMatch m = range.match(QString::fromLatin1(answer.left(4096)));
    return m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("dd.MM.yyyy")) : QDate();
}
