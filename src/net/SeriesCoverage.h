#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class Database;

// Records, after a series' answer was stored, the last day the answer covered (never past today): the
// calculations then know that the newest rate still held through that day. A failure to record it loses only
// that knowledge, never the rates, so it is not reported.
void recordCoveredThrough(Database& db, const QString& table, QDate lastCovered, QDate today);

// The last day the rate service's answer covers (its DateRange2); invalid when it names none.
QDate AnswerLastDay(const QByteArray& answer);
