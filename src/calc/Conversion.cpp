#include "Conversion.h"

#include "ExactRatio.h"
#include "SeriesHistory.h"
#include "common/AppError.h"
#include "store/TableCatalog.h"

namespace {
constexpr int kNominal = 1;
constexpr int kKurs = 2;

ConversionResult recordInForce(const SeriesHistory& currency, QDate day, ConversionDirection direction) {
    if (currency.layout() != Layout::Currency)
        throw AppError(QStringLiteral("Таблица «%1» не является таблицей курсов валют.").arg(currency.tableName()));
    ConversionResult r;
    QDate rateDay = day;
    if (const QDate last = Catalog::lastQuotedDay(currency.tableName()); last.isValid() && day > last) {
        rateDay = last;
        r.notice = QStringLiteral("Валюта выведена из обращения: последний курс Банка России — %1.")
                       .arg(currency.regional().formatDate(last));
    }
    const TableRow& row = currency.inForce(rateDay);
    r.direction = direction;
    r.asked = day;
    r.recordDate = row.date();
    r.nominal = currency.integer(row, kNominal);
    r.rate = currency.fixed4(row, kKurs);
    const QString date = currency.regional().formatDate(r.recordDate);
    if (r.nominal <= 0)
        throw AppError(
            QStringLiteral("В записи от %1 номинал равен нулю или не указан: пересчёт невозможен.").arg(date));
    if (r.rate.count() <= 0)
        throw AppError(QStringLiteral("В записи от %1 курс равен нулю или не указан: пересчёт невозможен.").arg(date));
    // Rates are not set on weekends and holidays, so a few days' gap is normal; a longer one past what the
    // updates covered means the newer rates were never fetched. A withdrawn currency has no newer rates to fetch:
    // its notice says why the rate is old.
    const QDate known = currency.knownThrough();
    if (r.notice.isEmpty() && r.recordDate.daysTo(day) > 10 && (!known.isValid() || day > known))
        r.warnings.append(oldRateWarning(r.recordDate));
    return r;
}

Money rounded(const BigInt& numerator, const BigInt& denominator) {
    const auto q = roundedQuotient(numerator, denominator);
    if (!q)
        throw AppError(amountTooLargeMessage());
    return Money::fromKopecks(*q);
}
} // namespace

QString oldRateWarning(QDate recordDate) {
    return QStringLiteral("Курс установлен %1; более поздних курсов в базе нет.")
        .arg(RegionalSettings::russian().formatDate(recordDate));
}

ConversionResult convertToRoubles(const SeriesHistory& currency, QDate day, Money amount) {
    ConversionResult r = recordInForce(currency, day, ConversionDirection::ToRoubles);
    r.amount = amount;
    // hundredths of the unit x (ten-thousandths of a rouble per NOMINAL units) / (NOMINAL x 10^4) = kopecks
    r.roubles = rounded(BigInt(amount.kopecks()) * r.rate.count(), BigInt(r.nominal) * 10000);
    return r;
}

ConversionResult convertFromRoubles(const SeriesHistory& currency, QDate day, Money roubles) {
    ConversionResult r = recordInForce(currency, day, ConversionDirection::FromRoubles);
    r.roubles = roubles;
    r.amount = rounded(BigInt(roubles.kopecks()) * r.nominal * 10000, BigInt(r.rate.count()));
    return r;
}
