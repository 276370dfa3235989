/*
 * Computes interest, penalties and compensation on one or more debts, day by day, under the dated
 * rules of a chosen kind. calculateInterest validates the request and hands it to an Engine, whose
 * run() first splits each payment among the debts, earliest delay first, and then cuts each debt
 * into stretches that carry one amount. accrue walks every day of a stretch, takes the first
 * matching row of kindRules, reads that day's rate from the rate series or the district table, and
 * either extends the last period or opens a new one. run then works out each period's interest
 * with a big-integer quotient and totals it. The Engine's result, last rule pointer and stale flag
 * build up over a single run().
 */
#include "InterestCalculation.h"

#include "CalcText.h"
#include "DistrictRates.h"
#include "ExactRatio.h"
#include "SeriesHistory.h"
#include "common/AppError.h"

#include <algorithm>
#include <vector>

namespace {
// The column of a series record that keyRate checks for a value and reads as the rate.
constexpr int kRazmer = 1;

// Dates in the Russian messages below use the Russian regional format.
QString date(QDate d) {
    return RegionalSettings::russian().formatDate(d);
}

// Where a day's rate comes from.
enum class RateSource {
    Day,          // the key (refinancing) rate in force that day
    PaymentDay,   // the rate in force on the day the part was paid, or on the last day for what is unpaid
    OneDay,       // one rate for all such days: the rate in force on the request's rateOn (default: last day)
    DistrictRate, // the average deposit rate of the creditor's federal district in force that day
};

// The share of the annual rate accrued per day: 1/divisor of it, or one of these.
constexpr int kYearDays = -1;   // 1/365 or 1/366, by the calendar year of the day
constexpr int kYear360 = -2;    // 1/360, unless the request asks for the actual year
constexpr int kGivenShare = -3; // 1/N of the request
// Zero is also the basis stored for such a period, so basisText prints "0" and run's interest pass
// skips the period.
constexpr int kNothing = 0;     // the day accrues nothing

// One dated rule of a kind: it governs the days from `from` to `to` (inclusive; invalid: open) whose number in
// their debt's delay lies in [firstDay, lastDay] (lastDay 0: open), of the debts whose delay began by `delayTo`
// when that is given. The first matching row of the kind decides.
struct KindRule {
    InterestKind kind;
    QDate from;
    QDate to;
    int firstDay;
    int lastDay;
    int divisor;
    RateSource rate;
    qint64 capCount; // the rate is at most this many ten-thousandths of a percent; 0: no cap
    // accrue also compares this pointer to tell rows apart; a null pointer marks a moratorium day.
    const char* basis;
    QDate delayTo = {}; // only for a debt whose delay began on or before this day; invalid: any debt
};

// A default QDate is invalid and stands for an open end of a rule's window.
const QDate kOpen;

// The law of each kind, one row per change of the law.
const std::vector<KindRule>& kindRules() {
    // Built once, on the first call. Order decides because ruleFor returns the first match. The
    // Housing no-accrual row comes before the general rows. The capped Housing rows come before
    // the uncapped open-ended rows, so they win inside their window. The TaxOrg row limited by
    // delayTo comes before the day-ranged rows, so arrears that began by that day keep 1/300 on
    // every day of their delay.
    static const std::vector<KindRule> rules = {
        {InterestKind::Civil, kOpen, QDate(2015, 5, 31), 1, 0, kYear360, RateSource::OneDay, 0,
         "ст. 395 ГК РФ (ред. до 01.06.2015): ставка рефинансирования на день предъявления иска или вынесения "
         "решения; п. 2 Постановления Пленума ВС РФ № 13, Пленума ВАС РФ № 14 от 08.10.1998"},
        {InterestKind::Civil, QDate(2015, 6, 1), QDate(2016, 7, 31), 1, 0, kYearDays, RateSource::DistrictRate, 0,
         "ст. 395 ГК РФ (ред. Федерального закона от 08.03.2015 № 42-ФЗ): средняя ставка по вкладам физических "
         "лиц в федеральном округе кредитора"},
        {InterestKind::Civil, QDate(2016, 8, 1), kOpen, 1, 0, kYearDays, RateSource::Day, 0,
         "ст. 395 ГК РФ (ред. Федерального закона от 03.07.2016 № 315-ФЗ): ключевая ставка Банка России"},

        {InterestKind::Wages, kOpen, QDate(2016, 10, 2), 1, 0, 300, RateSource::Day, 0,
         "ст. 236 ТК РФ (ред. до 03.10.2016): 1/300 ставки рефинансирования"},
        {InterestKind::Wages, QDate(2016, 10, 3), kOpen, 1, 0, 150, RateSource::Day, 0,
         "ст. 236 ТК РФ (ред. Федерального закона от 03.07.2016 № 272-ФЗ): 1/150 ключевой ставки"},

        {InterestKind::Housing, kOpen, QDate(2015, 12, 31), 1, 0, 300, RateSource::PaymentDay, 0,
         "ч. 14 ст. 155 ЖК РФ (ред. до 01.01.2016): 1/300 ставки рефинансирования на день оплаты"},
        {InterestKind::Housing, QDate(2020, 4, 6), QDate(2020, 12, 31), 1, 0, kNothing, RateSource::PaymentDay, 0,
         "ПП РФ от 02.04.2020 № 424: пени не начисляются"},
        {InterestKind::Housing, QDate(2016, 1, 1), kOpen, 1, 30, kNothing, RateSource::PaymentDay, 0,
         "ч. 14 ст. 155 ЖК РФ: дни 1–30 просрочки без пени"},
        {InterestKind::Housing, QDate(2022, 2, 28), QDate(2026, 12, 31), 31, 90, 300, RateSource::PaymentDay, 95000,
         "ч. 14 ст. 155 ЖК РФ: 1/300 ставки на день оплаты с 31-го дня; ПП РФ от 26.03.2022 № 474: ставка не выше "
         "9,5 %"},
        {InterestKind::Housing, QDate(2022, 2, 28), QDate(2026, 12, 31), 91, 0, 130, RateSource::PaymentDay, 95000,
         "ч. 14 ст. 155 ЖК РФ: 1/130 ставки на день оплаты с 91-го дня; ПП РФ от 26.03.2022 № 474: ставка не выше "
         "9,5 %"},
        {InterestKind::Housing, QDate(2016, 1, 1), kOpen, 31, 90, 300, RateSource::PaymentDay, 0,
         "ч. 14 ст. 155 ЖК РФ (ред. Федерального закона от 03.11.2015 № 307-ФЗ): 1/300 ставки на день оплаты с "
         "31-го дня"},
        {InterestKind::Housing, QDate(2016, 1, 1), kOpen, 91, 0, 130, RateSource::PaymentDay, 0,
         "ч. 14 ст. 155 ЖК РФ (ред. Федерального закона от 03.11.2015 № 307-ФЗ): 1/130 ставки на день оплаты с "
         "91-го дня"},

        {InterestKind::TaxPerson, kOpen, kOpen, 1, 0, 300, RateSource::Day, 0,
         "ст. 75 НК РФ: 1/300 ставки рефинансирования (ключевой ставки)"},

        {InterestKind::TaxOrg, kOpen, QDate(2017, 9, 30), 1, 0, 300, RateSource::Day, 0,
         "ст. 75 НК РФ (ред. до 01.10.2017): 1/300 ставки рефинансирования"},
        {InterestKind::TaxOrg, QDate(2022, 3, 9), QDate(2024, 12, 31), 1, 0, 300, RateSource::Day, 0,
         "ст. 75 НК РФ (временное правило 09.03.2022–31.12.2024): 1/300 ключевой ставки"},
        {InterestKind::TaxOrg, QDate(2025, 1, 1), QDate(2026, 12, 31), 1, 30, 300, RateSource::Day, 0,
         "п. 5.1 ст. 75 НК РФ (ред. федеральных законов от 29.10.2024 № 362-ФЗ, от 28.11.2025 № 425-ФЗ): "
         "1/300 ключевой ставки за дни 1–30"},
        {InterestKind::TaxOrg, QDate(2025, 1, 1), QDate(2026, 12, 31), 31, 90, 150, RateSource::Day, 0,
         "п. 5.1 ст. 75 НК РФ (ред. федеральных законов от 29.10.2024 № 362-ФЗ, от 28.11.2025 № 425-ФЗ): "
         "1/150 ключевой ставки за дни 31–90"},
        {InterestKind::TaxOrg, QDate(2025, 1, 1), QDate(2026, 12, 31), 91, 0, 300, RateSource::Day, 0,
         "п. 5.1 ст. 75 НК РФ (ред. федеральных законов от 29.10.2024 № 362-ФЗ, от 28.11.2025 № 425-ФЗ): "
         "1/300 ключевой ставки с 91-го дня"},
        // Arrears formed before 01.10.2017 keep 1/300 (the new p. 4 applies to arrears formed from that day).
        {InterestKind::TaxOrg, QDate(2017, 10, 1), kOpen, 1, 0, 300, RateSource::Day, 0,
         "ст. 75 НК РФ: недоимка, образовавшаяся до 01.10.2017, — 1/300 ставки (Федеральный закон от 30.11.2016 "
         "№ 401-ФЗ; решение ФНС России от 05.10.2018 № СА-4-9/19520@)",
         QDate(2017, 9, 30)},
        {InterestKind::TaxOrg, QDate(2017, 10, 1), kOpen, 1, 30, 300, RateSource::Day, 0,
         "подп. 1 п. 4 ст. 75 НК РФ (ред. Федерального закона от 30.11.2016 № 401-ФЗ): 1/300 ключевой ставки за "
         "дни 1–30"},
        {InterestKind::TaxOrg, QDate(2017, 10, 1), kOpen, 31, 0, 150, RateSource::Day, 0,
         "подп. 2 п. 4 ст. 75 НК РФ (ред. Федерального закона от 30.11.2016 № 401-ФЗ): 1/150 ключевой ставки с "
         "31-го дня"},

        {InterestKind::PerDay, kOpen, kOpen, 1, 0, kGivenShare, RateSource::Day, 0,
         "неустойка по договору: доля ставки в день"},
    };
    return rules;
}

// The 2022 moratorium: no accrual for a debt whose delay began before it.
const KindRule kMoratorium{
    InterestKind::Civil, QDate(2022, 4, 1), QDate(2022, 10, 1), 1, 0, kNothing, RateSource::Day, 0, nullptr};

// A linear scan of kindRules; dayNumber is the 1-based position of `day` in the debt's delay. It
// throws, naming the kind and the day, when no row matches.
const KindRule& ruleFor(InterestKind kind, QDate day, QDate delayStart, int dayNumber) {
    for (const KindRule& r : kindRules()) {
        // Example: a Housing debt whose delay started 44 days earlier is on day 45 of its delay.
        // On a day inside the capped window this picks the capped 1/300 row for days 31–90, not
        // the uncapped one listed after it.
        if (r.kind == kind && (!r.from.isValid() || day >= r.from) && (!r.to.isValid() || day <= r.to) &&
            (!r.delayTo.isValid() || delayStart <= r.delayTo) && dayNumber >= r.firstDay &&
            (r.lastDay == 0 || dayNumber <= r.lastDay))
            return r;
    }
    throw AppError(QStringLiteral("Для %1 нет правила расчёта на %2.").arg(InterestKindTitle(kind), date(day)));
}

// A stretch of days one amount of one debt accrues on.
struct Stretch {
    // The debt's index in run's list: 0 is the principal, i is request.debts[i - 1].
    int debt = 0;
    // Day numbers count from here, even when the stretch itself starts after a payment.
    QDate delayStart; // day 1 of the debt's delay
    QDate from;
    QDate to;
    Money amount;
    QDate rateDay; // PaymentDay rules: the day whose rate applies
};

// Holds references to the rate series and the request, so both must outlive it; each accrue call
// appends to m_result.
class Engine {
public:
    Engine(const SeriesHistory& rates, const InterestRequest& request, const DistrictRates* districts)
        : m_rates(rates), m_request(request), m_districts(districts), m_kind(request.effectiveKind()),
          m_knownThrough(rates.knownThrough()) {}

    InterestResult run();

private:
    Fixed4 keyRate(QDate day);
    Fixed4 districtRate(QDate day);
    void accrue(const Stretch& s);

    const SeriesHistory& m_rates;
    const InterestRequest& m_request;
    const DistrictRates* m_districts;
    const InterestKind m_kind;
    const QDate m_knownThrough;
    // Set by keyRate once any rate is taken for a day after m_knownThrough; run then adds one
    // warning.
    bool m_stale = false;
    const char* m_lastBasis = nullptr; // the rule of the last period; nullptr: the moratorium
    InterestResult m_result;
};

// Takes the record in force on `day` and throws, naming the record's date, when its rate column is
// empty.
Fixed4 Engine::keyRate(QDate day) {
    const TableRow& record = m_rates.inForce(day);
    if (!record.values[size_t(kRazmer)].isValid())
        throw AppError(QStringLiteral("В записи таблицы «%1» от %2 не указана ставка: расчёт невозможен.")
                           .arg(m_rates.tableName(), m_rates.regional().formatDate(record.date())));
    // With no known-through date, a day is never marked stale.
    if (m_knownThrough.isValid() && day > m_knownThrough)
        m_stale = true;
    return m_rates.fixed4(record, kRazmer);
}

// Two separate errors: no district entered at all, or no shipped rate for that district on that
// day. Both list the districts that do have rates.
Fixed4 Engine::districtRate(QDate day) {
    const QString period = QStringLiteral("с 01.06.2015 по 31.07.2016");
    const QStringList shipped = m_districts ? m_districts->shippedDistricts() : QStringList();
    const QString known = shipped.isEmpty()
                              ? QStringLiteral("ставки по округам не загружены")
                              : QStringLiteral("ставки есть для округов: ") + shipped.join(QStringLiteral(", "));
    if (m_request.district.trimmed().isEmpty())
        throw AppError(QStringLiteral("Для дней %1 статья 395 ГК РФ применяет среднюю ставку по вкладам физических лиц "
                                      "в федеральном округе кредитора: укажите федеральный округ (%2).")
                           .arg(period, known));
    const QString district = DistrictRates::canonicalName(m_request.district);
    // A name that canonicalName cannot resolve, or a missing DistrictRates object, leads to the
    // same error as a missing rate.
    const auto rate = m_districts && !district.isEmpty() ? m_districts->rateOn(district, day) : std::nullopt;
    if (!rate)
        throw AppError(QStringLiteral("В программе нет средних ставок по вкладам физических лиц для округа «%1» за "
                                      "дни %2 (%3): расчёт за эти дни невозможен.")
                           .arg(m_request.district.trimmed(), period, known));
    return *rate;
}

// A new period opens whenever debt, amount, rate, basis, kind of share or rule changes, or when
// the days are not adjacent. Adjacent days of separate stretches of the same debt also merge when
// all of these match.
void Engine::accrue(const Stretch& s) {
    const QDate moratoriumFrom = kMoratorium.from, moratoriumTo = kMoratorium.to;
    // The moratorium applies only when the request asks for it and the delay began before the
    // window. Its days then accrue nothing, whatever the rule says.
    const bool moratorium = m_request.moratorium && s.delayStart < moratoriumFrom;
    // The OneDay rate depends only on the request, so it is read once per stretch and reused.
    std::optional<Fixed4> oneDayRate;
    for (QDate day = s.from; day <= s.to; day = day.addDays(1)) {
        // Example: for a delay starting on day D, day D + 30 gets number 31, where the Housing and
        // post-reform TaxOrg rows change their share.
        const int number = int(s.delayStart.daysTo(day)) + 1;
        const KindRule& rule = ruleFor(m_kind, day, s.delayStart, number);
        const bool suspended = moratorium && day >= moratoriumFrom && day <= moratoriumTo;
        int divisor = suspended ? kNothing : rule.divisor;
        const char* basis = suspended ? nullptr : rule.basis;
        // A day that accrues nothing needs no rate: its row shows 0.
        Fixed4 rate;
        // keyRate is skipped for days that accrue nothing, so such days neither need a rate record
        // nor mark the result stale.
        if (divisor != kNothing) {
            switch (rule.rate) {
            case RateSource::Day:
                rate = keyRate(day);
                break;
            case RateSource::PaymentDay:
                rate = keyRate(s.rateDay);
                break;
            case RateSource::OneDay:
                if (!oneDayRate)
                    oneDayRate = keyRate(m_request.rateOn.isValid() ? m_request.rateOn : m_request.last);
                rate = *oneDayRate;
                break;
            case RateSource::DistrictRate:
                rate = districtRate(day);
                break;
            }
        }
        // Example: a rate of 16 % is count 160000, which is over the cap of 95000, so the 9,5 %
        // cap is used.
        if (rule.capCount > 0 && rate.count() > rule.capCount)
            rate = Fixed4::fromCount(rule.capCount);
        // Decided before the markers below are replaced by real divisors. The positive shares
        // (300, 150, 130) and 1/N are per day; the 365/366/360 bases are annual; kNothing is
        // neither.
        const bool perDay = divisor > 0 || divisor == kGivenShare;
        // kYear360 gives way to the calendar year when actualYear is set: a day in a leap year
        // then gets 366.
        if (divisor == kGivenShare)
            divisor = m_request.perDayDivisor;
        else if (divisor == kYearDays || (divisor == kYear360 && m_request.actualYear))
            divisor = QDate::isLeapYear(day.year()) ? 366 : 365;
        else if (divisor == kYear360)
            divisor = 360;
        if (!m_result.periods.isEmpty()) {
            // Rules are compared by their row's text pointer: a text is made only for a new row.
            InterestPeriod& prev = m_result.periods.back();
            // Annual rows also split at a new year even when the divisor is the same on both
            // sides, so each row has one year's basis. Per-day rows ignore the year.
            if (prev.debtIndex == s.debt && prev.to.addDays(1) == day && prev.debt == s.amount && prev.rate == rate &&
                prev.basis == divisor && prev.perDay == perDay && m_lastBasis == basis &&
                (perDay || prev.from.year() == day.year())) {
                prev.to = day;
                ++prev.days;
                continue;
            }
        }
        InterestPeriod period;
        period.from = period.to = day;
        period.days = 1;
        period.debt = s.amount;
        period.rate = rate;
        period.basis = divisor;
        period.perDay = perDay;
        period.debtIndex = s.debt;
        // A null basis comes only from a moratorium day.
        period.rule = basis ? QString::fromUtf8(basis) : MoratoriumBasis();
        m_result.periods.append(period);
        // Updated only when a period opens; an extended period already has this rule.
        m_lastBasis = basis;
    }
}

// Allocation must finish before any accrual, because the stretches depend on how much of each
// payment went to each debt.
InterestResult Engine::run() {
    struct Debt {
        QDate first;
        Money amount;
        Money left;
        std::vector<InterestPayment> paid; // the parts of payments that went to it, in date order
    };
    // The principal is entry 0, which gives the debtIndex meaning described in InterestPeriod.
    std::vector<Debt> debts{{m_request.first, m_request.principal, m_request.principal, {}}};
    for (const InterestDebt& d : m_request.debts)
        debts.push_back({d.first, d.amount, d.amount, {}});
    // Art. 319.1 of the Civil Code: a payment goes to the debt whose delay began earliest.
    std::vector<size_t> order(debts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort keeps entry order for equal first days, so the principal comes before a
    // further debt that starts on the same day.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return debts[a].first < debts[b].first; });

    std::vector<InterestPayment> payments(m_request.payments.cbegin(), m_request.payments.cend());
    // Payments are applied in date order; payments on the same day keep their entry order.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const InterestPayment& a, const InterestPayment& b) { return a.date < b.date; });
    for (const InterestPayment& p : payments) {
        Money rest = p.amount;
        for (size_t i : order) {
            if (rest.isZero())
                break;
            // Example: debts of 500 (earlier delay) and 1000, and a payment of 700: the first gets
            // 500, the second 200, and rest becomes 0.
            const Money part = std::min(rest, debts[i].left);
            if (part.isZero())
                continue;
            debts[i].left -= part;
            debts[i].paid.push_back({p.date, part});
            rest -= part;
        }
        // The excess is only reported; it reduces no debt and accrues nothing.
        if (!rest.isZero())
            m_result.reports.append(paymentBeyondDebtReport(p.date, rest));
    }

    const QDate last = m_request.last;
    for (size_t i = 0; i < debts.size(); ++i) {
        const Debt& d = debts[i];
        const int index = int(i);
        if (m_kind == InterestKind::Housing) {
            // Each paid part accrues to its payment day at that day's rate; the rest to the last day at its rate.
            for (const InterestPayment& part : d.paid) {
                // Allocation ignores dates, so a part can be dated before this debt's delay began;
                // such a part accrues nothing here.
                if (part.date >= d.first)
                    accrue({index, d.first, d.first, part.date, part.amount, part.date});
            }
            if (!d.left.isZero())
                accrue({index, d.first, d.first, last, d.left, last});
            continue;
        }
        // The debt falls the day after each payment.
        Money amount = d.amount;
        QDate from = d.first;
        for (const InterestPayment& part : d.paid) {
            // A second part on the same day has a date before `from`, so it opens no stretch. It
            // still lowers the amount, as does a part dated before the debt's first day.
            if (part.date >= from && !amount.isZero()) {
                accrue({index, d.first, from, part.date, amount, QDate()});
                from = part.date.addDays(1);
            }
            amount -= part.amount;
        }
        // The last stretch runs to the request's last day on what remains unpaid.
        if (!amount.isZero() && from <= last)
            accrue({index, d.first, from, last, amount, QDate()});
    }

    // Periods with basis 0 keep the interest they were created with and still add their days to
    // totalDays.
    for (InterestPeriod& p : m_result.periods) {
        if (p.basis > 0) {
            // debt (kopecks) x rate (ten-thousandths of a percent) x days / (100 x 10^4 x divisor)
            const auto interest =
                roundedQuotient(BigInt(p.debt.kopecks()) * p.rate.count() * p.days, BigInt(1000000) * p.basis);
            // An empty quotient means the result does not fit, which is reported as an amount too
            // large.
            if (!interest)
                throw AppError(amountTooLargeMessage());
            p.interest = Money::fromKopecks(*interest);
        }
        // The total adds the rounded interest of each row, so it matches the sum of the rows
        // shown.
        m_result.total += p.interest;
        m_result.totalDays += p.days;
    }
    // Only one warning, quoting the rate of the newest record in force on the known-through day.
    if (m_stale) {
        const TableRow& newest = m_rates.inForce(m_knownThrough);
        m_result.warnings.append(StaleRateWarning(m_knownThrough, m_rates.fixed4(newest, kRazmer)));
    }
    return m_result;
}
} // namespace

// The inverse of ParseInterestKind; a value outside the listed cases gets an empty string.
QString InterestKindCode(InterestKind kind) {
    switch (kind) {
    case InterestKind::Civil:
        return QStringLiteral("civil");
    case InterestKind::Wages:
        return QStringLiteral("wages");
    case InterestKind::Housing:
        return QStringLiteral("housing");
    case InterestKind::TaxPerson:
        return QStringLiteral("tax-person");
    case InterestKind::TaxOrg:
        return QStringLiteral("tax-org");
    case InterestKind::PerDay:
        return QStringLiteral("per-day");
    }
    return QString();
}

// Compares each kind's code exactly, case included; an unknown code gives nullopt.
std::optional<InterestKind> ParseInterestKind(const QString& code) {
    for (InterestKind k : AllInterestKinds()) {
        if (InterestKindCode(k) == code)
            return k;
    }
    return std::nullopt;
}

QString InterestKindTitle(InterestKind kind) {
    switch (kind) {
    case InterestKind::Civil:
        return QStringLiteral("проценты по ст. 395 ГК РФ");
    case InterestKind::Wages:
        return QStringLiteral("компенсация за задержку зарплаты по ст. 236 ТК РФ");
    case InterestKind::Housing:
        return QStringLiteral("пени за жилищно-коммунальные услуги по ч. 14 ст. 155 ЖК РФ");
    case InterestKind::TaxPerson:
        return QStringLiteral("пени по налогам физических лиц по ст. 75 НК РФ");
    case InterestKind::TaxOrg:
        return QStringLiteral("пени по налогам организаций по ст. 75 НК РФ");
    case InterestKind::PerDay:
        return QStringLiteral("неустойка 1/N ставки в день");
    }
    return QString();
}

// ParseInterestKind finds only the kinds listed here.
QList<InterestKind> AllInterestKinds() {
    return {InterestKind::Civil,     InterestKind::Wages,  InterestKind::Housing,
            InterestKind::TaxPerson, InterestKind::TaxOrg, InterestKind::PerDay};
}

// An explicit kind wins even when perDayDivisor is positive.
InterestKind InterestRequest::effectiveKind() const {
    if (kind)
        return *kind;
    return perDayDivisor > 0 ? InterestKind::PerDay : InterestKind::Civil;
}

QString InterestPeriod::basisText() const {
    // Covers the days that accrue nothing, whose basis is 0.
    if (basis <= 0)
        return QStringLiteral("0");
    return perDay ? QStringLiteral("1/%1").arg(basis) : QString::number(basis);
}

QString paymentBeyondDebtReport(QDate day, Money excess) {
    return QStringLiteral("Платёж от %1 превышает остаток долга на %2 руб.")
        .arg(date(day), excess.toText(QLatin1Char(',')));
}

QString StaleRateWarning(QDate knownThrough, Fixed4 rate) {
    return QStringLiteral("Ставка в базе известна по %1; для дней после этой даты взята ставка %2 %. Обновите ставку "
                          "(Файл → Обновить все курсы и ставку…).")
        .arg(date(knownThrough), formatFixed4(rate, QLatin1Char(',')));
}

QString MoratoriumBasis() {
    return QStringLiteral("мораторий (ПП РФ от 28.03.2022 № 497)");
}

// The checks run in order and the first fault found is returned. Payments may fall anywhere from
// the earliest first day of any debt to the last day.
QString interestRequestError(const InterestRequest& request) {
    if (request.principal.kopecks() <= 0)
        return QStringLiteral("Сумма долга должна быть больше нуля.");
    if (!request.first.isValid() || !request.last.isValid())
        return QStringLiteral("Не указан первый или последний день просрочки.");
    if (request.first > request.last)
        return QStringLiteral("Первый день просрочки (%1) позже последнего (%2).")
            .arg(date(request.first), date(request.last));
    // A negative N is rejected for every kind; N = 0 is rejected only for the per-day kind, which
    // has no share of its own.
    if (request.perDayDivisor < 0 || (request.effectiveKind() == InterestKind::PerDay && request.perDayDivisor < 1))
        return QStringLiteral("Доля ставки за день должна быть вида 1/N с целым N больше нуля.");
    QDate earliest = request.first;
    for (const InterestDebt& d : request.debts) {
        if (!d.first.isValid())
            return QStringLiteral("Не указан первый день просрочки долга.");
        if (d.amount.kopecks() <= 0)
            return QStringLiteral("Сумма долга с %1 должна быть больше нуля.").arg(date(d.first));
        if (d.first > request.last)
            return QStringLiteral("Первый день просрочки долга (%1) позже последнего дня расчёта (%2).")
                .arg(date(d.first), date(request.last));
        earliest = std::min(earliest, d.first);
    }
    for (const InterestPayment& p : request.payments) {
        if (!p.date.isValid())
            return QStringLiteral("Не указана дата платежа.");
        if (p.amount.kopecks() <= 0)
            return QStringLiteral("Сумма платежа от %1 должна быть больше нуля.").arg(date(p.date));
        if (p.date < earliest || p.date > request.last)
            return QStringLiteral("Платёж от %1 лежит вне периода просрочки с %2 по %3.")
                .arg(date(p.date), date(earliest), date(request.last));
    }
    return QString();
}

// Each call builds a fresh Engine, so results never carry over between calls.
InterestResult calculateInterest(const SeriesHistory& rates, const InterestRequest& request,
                                 const DistrictRates* districts) {
    const QString fault = interestRequestError(request);
    if (!fault.isEmpty())
        throw AppError(fault);
    // Only a series with the Layout::MrotRefin layout is accepted as a rate series.
    if (rates.layout() != Layout::MrotRefin)
        throw AppError(QStringLiteral("Таблица «%1» не является рядом ставок.").arg(rates.tableName()));
    return Engine(rates, request, districts).run();
}
