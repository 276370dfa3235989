/*
 * Data-driven Qt tests for calculateInterest over the "refin" rate series. fillRates seeds the
 * rates and records that they are known to hold through 31.12.2024. Each request is then split
 * into periods at rate changes, at payments and, on the yearly basis, at year ends. periodsText
 * renders the periods as one line each, and the line is compared with hand-worked text, alongside
 * the totals, warnings and reports. requestFaults also checks that interestRequestError and a
 * throwing calculateInterest give the same text.
 */
#include "TestDb.h"
#include "calc/InterestCalculation.h"
#include "calc/SeriesHistory.h"
#include "common/AppError.h"
#include "store/SeriesFacts.h"

#include <QtTest>

// Lets the payment list be declared as a column and fetched with QFETCH.
Q_DECLARE_METATYPE(QList<InterestPayment>)

namespace {
// Takes kopecks, unlike the rub of tst_interestkinds.cpp, which multiplies roubles by 100.
Money rub(qint64 kopecks) {
    return Money::fromKopecks(kopecks);
}

// The key rate as the bank set it.
void fillRates(TestDb& t) {
    // 01.01.2016 is the earliest record. noRateOnTheFirstDay relies on it for its expected
    // message.
    t.add("refin", QDate(2016, 1, 1), 11.0, {});
    // The 10,5 % from 14.06.2016 still holds through July 2016 and is used by the last row of
    // periods_data.
    t.add("refin", QDate(2016, 6, 14), 10.5, {});
    t.add("refin", QDate(2016, 9, 19), 10.0, {});
    // 15 % from 30.10.2023 is the rate of the "half a kopeck" row on 01.11.2023.
    t.add("refin", QDate(2023, 10, 30), 15.0, {});
    // 16 % from 18.12.2023 is the rate of most rows, and it lasts until the change on 29.07.2024.
    t.add("refin", QDate(2023, 12, 18), 16.0, {});
    t.add("refin", QDate(2024, 7, 29), 18.0, {});
    t.add("refin", QDate(2024, 9, 16), 19.0, {});
    t.add("refin", QDate(2024, 10, 28), 21.0, {});
    // An update asked for the rate through the end of 2024: the rate of 28.10.2024 is known to hold to then.
    SeriesFacts(t.db()).recordCoveredThrough("refin", QDate(2024, 12, 31));
}

// One line per period: from-to, days, debt, rate, basis and interest. rate.count() divided by
// 10000 gives percent, so 160000 prints as 16. arg(double) prints with a dot, as in "10.5", while
// money uses a comma.
QString periodsText(const InterestResult& r) {
    QStringList lines;
    for (const InterestPeriod& p : r.periods)
        lines << QStringLiteral("%1-%2 %3 %4 %5 %6 %7")
                     .arg(p.from.toString("dd.MM.yyyy"), p.to.toString("dd.MM.yyyy"))
                     .arg(p.days)
                     .arg(p.debt.toText(','))
                     .arg(double(p.rate.count()) / 10000)
                     .arg(p.basisText(), p.interest.toText(','));
    // The lines are joined without a trailing newline, to match the expected strings.
    return lines.join('\n');
}
} // namespace

class TestInterestCalculation : public QObject {
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void requestFaults_data();
    void requestFaults();
    void noRateOnTheFirstDay();
    void emptyRate();
};

// A perDay of 0 selects the yearly basis, shown as 365 or 366 and split at New Year. A nonzero N
// charges 1/N of the rate per day, shown as "1/N", with no split at the year end.
void TestInterestCalculation::periods_data() {
    QTest::addColumn<qint64>("principal");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<InterestPayment>>("payments");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<QString>("periods");
    // The sum of the period days. In "debt paid off" it is 10, not 29, because days with no debt
    // form no period.
    QTest::addColumn<int>("totalDays");
    // The total in kopecks is the sum of the periods after each was rounded, so "leap year"
    // expects 1750001 rather than 17500,00.
    QTest::addColumn<qint64>("total");
    // Every row ends by 31.12.2024, the day the rates are known through, so none expects a
    // warning.
    QTest::addColumn<QStringList>("warnings");
    // One message about overpayment per payment that exceeds the remaining debt, in date order.
    QTest::addColumn<QStringList>("reports");
    const QList<InterestPayment> none;

    // 100000 x 16 % x 29 / 366 = 464000 / 366 = 1267,759...
    QTest::newRow("one rate") << qint64(10000000) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << none << 0
                              << "01.02.2024-29.02.2024 29 100000,00 16 366 1267,76" << 29 << qint64(126776)
                              << QStringList() << QStringList();
    // 9 days at 16 %: 144000 / 366 = 393,442...; 13 days at 18 %: 234000 / 366 = 639,344...
    QTest::newRow("rate change inside") << qint64(10000000) << QDate(2024, 7, 20) << QDate(2024, 8, 10) << none << 0
                                        << "20.07.2024-28.07.2024 9 100000,00 16 366 393,44\n"
                                           "29.07.2024-10.08.2024 13 100000,00 18 366 639,34"
                                        << 22 << qint64(103278) << QStringList() << QStringList();
    // 7 days of 2023 on 365: 112000 / 365 = 306,849...; 5 days of 2024 on 366: 80000 / 366 = 218,579...
    QTest::newRow("year boundary") << qint64(10000000) << QDate(2023, 12, 25) << QDate(2024, 1, 5) << none << 0
                                   << "25.12.2023-31.12.2023 7 100000,00 16 365 306,85\n"
                                      "01.01.2024-05.01.2024 5 100000,00 16 366 218,58"
                                   << 12 << qint64(52543) << QStringList() << QStringList();
    // The whole leap year: 16000 x 210 / 366 = 9180,327...; 18000 x 49 / 366 = 2409,836...;
    // 19000 x 42 / 366 = 2180,327...; 21000 x 65 / 366 = 3729,508...; the rounded periods sum to 17500,01.
    QTest::newRow("leap year") << qint64(10000000) << QDate(2024, 1, 1) << QDate(2024, 12, 31) << none << 0
                               << "01.01.2024-28.07.2024 210 100000,00 16 366 9180,33\n"
                                  "29.07.2024-15.09.2024 49 100000,00 18 366 2409,84\n"
                                  "16.09.2024-27.10.2024 42 100000,00 19 366 2180,33\n"
                                  "28.10.2024-31.12.2024 65 100000,00 21 366 3729,51"
                               << 366 << qint64(1750001) << QStringList() << QStringList();
    // The payment's own day accrues on the old debt: 10 days of 100000 (160000 / 366 = 437,158...), 19 days of
    // 70000 (212800 / 366 = 581,420...); the payment on the last day changes no day.
    QTest::newRow("payments, one on the last day")
        << qint64(10000000) << QDate(2024, 2, 1) << QDate(2024, 2, 29)
        << QList<InterestPayment>{{QDate(2024, 2, 29), rub(1000000)}, {QDate(2024, 2, 10), rub(3000000)}} << 0
        << "01.02.2024-10.02.2024 10 100000,00 16 366 437,16\n"
           "11.02.2024-29.02.2024 19 70000,00 16 366 581,42"
        << 29 << qint64(101858) << QStringList() << QStringList();
    // 5 days of 1000 at 16 %: 800 / 366 = 2,185...; then no debt, no period; both payments beyond the debt.
    QTest::newRow("payment beyond the debt")
        << qint64(100000) << QDate(2024, 3, 1) << QDate(2024, 3, 10)
        << QList<InterestPayment>{{QDate(2024, 3, 5), rub(150000)}, {QDate(2024, 3, 8), rub(10000)}} << 0
        << "01.03.2024-05.03.2024 5 1000,00 16 366 2,19" << 5 << qint64(219) << QStringList()
        << QStringList{"Платёж от 05.03.2024 превышает остаток долга на 500,00 руб.",
                       "Платёж от 08.03.2024 превышает остаток долга на 100,00 руб."};
    // A payment of the whole debt leaves nothing; the days after it make no period.
    QTest::newRow("debt paid off") << qint64(10000000) << QDate(2024, 2, 1) << QDate(2024, 2, 29)
                                   << QList<InterestPayment>{{QDate(2024, 2, 10), rub(10000000)}} << 0
                                   << "01.02.2024-10.02.2024 10 100000,00 16 366 437,16" << 10 << qint64(43716)
                                   << QStringList() << QStringList();
    // 1/150 of the rate a day: 16000 x 29 / 150 = 3093,333...
    QTest::newRow("per day 1/150") << qint64(10000000) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << none << 150
                                   << "01.02.2024-29.02.2024 29 100000,00 16 1/150 3093,33" << 29 << qint64(309333)
                                   << QStringList() << QStringList();
    // The per-day basis knows no year: one period over New Year, 16000 x 12 / 150 = 1280.
    QTest::newRow("per day over a year end") << qint64(10000000) << QDate(2023, 12, 25) << QDate(2024, 1, 5) << none
                                             << 150 << "25.12.2023-05.01.2024 12 100000,00 16 1/150 1280,00" << 12
                                             << qint64(128000) << QStringList() << QStringList();
    // 1/300: 12345,67 x 0,16 x 29 / 300 = 57283,9088 / 300 = 190,946...
    QTest::newRow("per day 1/300") << qint64(1234567) << QDate(2024, 2, 1) << QDate(2024, 2, 29) << none << 300
                                   << "01.02.2024-29.02.2024 29 12345,67 16 1/300 190,95" << 29 << qint64(19095)
                                   << QStringList() << QStringList();
    // Exactly half a kopeck: 50 x 0,15 / 300 = 0,025 rounds away from zero (half to even would give 0,02).
    QTest::newRow("half a kopeck") << qint64(5000) << QDate(2023, 11, 1) << QDate(2023, 11, 1) << none << 300
                                   << "01.11.2023-01.11.2023 1 50,00 15 1/300 0,03" << 1 << qint64(3) << QStringList()
                                   << QStringList();
    // The per-day basis takes the rate of each day whatever the year.
    QTest::newRow("before 01.08.2016, per day") << qint64(10000000) << QDate(2016, 7, 1) << QDate(2016, 7, 31) << none
                                                << 300 << "01.07.2016-31.07.2016 31 100000,00 10.5 1/300 1085,00" << 31
                                                << qint64(108500) << QStringList() << QStringList();
}

// The request is brace-initialised as principal, first, last, payments, perDay. Payments may be
// listed out of date order, as in "payments, one on the last day".
void TestInterestCalculation::periods() {
    QFETCH(qint64, principal);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<InterestPayment>, payments);
    QFETCH(int, perDay);
    TestDb t;
    fillRates(t);
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    const InterestResult r = calculateInterest(rates, {rub(principal), first, last, payments, perDay});
    QTEST(periodsText(r), "periods");
    QTEST(r.totalDays, "totalDays");
    // The total is compared as whole kopecks, so any difference in rounding shows.
    QTEST(r.total.kopecks(), "total");
    QTEST(r.warnings, "warnings");
    QTEST(r.reports, "reports");
}

// Each row breaks exactly one rule. Payments on the first or last day are allowed, so the rows put
// them one day outside.
void TestInterestCalculation::requestFaults_data() {
    QTest::addColumn<qint64>("principal");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<InterestPayment>>("payments");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<QString>("message");
    // February 2024 in a leap year, with 29 days.
    const QDate f(2024, 2, 1), l(2024, 2, 29);
    // The same dates swapped.
    QTest::newRow("first after last") << qint64(100) << l << f << QList<InterestPayment>() << 0
                                      << "Первый день просрочки (29.02.2024) позже последнего (01.02.2024).";
    // Zero and a negative principal share one message.
    QTest::newRow("zero principal") << qint64(0) << f << l << QList<InterestPayment>() << 0
                                    << "Сумма долга должна быть больше нуля.";
    QTest::newRow("negative principal") << qint64(-100) << f << l << QList<InterestPayment>() << 0
                                        << "Сумма долга должна быть больше нуля.";
    QTest::newRow("payment before the first day")
        << qint64(100) << f << l << QList<InterestPayment>{{QDate(2024, 1, 31), rub(1)}} << 0
        << "Платёж от 31.01.2024 лежит вне периода просрочки с 01.02.2024 по 29.02.2024.";
    QTest::newRow("payment after the last day")
        << qint64(100) << f << l << QList<InterestPayment>{{QDate(2024, 3, 1), rub(1)}} << 0
        << "Платёж от 01.03.2024 лежит вне периода просрочки с 01.02.2024 по 29.02.2024.";
    // A payment of zero is refused even though its date is inside the period.
    QTest::newRow("zero payment") << qint64(100) << f << l << QList<InterestPayment>{{QDate(2024, 2, 5), rub(0)}} << 0
                                  << "Сумма платежа от 05.02.2024 должна быть больше нуля.";
}

// The request error is checked before any rates exist, since interestRequestError takes no series.
// calculateInterest must then throw that same text.
void TestInterestCalculation::requestFaults() {
    QFETCH(qint64, principal);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<InterestPayment>, payments);
    QFETCH(int, perDay);
    QFETCH(QString, message);
    const InterestRequest request{rub(principal), first, last, payments, perDay};
    QCOMPARE(interestRequestError(request), message);
    TestDb t;
    fillRates(t);
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    try {
        calculateInterest(rates, request);
        QFAIL("a faulty request was calculated");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), message);
    }
}

// The period starts on 31.12.2015, one day before the earliest rate. The message names the date of
// that earliest record.
void TestInterestCalculation::noRateOnTheFirstDay() {
    TestDb t;
    fillRates(t);
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    try {
        calculateInterest(rates, {rub(100), QDate(2015, 12, 31), QDate(2016, 1, 10), {}, 300});
        QFAIL("calculated without a rate for the first day");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), "В таблице «refin» нет записи, действующей на 31.12.2015: первая запись таблицы — от "
                           "01.01.2016.");
    }
}

// The empty record on 01.01.2025 falls inside the period from 30.12.2024. It must be refused, not
// taken as 0 %.
void TestInterestCalculation::emptyRate() {
    // A record without its value must not pass for a rate of 0 %.
    TestDb t;
    fillRates(t);
    // The value is left empty, which differs from a value of 0.
    t.add("refin", QDate(2025, 1, 1), {}, {});
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    try {
        // A perDay of 0 uses the yearly basis, so the period would be split at 01.01.2025 anyway.
        calculateInterest(rates, {rub(100), QDate(2024, 12, 30), QDate(2025, 1, 10), {}, 0});
        QFAIL("calculated with an empty rate");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), "В записи таблицы «refin» от 01.01.2025 не указана ставка: расчёт невозможен.");
    }
}

// Runs without a GUI. The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestInterestCalculation)
#include "tst_interestcalculation.moc"
