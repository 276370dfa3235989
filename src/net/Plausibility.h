#pragma once

#include "KeyRate.h"
#include "RateResponse.h"

#include <QList>
#include <QString>

#include <optional>

class TableObject;

// Values no answer of the bank can mean (a misprint of the service, a page of someone else's): the whole answer
// of the series is refused rather than stored.
namespace Plausibility {
// «ответ содержит неправдоподобное значение: 01.01.2031 99999999»
QString refusal(QDate day, double value);

// The refusal of the first key rate outside (0; 100] % (the highest the bank has set is 20 %).
std::optional<QString> checkKeyRates(const QList<KeyRate::Day>& days);

// The refusal of the first rate whose rate per unit differs by more than a factor of 3 from the record before it
// in date order, a stored record of the open table or an earlier one of `rates`, dated at most 31 days before
// it. A rate of a date the table holds is not stored and not checked. A redenomination is no jump: the
// rouble's of 01.01.1998 (1000 old roubles for one), or a currency's that the service marks with a new code.
std::optional<QString> checkCurrencyRates(const TableObject& table, const QList<DownloadedRate>& rates);
} // namespace Plausibility
