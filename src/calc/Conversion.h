#pragma once

#include "Money.h"
#include "store/Fixed4.h"

#include <QDate>
#include <QStringList>

class SeriesHistory;

enum class ConversionDirection { ToRoubles, FromRoubles };

// One conversion at the rate in force on a day. `amount` is in hundredths of the currency unit.
struct ConversionResult {
    ConversionDirection direction = ConversionDirection::ToRoubles;
    QDate asked;          // the day the rate is wanted for
    QDate recordDate;     // CURDATE of the record in force
    int nominal = 0;      // NOMINAL of that record
    Fixed4 rate;          // its KURS, as the store reads it exactly
    Money amount;         // currency: given (to roubles) or computed (from roubles)
    Money roubles;        // computed (to roubles) or given (from roubles)
    QString notice;       // a day after the bank's last rate of a withdrawn currency: that rate is used, and said
    QStringList warnings; // a rate that may be out of date
};

// «Курс установлен DD.MM.YYYY; более поздних курсов в базе нет.»: the day asked lies more than 10 days after the
// record in force and after the day through which the series is known.
QString oldRateWarning(QDate recordDate);

// roubles = amount x KURS / NOMINAL (the record's own nominal), rounded half away from zero to the kopeck. After
// the last day the bank quoted a withdrawn currency, the record in force on that day. Throws AppError when the
// series is no currency series, has no record in force, or the record's nominal or rate is zero or empty.
ConversionResult convertToRoubles(const SeriesHistory& currency, QDate day, Money amount);
// amount = roubles x NOMINAL / KURS, rounded half away from zero to the hundredth of the unit.
ConversionResult convertFromRoubles(const SeriesHistory& currency, QDate day, Money roubles);
