#include "InflationCalculation.h"

#include "CalcText.h"
#include "ExactRatio.h"
#include "InterestCalculation.h"
#include "SeriesHistory.h"
#include "common/AppError.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kTomonth = 2;

QString date(QDate d) {
    return RegionalSettings::russian().formatDate(d);
}

// TOMONTH of the month, as a count of ten-thousandths of a percent: 100,86 % -> 1008600.
qint64 monthIndex(const SeriesHistory& prices, QDate month) {
    const int i = prices.indexInForce(month.addMonths(1).addDays(-1));
    const TableRow* row = i >= 0 ? &prices.record(i) : nullptr;
    if (!row || row->date() < month || !row->values[size_t(kTomonth)].isValid())
        throw AppError(QStringLiteral("Нет индекса потребительских цен за %1: накопленный индекс не рассчитан.")
                           .arg(formatMonth(month)));
    return prices.fixed4(*row, kTomonth).count();
}

// The index of [from, to] as an exact fraction: the product over its months of
// 1 + (I - 1) x days / days of the month = (10^6 x D + (count - 10^6) x d) / (10^6 x D).
struct Ratio {
    BigInt numerator = 1;
    BigInt denominator = 1;
};

Ratio periodIndex(const SeriesHistory& prices, QDate from, QDate to) {
    Ratio r;
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1)) {
        const QDate monthEnd = month.addMonths(1).addDays(-1);
        const int days = int(std::max(from, month).daysTo(std::min(to, monthEnd))) + 1;
        const int monthDays = month.daysInMonth();
        const qint64 count = monthIndex(prices, month);
        r.numerator *= BigInt(1000000) * monthDays + BigInt(count - 1000000) * days;
        r.denominator *= BigInt(1000000) * monthDays;
    }
    return r;
}

qint64 rounded(const BigInt& numerator, const BigInt& denominator) {
    const auto q = roundedQuotient(numerator, denominator);
    if (!q)
        throw AppError(amountTooLargeMessage());
    return *q;
}
} // namespace

InflationResult cumulativeInflation(const SeriesHistory& prices, QDate from, QDate to) {
    if (prices.layout() != Layout::Price)
        throw AppError(
            QStringLiteral("Таблица «%1» не является рядом индексов потребительских цен.").arg(prices.tableName()));
    if (!from.isValid() || !to.isValid())
        throw AppError(QStringLiteral("Не указан первый или последний месяц."));
    InflationResult result;
    result.from = QDate(from.year(), from.month(), 1);
    result.to = QDate(to.year(), to.month(), 1);
    if (result.from > result.to)
        throw AppError(QStringLiteral("Первый месяц (%1) позже последнего (%2).")
                           .arg(formatMonth(result.from), formatMonth(result.to)));

    // Cumulative = 100 x product(TOMONTH / 100) = 100 x product(count / 10^6); in hundredths:
    // product(count) x 10^4 / 10^(6k), exact until the one rounding of each month's figure.
    BigInt product = 1, scale = 1;
    for (QDate month = result.from; month <= result.to; month = month.addMonths(1)) {
        const int i = prices.indexInForce(month.addMonths(1).addDays(-1));
        const TableRow* row = i >= 0 ? &prices.record(i) : nullptr;
        if (!row || row->date() < month || !row->values[size_t(kTomonth)].isValid())
            throw AppError(QStringLiteral("Нет индекса потребительских цен за %1: накопленный индекс не рассчитан.")
                               .arg(formatMonth(month)));
        const Fixed4 index = prices.fixed4(*row, kTomonth);
        product *= index.count();
        scale *= 1000000;
        const auto cumulative = roundedQuotient(product * 10000, scale);
        if (!cumulative)
            throw AppError(
                QStringLiteral("Накопленный индекс по %1 слишком велик для расчёта.").arg(formatMonth(month)));
        result.rows.append({month, index, *cumulative});
    }
    result.months = int(result.rows.size());
    result.indexHundredths = result.rows.back().cumulativeHundredths;
    return result;
}

Money indexedSum(const InflationResult& months, Money amount) {
    BigInt product = 1, scale = 1;
    for (const InflationMonth& m : months.rows) {
        product *= m.index.count();
        scale *= 1000000;
    }
    return Money::fromKopecks(rounded(product * amount.kopecks(), scale));
}

QString IndexationRequestError(const IndexationRequest& request) {
    if (request.amount.kopecks() <= 0)
        return QStringLiteral("Сумма для индексации должна быть больше нуля.");
    if (!request.from.isValid() || !request.to.isValid())
        return QStringLiteral("Не указан первый или последний день периода индексации.");
    if (request.from > request.to)
        return QStringLiteral("Первый день периода индексации (%1) позже последнего (%2).")
            .arg(date(request.from), date(request.to));
    for (const IndexationPayment& p : request.payments) {
        if (!p.date.isValid())
            return QStringLiteral("Не указана дата платежа.");
        if (p.amount.kopecks() <= 0)
            return QStringLiteral("Сумма платежа от %1 должна быть больше нуля.").arg(date(p.date));
        if (p.date < request.from || p.date > request.to)
            return QStringLiteral("Платёж от %1 лежит вне периода индексации с %2 по %3.")
                .arg(date(p.date), date(request.from), date(request.to));
    }
    return QString();
}

IndexationResult indexByDays(const SeriesHistory& prices, const IndexationRequest& request) {
    if (prices.layout() != Layout::Price)
        throw AppError(
            QStringLiteral("Таблица «%1» не является рядом индексов потребительских цен.").arg(prices.tableName()));
    const QString fault = IndexationRequestError(request);
    if (!fault.isEmpty())
        throw AppError(fault);
    IndexationResult result;
    const Ratio whole = periodIndex(prices, request.from, request.to);
    result.indexHundredths = rounded(whole.numerator * 10000, whole.denominator);

    // Each paid part is indexed to its payment day, the rest to the last day; sum of part x index as one
    // fraction, rounded at the end.
    std::vector<IndexationPayment> payments(request.payments.cbegin(), request.payments.cend());
    std::stable_sort(payments.begin(), payments.end(),
                     [](const IndexationPayment& a, const IndexationPayment& b) { return a.date < b.date; });
    BigInt indexed = 0, increase = 0, scale = 1;
    const auto add = [&](Money part, const Ratio& index) {
        // a/b + part x n/d = (a x d + part x n x b) / (b x d)
        indexed = indexed * index.denominator + BigInt(part.kopecks()) * index.numerator * scale;
        increase =
            increase * index.denominator + BigInt(part.kopecks()) * (index.numerator - index.denominator) * scale;
        scale *= index.denominator;
    };
    Money rest = request.amount;
    for (const IndexationPayment& p : payments) {
        const Money part = std::min(p.amount, rest);
        if (p.amount > rest)
            result.reports.append(paymentBeyondDebtReport(p.date, p.amount - rest));
        if (!part.isZero())
            add(part, periodIndex(prices, request.from, p.date));
        rest -= part;
    }
    if (!rest.isZero())
        add(rest, whole);
    result.indexed = Money::fromKopecks(rounded(indexed, scale));
    result.increase = Money::fromKopecks(rounded(increase, scale));
    return result;
}
