#pragma once

#include "Money.h"
#include "store/Fixed4.h"

#include <QDate>
#include <QList>
#include <QStringList>

class SeriesHistory;

// One month of the cumulative consumer price index.
struct InflationMonth {
    QDate month;                     // its first day
    Fixed4 index;                    // TOMONTH: percent of the previous month
    qint64 cumulativeHundredths = 0; // from the first month to this one, in hundredths of a percent
};

struct InflationResult {
    QDate from; // first day of the first month
    QDate to;   // first day of the last month
    int months = 0;
    qint64 indexHundredths = 0; // product of TOMONTH / 100 times 100, rounded half away from zero: 10852 = 108,52 %
    QList<InflationMonth> rows;
};

// From the month of `from` to the month of `to`, both inclusive, over the monthly consumer price series
// (`price`). Throws AppError when `from` is after `to`, when a month has no record (naming the month), or when
// the index leaves 64 bits.
InflationResult cumulativeInflation(const SeriesHistory& prices, QDate from, QDate to);

// amount x the exact cumulative index of the months (not the index rounded to 0,01 %), rounded once to the
// kopeck. Throws AppError when the sum leaves 64 bits.
Money indexedSum(const InflationResult& months, Money amount);

struct IndexationPayment {
    QDate date;
    Money amount; // > 0
};

// Indexation of a sum over a period given by days, both inclusive: a month entered in part counts in proportion
// to its days, 1 + (I - 1) x days / days of the month; a payment takes its part out of the sum from the next day.
struct IndexationRequest {
    QDate from;
    QDate to;
    Money amount;                      // > 0
    QList<IndexationPayment> payments; // each within [from, to]; any order
};

struct IndexationResult {
    qint64 indexHundredths = 0; // of the whole period, in hundredths of a percent, rounded once
    Money indexed;              // sum over the parts of part x its exact index, rounded once
    Money increase;             // sum over the parts of part x (its exact index - 1), rounded once
    QStringList reports;        // a payment beyond the rest of the sum
};

// The first fault of the request in Russian; empty when it is sound.
QString IndexationRequestError(const IndexationRequest& request);
// Throws AppError with IndexationRequestError, when a month of the period has no index (naming it), or when an
// amount leaves 64 bits.
IndexationResult indexByDays(const SeriesHistory& prices, const IndexationRequest& request);
