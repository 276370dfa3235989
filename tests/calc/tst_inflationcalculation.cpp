/*
 * Data-driven Qt tests for two calculations over the "price" series: the cumulative index across
 * whole months, and indexation of a sum by days with payments. Each test builds a TestDb, seeds it
 * through fill(), wraps it in a SeriesHistory with Russian regional settings, and calls
 * cumulativeInflation or indexByDays. The results are compared with figures worked by hand.
 * Refusals are checked by catching AppError and comparing its text word for word.
 */
#include "TestDb.h"
#include "calc/CalcText.h"
#include "calc/InflationCalculation.h"
#include "calc/SeriesHistory.h"
#include "common/AppError.h"

#include <QtTest>

// Registers the payment list as a metatype so byDays_data can declare it as a column and byDays
// can QFETCH it.
Q_DECLARE_METATYPE(QList<IndexationPayment>)

class TestInflationCalculation : public QObject {
    Q_OBJECT
private slots:
    void cumulative_data();
    void cumulative();
    void monthRows();
    void refused_data();
    void refused();
    void indexedSumRoundedOnce();
    void byDays_data();
    void byDays();
    void byDaysRefused();
};

namespace {
// Seeds the series with deliberate gaps: 1992 and 2022 are complete, April 2024 has no record, and
// April 2025 has a record with no value. The refused rows and the cumulative rows depend on
// exactly these gaps.
void fill(TestDb& t) {
    // Each value is the month's index in percent of the previous month, so 100.86 enters the
    // product as 1,0086.
    const double y1992[] = {345.3, 138, 129.9, 121.7, 111.9, 119.1, 110.6, 108.6, 111.5, 122.9, 126.1, 125.2};
    for (int m = 1; m <= 12; ++m)
        t.add("price", QDate(1992, m, 1), QString(), y1992[m - 1]);
    t.add("price", QDate(2024, 1, 1), "январь 2024 г.", 100.86);
    t.add("price", QDate(2024, 2, 1), "февраль 2024 г.", 100.68);
    t.add("price", QDate(2024, 3, 1), "март 2024 г.", 100.39);
    // April missing.
    t.add("price", QDate(2024, 5, 1), "май 2024 г.", 100.74);
    // 100.125 lies exactly on half a hundredth. The "half a hundredth" row expects 10013 from it,
    // which means rounding away from zero.
    t.add("price", QDate(2025, 1, 1), "январь 2025 г.", 100.125);
    t.add("price", QDate(2025, 2, 1), "февраль 2025 г.", 100.5);
    t.add("price", QDate(2025, 3, 1), "март 2025 г.", 100.5);
    // The record exists but carries no index. refused_data expects it to be refused in the same
    // way as an absent month.
    t.add("price", QDate(2025, 4, 1), "апрель 2025 г.", {});
    // The full year 2022 feeds indexedSumRoundedOnce and every row of byDays_data.
    const double y2022[] = {100.99, 101.17, 107.61, 101.56, 100.12, 99.65,
                            99.61,  99.48,  100.05, 100.18, 100.37, 100.78};
    for (int m = 1; m <= 12; ++m)
        t.add("price", QDate(2022, m, 1), QString(), y2022[m - 1]);
}
} // namespace

// "index" is the cumulative index in hundredths of a percent, held as an integer: 10086 means
// 100,86 %.
void TestInflationCalculation::cumulative_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("months");
    QTest::addColumn<qint64>("index");
    QTest::newRow("one month") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << 1 << qint64(10086);
    // 1,0086 x 1,0068 x 1,0039 = 1,019418...
    QTest::newRow("three months") << QDate(2024, 1, 1) << QDate(2024, 3, 1) << 3 << qint64(10194);
    // The days of the months do not matter.
    QTest::newRow("any day of the month") << QDate(2024, 1, 31) << QDate(2024, 3, 15) << 3 << qint64(10194);
    // The year 1992, the product of its twelve indices: 2608,85 %.
    QTest::newRow("a year") << QDate(1992, 1, 1) << QDate(1992, 12, 1) << 12 << qint64(260885);
    // 100,125: half a hundredth rounds away from zero.
    QTest::newRow("half a hundredth") << QDate(2025, 1, 1) << QDate(2025, 1, 1) << 1 << qint64(10013);
    // 1,005 x 1,005 = 1,010025: rounded once at the end, not per month.
    QTest::newRow("rounded once") << QDate(2025, 2, 1) << QDate(2025, 3, 1) << 2 << qint64(10100);
}

// Checks that both ends are snapped to the first day of their month and that there is one row per
// month counted.
void TestInflationCalculation::cumulative() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), "price", RegionalSettings::russian());
    const InflationResult r = cumulativeInflation(h, from, to);
    // For example, from = 31.01.2024 must come back as 01.01.2024.
    QCOMPARE(r.from, QDate(from.year(), from.month(), 1));
    QCOMPARE(r.to, QDate(to.year(), to.month(), 1));
    QTEST(r.months, "months");
    QTEST(r.indexHundredths, "index");
    QCOMPARE(r.rows.size(), r.months);
}

// Each row carries the month's own index and the running product so far. Only the running product
// is rounded: 1,01545848 becomes 101,55 and 1,019418 becomes 101,94.
void TestInflationCalculation::monthRows() {
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), "price", RegionalSettings::russian());
    const InflationResult r = cumulativeInflation(h, QDate(2024, 1, 1), QDate(2024, 3, 1));
    QStringList rows;
    for (const InflationMonth& m : r.rows)
        rows << formatMonth(m.month) + ' ' + formatFixed4(m.index, ',') + ' ' +
                    formatHundredths(m.cumulativeHundredths, ',');
    // 1,0086 x 1,0068 = 1,01545848
    QCOMPARE(rows, QStringList({"01.2024 100,86 100,86", "02.2024 100,68 101,55", "03.2024 100,39 101,94"}));
}

// Each refusal names the first month without a usable index. This covers a gap inside the data, an
// empty value, a month after the newest record and 12.1991, a month before the earliest record.
void TestInflationCalculation::refused_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing month") << QDate(2024, 3, 1) << QDate(2024, 5, 1)
                                   << "Нет индекса потребительских цен за 04.2024: накопленный индекс не рассчитан.";
    QTest::newRow("empty index") << QDate(2025, 3, 1) << QDate(2025, 4, 1)
                                 << "Нет индекса потребительских цен за 04.2025: накопленный индекс не рассчитан.";
    QTest::newRow("after the newest") << QDate(2025, 5, 1) << QDate(2025, 5, 1)
                                      << "Нет индекса потребительских цен за 05.2025: накопленный индекс не рассчитан.";
    QTest::newRow("before the first") << QDate(1991, 12, 1) << QDate(1992, 1, 1)
                                      << "Нет индекса потребительских цен за 12.1991: накопленный индекс не рассчитан.";
    // A reversed range gets its own message instead of a missing-month one.
    QTest::newRow("first after last") << QDate(2024, 3, 1) << QDate(2024, 2, 1)
                                      << "Первый месяц (03.2024) позже последнего (02.2024).";
}

// QFAIL is reached only if no AppError is thrown. Any other exception type escapes and fails the
// test anyway.
void TestInflationCalculation::refused() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), "price", RegionalSettings::russian());
    try {
        cumulativeInflation(h, from, to);
        QFAIL("calculated without every month");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), message);
    }
}

// indexedSum must multiply by the unrounded product and not by indexHundredths. Otherwise 10 000
// 000 would give 11 192 000,00 instead of 11 192 283,57.
void TestInflationCalculation::indexedSumRoundedOnce() {
    // The product of the twelve indices of 2022 is 1,119228356892628... exactly; 10 000 000 x it =
    // 11 192 283,5689...: the index rounded to 111,92 % first would give 11 192 000,00.
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), "price", RegionalSettings::russian());
    const InflationResult r = cumulativeInflation(h, QDate(2022, 1, 1), QDate(2022, 12, 1));
    QCOMPARE(r.indexHundredths, 11192);
    // 1000000000 kopecks is 10 000 000 roubles.
    QCOMPARE(indexedSum(r, Money::fromKopecks(1000000000)).toText(','), "11192283,57");
}

// Columns for byDays. "amount" is in kopecks, "result" joins the index, the indexed sum and the
// increase with ';', and "reports" lists the messages about overpayment.
void TestInflationCalculation::byDays_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<qint64>("amount"); // kopecks
    QTest::addColumn<QList<IndexationPayment>>("payments");
    QTest::addColumn<QString>("result"); // index;indexed;increase
    QTest::addColumn<QStringList>("reports");
    // A shared empty list for the rows that have no payments.
    const QList<IndexationPayment> none;
    // Whole months: the product of 2022, applied once: 11 192 283,5689...
    QTest::newRow("a whole year") << QDate(2022, 1, 1) << QDate(2022, 12, 31) << qint64(1000000000) << none
                                  << "111,92;11192283,57;1192283,57" << QStringList();
    // January from the 15th: 17 of 31 days, 1 + 0,0099 x 17 / 31 = 1,005429...; February whole, 1,0117; March to
    // the 10th: 1 + 0,0761 x 10 / 31 = 1,024548...; the product 1,042162988... The payment of 30000 on 20.02
    // is indexed to that day: 1,005429... x (1 + 0,0117 x 20 / 28) = 1,013831546...; 30000 x it = 30414,9463...;
    // the rest 70000 x 1,042162988... = 72951,4091...; together 103366,3555... and the increase 3366,3555...
    QTest::newRow("partial first and last month, a payment")
        << QDate(2022, 1, 15) << QDate(2022, 3, 10) << qint64(10000000)
        << QList<IndexationPayment>{{QDate(2022, 2, 20), Money::fromKopecks(3000000)}} << "104,22;103366,36;3366,36"
        << QStringList();
    // Within one month: 11 of 31 days of March, 1 + 0,0761 x 11 / 31 = 1,027003225...
    QTest::newRow("inside one month") << QDate(2022, 3, 10) << QDate(2022, 3, 20) << qint64(10000000) << none
                                      << "102,70;102700,32;2700,32" << QStringList();
    // A month with prices falling: June 2022 whole, 99,65 %: 100000 x 0,9965 = 99650, increase -350.
    QTest::newRow("deflation") << QDate(2022, 6, 1) << QDate(2022, 6, 30) << qint64(10000000) << none
                               << "99,65;99650,00;-350,00" << QStringList();
    // A payment beyond the sum: the whole sum is indexed to the payment day (10 of 31 days of March:
    // 1,024548...), the excess reported.
    QTest::newRow("payment beyond the sum")
        << QDate(2022, 3, 1) << QDate(2022, 3, 31) << qint64(10000000)
        << QList<IndexationPayment>{{QDate(2022, 3, 10), Money::fromKopecks(15000000)}} << "107,61;102454,84;2454,84"
        << QStringList{"Платёж от 10.03.2022 превышает остаток долга на 50000,00 руб."};
}

// Runs one byDays_data row through indexByDays and compares its formatted figures and its reports.
void TestInflationCalculation::byDays() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(qint64, amount);
    QFETCH(QList<IndexationPayment>, payments);
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), "price", RegionalSettings::russian());
    // The request is brace-initialised in the order from, to, sum, payments.
    const IndexationResult r = indexByDays(h, {from, to, Money::fromKopecks(amount), payments});
    // The index is printed in hundredths of a percent, as in the cumulative tests, and both sums
    // with a comma separator. A negative increase, as in "deflation", keeps its sign.
    QTEST(QStringList({formatHundredths(r.indexHundredths, ','), r.indexed.toText(','), r.increase.toText(',')})
              .join(';'),
          "result");
    QTEST(r.reports, "reports");
}

// Checks input refused by indexByDays, including input that cumulativeInflation alone never sees:
// payment dates and the sum.
void TestInflationCalculation::byDaysRefused() {
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), "price", RegionalSettings::russian());
    // Returns an empty string when nothing is thrown, so a request that is wrongly accepted shows
    // up as a mismatch in QCOMPARE.
    const auto message = [&](const IndexationRequest& request) {
        try {
            indexByDays(h, request);
        } catch (const AppError& e) {
            return e.text();
        }
        return QString();
    };
    // 100 kopecks, so only the dates or the payments decide the outcome.
    const Money sum = Money::fromKopecks(100);
    // The period runs from March into May 2024 and so crosses the absent April.
    QCOMPARE(message({QDate(2024, 3, 20), QDate(2024, 5, 2), sum, {}}),
             "Нет индекса потребительских цен за 04.2024: накопленный индекс не рассчитан.");
    QCOMPARE(message({QDate(2024, 3, 20), QDate(2024, 3, 2), sum, {}}),
             "Первый день периода индексации (20.03.2024) позже последнего (02.03.2024).");
    // The payment falls one day after the last day of the period, 20.03.
    QCOMPARE(message({QDate(2024, 3, 2), QDate(2024, 3, 20), sum, {{QDate(2024, 3, 21), sum}}}),
             "Платёж от 21.03.2024 лежит вне периода индексации с 02.03.2024 по 20.03.2024.");
    // A default Money is expected to be refused with the message about a sum that must be greater
    // than zero.
    QCOMPARE(message({QDate(2024, 3, 2), QDate(2024, 3, 20), Money(), {}}),
             "Сумма для индексации должна быть больше нуля.");
}

// Runs without a GUI. The .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestInflationCalculation)
#include "tst_inflationcalculation.moc"
