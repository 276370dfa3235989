#include "Plausibility.h"

#include "RateRequest.h"
#include "common/NumberText.h"
#include "store/TableObject.h"

#include <algorithm>

namespace Plausibility {
namespace {
constexpr double kMaxKeyRate = 100;
constexpr double kMaxFactor = 3;
const QDate kRedenomination(1998, 1, 1);
constexpr qint64 kMaxGapDays = 31;

struct PerUnit {
    QDate date;
    double value = 0;
    const DownloadedRate* rate = nullptr; // of the answer; null for a stored record
};

bool jumps(const QString& table, const PerUnit& before, const PerUnit& after) {
    if (before.date < kRedenomination && after.date >= kRedenomination)
        return false;
    // Over a longer gap a currency may fall further in earnest (the Turkish lira lost nine tenths between 2005
    // and 2026).
    if (before.date.daysTo(after.date) > kMaxGapDays)
        return false;
    // The service marks a currency's own redenomination with a new code (the Belarusian rouble of 2016).
    if (RateRequest::codeSpans(table, before.date, after.date).size() > 1)
        return false;
    const double ratio = after.value / before.value;
    return ratio > kMaxFactor || ratio < 1 / kMaxFactor;
}
} // namespace

QString refusal(QDate day, double value) {
    return QStringLiteral("ответ содержит неправдоподобное значение: %1 %2")
        .arg(RateRequest::dateText(day), formatGeneral(value, QLatin1Char(',')));
}

std::optional<QString> checkKeyRates(const QList<KeyRate::Day>& days) {
    for (const KeyRate::Day& day : days) {
        if (day.rate.count() <= 0 || day.rate.toDouble() > kMaxKeyRate)
            return refusal(day.date, day.rate.toDouble());
    }
    return std::nullopt;
}

std::optional<QString> checkCurrencyRates(const TableObject& table, const QList<DownloadedRate>& rates) {
    QList<PerUnit> line;
    line.reserve(table.recordCount() + rates.size());
    const int nominal = table.columnIndex("NOMINAL");
    const int kurs = table.columnIndex("KURS");
    for (int i = 0; i < table.recordCount(); ++i) {
        const TableRow& row = table.row(i);
        const double n = row.values[size_t(nominal)].toDouble();
        const double k = row.values[size_t(kurs)].toDouble();
        // A stored record without a usable value gives nothing to compare with.
        if (row.date().isValid() && n > 0 && k > 0)
            line.append({row.date(), k / n, nullptr});
    }
    const auto stored = [&](QDate d) { return table.findDate(d) >= 0; };
    for (const DownloadedRate& rate : rates) {
        if (!stored(rate.date))
            line.append({rate.date, rate.rate / rate.nominal, &rate});
    }
    // A date the answer repeats counts as it first occurs, as the append stores it.
    std::stable_sort(line.begin(), line.end(), [](const PerUnit& a, const PerUnit& b) { return a.date < b.date; });
    const PerUnit* before = nullptr;
    for (const PerUnit& p : std::as_const(line)) {
        if (before && before->date == p.date)
            continue;
        if (p.rate && before && jumps(table.tableName(), *before, p))
            return refusal(p.rate->date, p.rate->rate);
        before = &p;
    }
    return std::nullopt;
}
} // namespace Plausibility
