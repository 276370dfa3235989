#pragma once

#include "Money.h"
#include "store/Fixed4.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DistrictRates;
class SeriesHistory;

// The law a claim is computed under: it decides the rate, the share of it and the days that accrue.
enum class InterestKind { Civil, Wages, Housing, TaxPerson, TaxOrg, PerDay };

// The name on the command line: "civil", "wages", "housing", "tax-person", "tax-org", "per-day".
QString InterestKindCode(InterestKind kind);
std::optional<InterestKind> ParseInterestKind(const QString& code);
// The kind in Russian, with its article: «проценты по ст. 395 ГК РФ».
QString InterestKindTitle(InterestKind kind);
QList<InterestKind> AllInterestKinds();

struct InterestPayment {
    QDate date;
    Money amount; // > 0
};

// A further debt of the same calculation: its own first day of delay.
struct InterestDebt {
    QDate first;
    Money amount; // > 0
};

// One calculation: debts, payments, the last day and the kind.
struct InterestRequest {
    Money principal;                 // > 0, the first debt
    QDate first;                     // the first day of its delay
    QDate last;                      // the last day of the calculation
    QList<InterestPayment> payments; // each dated within [earliest first day, last]; any order
    // N > 0: 1/N of the rate per day (the per-day kind); 0: the kind's own shares.
    int perDayDivisor = 0;
    std::optional<InterestKind> kind = {}; // unset: per-day when perDayDivisor > 0, else civil
    QList<InterestDebt> debts = {};        // besides the principal
    bool moratorium = false;               // no accrual in the 2022 moratorium for debts older than it
    QString district = {};                 // the creditor's federal district, for the civil days of 2015-2016
    QDate rateOn = {};                     // civil days before 01.06.2015: the rate of this day; invalid: `last`
    bool actualYear = false;               // civil days before 01.06.2015: 365/366 instead of 360

    InterestKind effectiveKind() const;
};

// One maximal run of days with the same debt, rate, share and rule.
struct InterestPeriod {
    QDate from;
    QDate to;
    int days = 0;
    Money debt;
    Fixed4 rate;   // percent per year
    int basis = 0; // 360, 365 or 366 on the annual basis, N on the per-day basis, 0 when nothing accrues
    bool perDay = false;
    Money interest;    // debt x rate / 100 x days / basis, rounded half away from zero to the kopeck
    int debtIndex = 0; // 0: the principal; i: debts[i - 1]
    QString rule;      // the legal basis of the row

    // "365", "366", "360", "1/N" or "0".
    QString basisText() const;
};

struct InterestResult {
    QList<InterestPeriod> periods;
    int totalDays = 0;    // sum of the periods' days
    Money total;          // sum of the periods' rounded interest
    QStringList warnings; // about the rate the calculation had to assume
    QStringList reports;  // about the payments: one beyond the remaining debt
};

// The first fault of the request in Russian (first day after the last, a principal, debt or payment of 0 or
// less, a payment outside the period, a per-day kind without 1/N); empty when the request is sound.
QString interestRequestError(const InterestRequest& request);

// Throws AppError with interestRequestError, when the rate series has no record in force on a day it is asked
// for, when a civil day of 01.06.2015-31.07.2016 has no district rate (no district given, or none shipped for
// it), or when an amount leaves 64 bits.
InterestResult calculateInterest(const SeriesHistory& refinancingRate, const InterestRequest& request,
                                 const DistrictRates* districts = nullptr);

// «Платёж от DD.MM.YYYY превышает остаток долга на X руб.»
QString paymentBeyondDebtReport(QDate date, Money excess);
// «Ставка в базе известна по DD.MM.YYYY; для дней после этой даты взята ставка X %. …»
QString StaleRateWarning(QDate knownThrough, Fixed4 rate);
// The basis text of the days the 2022 moratorium leaves without accrual.
QString MoratoriumBasis();
