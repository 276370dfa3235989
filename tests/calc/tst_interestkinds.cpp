#include "KeyRates.h"
#include "TestDb.h"
#include "calc/DistrictRates.h"
#include "calc/InterestCalculation.h"
#include "calc/SeriesHistory.h"
#include "common/AppError.h"
#include "store/SeriesFacts.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<InterestPayment>)
Q_DECLARE_METATYPE(QList<InterestDebt>)
Q_DECLARE_METATYPE(InterestRequest)

// Each kind of claim by the rules of its law. Every figure below is worked by hand from the law: interest of a
// row = debt x rate / 100 x days / divisor, rounded half away from zero to the kopeck; the total is the sum of
// the rows.
class TestInterestKinds : public QObject {
    Q_OBJECT
private slots:
    void civil_data();
    void civil() { check(); }
    void wages_data();
    void wages() { check(); }
    void housing_data();
    void housing() { check(); }
    void taxPerson_data();
    void taxPerson() { check(); }
    void taxOrg_data();
    void taxOrg() { check(); }
    void perDay_data();
    void perDay() { check(); }
    void moratorium_data();
    void moratorium() { check(); }
    void districtMissing_data();
    void districtMissing();
    void staleRate();

private:
    void check();
};

namespace {
Money rub(qint64 roubles) {
    return Money::fromKopecks(roubles * 100);
}

const DistrictRates& districts() {
    static const DistrictRates rates =
        DistrictRates::load(QStringLiteral(TARVEL_TEST_DATA "/../../data/district-rates.csv"));
    return rates;
}

InterestRequest request(InterestKind kind, qint64 principal, QDate first, QDate last,
                        QList<InterestPayment> payments = {}) {
    InterestRequest r;
    r.kind = kind;
    r.principal = rub(principal);
    r.first = first;
    r.last = last;
    r.payments = std::move(payments);
    return r;
}

// "from-to days debt rate share interest | the rule up to its first colon"
QString periodsText(const InterestResult& r) {
    QStringList lines;
    for (const InterestPeriod& p : r.periods)
        lines << QStringLiteral("%1-%2 %3 %4 %5 %6 %7 | %8")
                     .arg(p.from.toString("dd.MM.yyyy"), p.to.toString("dd.MM.yyyy"))
                     .arg(p.days)
                     .arg(p.debt.toText(','))
                     .arg(double(p.rate.count()) / 10000)
                     .arg(p.basisText(), p.interest.toText(','), p.rule.section(':', 0, 0));
    return lines.join('\n');
}

void columns() {
    QTest::addColumn<InterestRequest>("request");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("reports");
}

const QString k395 = "ст. 395 ГК РФ (ред. Федерального закона от 03.07.2016 № 315-ФЗ)";
const QString k395district = "ст. 395 ГК РФ (ред. Федерального закона от 08.03.2015 № 42-ФЗ)";
const QString k395old = "ст. 395 ГК РФ (ред. до 01.06.2015)";
} // namespace

void TestInterestKinds::check() {
    QFETCH(InterestRequest, request);
    TestDb t;
    AddKeyRates(t);
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    const InterestResult r = calculateInterest(rates, request, &districts());
    QTEST(periodsText(r), "periods");
    QTEST(r.total.toText(','), "total");
    QTEST(r.warnings, "warnings");
    QTEST(r.reports, "reports");
    int days = 0;
    Money sum;
    for (const InterestPeriod& p : r.periods) {
        days += p.days;
        sum += p.interest;
    }
    QCOMPARE(r.totalDays, days);
    QCOMPARE(r.total, sum);
}

void TestInterestKinds::civil_data() {
    columns();
    const QStringList none;
    // The key rate from its first day: 100000 x 10,5 % x 1 / 366 = 28,688...
    QTest::newRow("01.08.2016, the first key-rate day")
        << request(InterestKind::Civil, 100000, QDate(2016, 8, 1), QDate(2016, 8, 1))
        << "01.08.2016-01.08.2016 1 100000,00 10.5 366 28,69 | " + k395 << "28,69" << none << none;
    // 31.07.2016, the last district day, at the North Caucasus rate of 15.07.2016: 6660 / 366 = 18,196...;
    // 01.08.2016 at the key rate: 28,69.
    InterestRequest last = request(InterestKind::Civil, 100000, QDate(2016, 7, 31), QDate(2016, 8, 1));
    last.district = "северо-кавказский";
    QTest::newRow("31.07.2016, the last district day")
        << last
        << "31.07.2016-31.07.2016 1 100000,00 6.66 366 18,20 | " + k395district + "\n" +
               "01.08.2016-01.08.2016 1 100000,00 10.5 366 28,69 | " + k395
        << "46,89" << none << none;
    // 31.05.2015 on 360 days at the refinancing rate of the last day (8,25 %): 8250 / 360 = 22,916...;
    // 01.06.2015 at the district's 10,46 % on 365 days: 10460 / 365 = 28,657...
    InterestRequest first = request(InterestKind::Civil, 100000, QDate(2015, 5, 31), QDate(2015, 6, 1));
    first.district = "Северо-Кавказский";
    QTest::newRow("01.06.2015, the first district day")
        << first
        << "31.05.2015-31.05.2015 1 100000,00 8.25 360 22,92 | " + k395old + "\n" +
               "01.06.2015-01.06.2015 1 100000,00 10.46 365 28,66 | " + k395district
        << "51,58" << none << none;
    // One district rate over New Year: 17 days of 2015 on 365: 107780 / 365 = 295,287...; 24 days of 2016 on
    // 366: 152160 / 366 = 415,737...
    InterestRequest newYear = request(InterestKind::Civil, 100000, QDate(2015, 12, 15), QDate(2016, 1, 24));
    newYear.district = "Северо-Кавказский";
    QTest::newRow("district rate over New Year")
        << newYear
        << "15.12.2015-31.12.2015 17 100000,00 6.34 365 295,29 | " + k395district + "\n" +
               "01.01.2016-24.01.2016 24 100000,00 6.34 366 415,74 | " + k395district
        << "711,03" << none << none;
    // Before 01.06.2015: one rate, a year of 360 days. 151 days at 8,25 %: 1245750 / 360 = 3460,416...
    QTest::newRow("360 days") << request(InterestKind::Civil, 100000, QDate(2015, 1, 1), QDate(2015, 5, 31))
                              << "01.01.2015-31.05.2015 151 100000,00 8.25 360 3460,42 | " + k395old << "3460,42"
                              << none << none;
    // The actual year on request: 1245750 / 365 = 3413,013...
    InterestRequest actual = request(InterestKind::Civil, 100000, QDate(2015, 1, 1), QDate(2015, 5, 31));
    actual.actualYear = true;
    QTest::newRow("actual year") << actual << "01.01.2015-31.05.2015 151 100000,00 8.25 365 3413,01 | " + k395old
                                 << "3413,01" << none << none;
    // The rate of the day of the claim, 10.08.2016: 10,5 % for all 31 days: 325500 / 360 = 904,166...
    InterestRequest claim = request(InterestKind::Civil, 100000, QDate(2015, 5, 1), QDate(2015, 5, 31));
    claim.rateOn = QDate(2016, 8, 10);
    QTest::newRow("rate on the day of the claim")
        << claim << "01.05.2015-31.05.2015 31 100000,00 10.5 360 904,17 | " + k395old << "904,17" << none << none;
    // Two debts, one payment of 25000 on 20.03.2024: 10000 closes the older debt, 15000 goes to the second. 16 %
    // on 366 days: 10000 x 20 days = 32000 / 366 = 87,431...; 20000 x 6 days = 19200 / 366 = 52,459...; then
    // 5000 x 11 days = 8800 / 366 = 24,043...
    InterestRequest two =
        request(InterestKind::Civil, 10000, QDate(2024, 3, 1), QDate(2024, 3, 31), {{QDate(2024, 3, 20), rub(25000)}});
    two.debts = {{QDate(2024, 3, 15), rub(20000)}};
    QTest::newRow("two debts, one payment over both")
        << two
        << "01.03.2024-20.03.2024 20 10000,00 16 366 87,43 | " + k395 + "\n" +
               "15.03.2024-20.03.2024 6 20000,00 16 366 52,46 | " + k395 + "\n" +
               "21.03.2024-31.03.2024 11 5000,00 16 366 24,04 | " + k395
        << "163,93" << none << none;
    // A debt given second but due first takes the payment first (Art. 319.1); 40000 leaves 10000 over both.
    InterestRequest order =
        request(InterestKind::Civil, 20000, QDate(2024, 3, 15), QDate(2024, 3, 31), {{QDate(2024, 3, 20), rub(40000)}});
    order.debts = {{QDate(2024, 3, 1), rub(10000)}};
    QTest::newRow("the older debt first, the excess reported")
        << order
        << "15.03.2024-20.03.2024 6 20000,00 16 366 52,46 | " + k395 + "\n" +
               "01.03.2024-20.03.2024 20 10000,00 16 366 87,43 | " + k395
        << "139,89" << none << QStringList{"Платёж от 20.03.2024 превышает остаток долга на 10000,00 руб."};
}

void TestInterestKinds::wages_data() {
    columns();
    const QStringList none;
    const QString before = "ст. 236 ТК РФ (ред. до 03.10.2016)";
    const QString after = "ст. 236 ТК РФ (ред. Федерального закона от 03.07.2016 № 272-ФЗ)";
    // 12 days at 1/300 of 10 %: 25000 x 0,1 x 12 / 300 = 100; 36 days at 1/150: 25000 x 0,1 x 36 / 150 = 600.
    QTest::newRow("across 03.10.2016") << request(InterestKind::Wages, 25000, QDate(2016, 9, 21), QDate(2016, 11, 7))
                                       << "21.09.2016-02.10.2016 12 25000,00 10 1/300 100,00 | " + before + "\n" +
                                              "03.10.2016-07.11.2016 36 25000,00 10 1/150 600,00 | " + after
                                       << "700,00" << none << none;
    // The last day of 1/300: 2500 / 300 = 8,333...
    QTest::newRow("02.10.2016") << request(InterestKind::Wages, 25000, QDate(2016, 10, 2), QDate(2016, 10, 2))
                                << "02.10.2016-02.10.2016 1 25000,00 10 1/300 8,33 | " + before << "8,33" << none
                                << none;
    // The first day of 1/150: 2500 / 150 = 16,666...
    QTest::newRow("03.10.2016") << request(InterestKind::Wages, 25000, QDate(2016, 10, 3), QDate(2016, 10, 3))
                                << "03.10.2016-03.10.2016 1 25000,00 10 1/150 16,67 | " + after << "16,67" << none
                                << none;
    // A payment of 10000 on 20.10.2016 still accrues on 25000 that day: 25000 x 0,1 x 18 / 150 = 300;
    // then 15000 x 0,1 x 18 / 150 = 180.
    QTest::newRow("a payment") << request(InterestKind::Wages, 25000, QDate(2016, 9, 21), QDate(2016, 11, 7),
                                          {{QDate(2016, 10, 20), rub(10000)}})
                               << "21.09.2016-02.10.2016 12 25000,00 10 1/300 100,00 | " + before + "\n" +
                                      "03.10.2016-20.10.2016 18 25000,00 10 1/150 300,00 | " + after + "\n" +
                                      "21.10.2016-07.11.2016 18 15000,00 10 1/150 180,00 | " + after
                               << "580,00" << none << none;
}

void TestInterestKinds::housing_data() {
    columns();
    const QStringList none;
    const QString grace = "ч. 14 ст. 155 ЖК РФ";
    const QString old = "ч. 14 ст. 155 ЖК РФ (ред. до 01.01.2016)";
    const QString law = "ч. 14 ст. 155 ЖК РФ (ред. Федерального закона от 03.11.2015 № 307-ФЗ)";
    const QString decree424 = "ПП РФ от 02.04.2020 № 424";
    // Due 10.01.2024, paid 30.06.2024; the rate of the payment day (16 %) capped at 9,5 %. Days 1-30
    // (11.01-09.02) nothing; days 31-90 (10.02-09.04, 60 days) 1/300: 10000 x 0,095 x 60 / 300 = 190;
    // from day 91 (10.04-30.06, 82 days) 1/130: 10000 x 0,095 x 82 / 130 = 77900 / 130 = 599,230...
    QTest::newRow("grace, 1/300, 1/130, the cap")
        << request(InterestKind::Housing, 10000, QDate(2024, 1, 11), QDate(2024, 6, 30),
                   {{QDate(2024, 6, 30), rub(10000)}})
        << "11.01.2024-09.02.2024 30 10000,00 0 0 0,00 | " + grace + "\n" +
               "10.02.2024-09.04.2024 60 10000,00 9.5 1/300 190,00 | " + grace + "\n" +
               "10.04.2024-30.06.2024 82 10000,00 9.5 1/130 599,23 | " + grace
        << "789,23" << none << none;
    // 4000 paid on day 15 accrues nothing; the unpaid 6000 at the capped rate of the last day:
    // 6000 x 0,095 x 60 / 300 = 114; 6000 x 0,095 x 82 / 130 = 46740 / 130 = 359,538...
    QTest::newRow("a payment inside the grace")
        << request(InterestKind::Housing, 10000, QDate(2024, 1, 11), QDate(2024, 6, 30),
                   {{QDate(2024, 1, 25), rub(4000)}})
        << "11.01.2024-25.01.2024 15 4000,00 0 0 0,00 | " + grace + "\n" +
               "11.01.2024-09.02.2024 30 6000,00 0 0 0,00 | " + grace + "\n" +
               "10.02.2024-09.04.2024 60 6000,00 9.5 1/300 114,00 | " + grace + "\n" +
               "10.04.2024-30.06.2024 82 6000,00 9.5 1/130 359,54 | " + grace
        << "473,54" << none << none;
    // Unpaid on 31.03.2022, whose rate is 20 %: days 31-89 (31.12.2021-27.02.2022, 59 days) uncapped,
    // 10000 x 0,2 x 59 / 300 = 393,333...; day 90 (28.02.2022) capped, 950 / 300 = 3,166...; days from 91
    // (01.03-31.03, 31 days) 10000 x 0,095 x 31 / 130 = 29450 / 130 = 226,538...
    QTest::newRow("the cap on both sides of 28.02.2022, day 90 and 91")
        << request(InterestKind::Housing, 10000, QDate(2021, 12, 1), QDate(2022, 3, 31))
        << "01.12.2021-30.12.2021 30 10000,00 0 0 0,00 | " + grace + "\n" +
               "31.12.2021-27.02.2022 59 10000,00 20 1/300 393,33 | " + law + "\n" +
               "28.02.2022-28.02.2022 1 10000,00 9.5 1/300 3,17 | " + grace + "\n" +
               "01.03.2022-31.03.2022 31 10000,00 9.5 1/130 226,54 | " + grace
        << "623,04" << none << none;
    // The rate of the last day, 4,25 %. Days 31-36 (31.03-05.04.2020) 1/300: 10000 x 0,0425 x 6 / 300 = 8,5;
    // 06.04-31.12.2020 nothing; the count goes on, so January 2021 is from day 307: 1/130,
    // 10000 x 0,0425 x 31 / 130 = 13175 / 130 = 101,346...
    QTest::newRow("decree 424 and the day count through it")
        << request(InterestKind::Housing, 10000, QDate(2020, 3, 1), QDate(2021, 1, 31))
        << "01.03.2020-30.03.2020 30 10000,00 0 0 0,00 | " + grace + "\n" +
               "31.03.2020-05.04.2020 6 10000,00 4.25 1/300 8,50 | " + law + "\n" +
               "06.04.2020-31.12.2020 270 10000,00 0 0 0,00 | " + decree424 + "\n" +
               "01.01.2021-31.01.2021 31 10000,00 4.25 1/130 101,35 | " + law
        << "109,85" << none << none;
    // Before 2016, 1/300 from day 1 at the rate of the last day (11 %): 10000 x 0,11 x 12 / 300 = 44; from
    // 01.01.2016 days 13-23 lie in the grace of the new rule.
    QTest::newRow("before 2016") << request(InterestKind::Housing, 10000, QDate(2015, 12, 20), QDate(2016, 1, 10))
                                 << "20.12.2015-31.12.2015 12 10000,00 11 1/300 44,00 | " + old + "\n" +
                                        "01.01.2016-10.01.2016 10 10000,00 0 0 0,00 | " + grace
                                 << "44,00" << none << none;
}

void TestInterestKinds::taxPerson_data() {
    columns();
    const QStringList none;
    const QString law = "ст. 75 НК РФ";
    // 1/300 of the rate of each day, whatever the day's number: 21 % for 100 days (01.03-08.06.2025),
    // 100000 x 0,21 x 100 / 300 = 7000; 20 % for 22 days, 100000 x 0,2 x 22 / 300 = 1466,666...
    QTest::newRow("2025") << request(InterestKind::TaxPerson, 100000, QDate(2025, 3, 1), QDate(2025, 6, 30))
                          << "01.03.2025-08.06.2025 100 100000,00 21 1/300 7000,00 | " + law + "\n" +
                                 "09.06.2025-30.06.2025 22 100000,00 20 1/300 1466,67 | " + law
                          << "8466,67" << none << none;
}

void TestInterestKinds::taxOrg_data() {
    columns();
    const QStringList none;
    const QString old = "ст. 75 НК РФ (ред. до 01.10.2017)";
    const QString p1 = "подп. 1 п. 4 ст. 75 НК РФ (ред. Федерального закона от 30.11.2016 № 401-ФЗ)";
    const QString p2 = "подп. 2 п. 4 ст. 75 НК РФ (ред. Федерального закона от 30.11.2016 № 401-ФЗ)";
    const QString temporary = "ст. 75 НК РФ (временное правило 09.03.2022–31.12.2024)";
    const QString formed = "ст. 75 НК РФ";
    const QString y2025 =
        "п. 5.1 ст. 75 НК РФ (ред. федеральных законов от 29.10.2024 № 362-ФЗ, от 28.11.2025 № 425-ФЗ)";
    // 01.03.2025 is day 1: days 1-30 at 1/300 (21 %): 100000 x 0,21 x 30 / 300 = 2100; days 31-90
    // (31.03-29.05) at 1/150: 100000 x 0,21 x 60 / 150 = 8400; from day 91 at 1/300 again: 10 days at 21 %
    // = 700, 22 days at 20 % = 44000 / 30 = 1466,666...
    QTest::newRow("2025: days 30/31 and 90/91")
        << request(InterestKind::TaxOrg, 100000, QDate(2025, 3, 1), QDate(2025, 6, 30))
        << "01.03.2025-30.03.2025 30 100000,00 21 1/300 2100,00 | " + y2025 + "\n" +
               "31.03.2025-29.05.2025 60 100000,00 21 1/150 8400,00 | " + y2025 + "\n" +
               "30.05.2025-08.06.2025 10 100000,00 21 1/300 700,00 | " + y2025 + "\n" +
               "09.06.2025-30.06.2025 22 100000,00 20 1/300 1466,67 | " + y2025
        << "12666,67" << none << none;
    // Arrears formed before 01.10.2017 keep 1/300 after it: 17 days at 9 % = 153000 / 300 = 510; 13 days at
    // 8,5 % = 110500 / 300 = 368,333...; 01.10-05.10.2017, days 31-35, still 1/300: 42500 / 300 = 141,666...
    QTest::newRow("arrears from before 01.10.2017")
        << request(InterestKind::TaxOrg, 100000, QDate(2017, 9, 1), QDate(2017, 10, 5))
        << "01.09.2017-17.09.2017 17 100000,00 9 1/300 510,00 | " + old + "\n" +
               "18.09.2017-30.09.2017 13 100000,00 8.5 1/300 368,33 | " + old + "\n" +
               "01.10.2017-05.10.2017 5 100000,00 8.5 1/300 141,67 | " + formed
        << "1020,00" << none << none;
    // Arrears from 01.10.2017: days 1-29 at 8,5 % / 300 = 246500 / 300 = 821,666...; day 30 (30.10) at 8,25 %
    // = 8250 / 300 = 27,5; days 31-32 at 8,25 % / 150 = 16500 / 150 = 110.
    QTest::newRow("arrears from 01.10.2017: day 30/31")
        << request(InterestKind::TaxOrg, 100000, QDate(2017, 10, 1), QDate(2017, 11, 1))
        << "01.10.2017-29.10.2017 29 100000,00 8.5 1/300 821,67 | " + p1 + "\n" +
               "30.10.2017-30.10.2017 1 100000,00 8.25 1/300 27,50 | " + p1 + "\n" +
               "31.10.2017-01.11.2017 2 100000,00 8.25 1/150 110,00 | " + p2
        << "959,17" << none << none;
    // Day 31 is 03.03.2022; from 09.03.2022 the temporary rule goes back to 1/300. 13 days at 8,5 % / 300
    // = 368,333...; 14 at 9,5 % = 443,333...; 3 at 20 % = 200; 6 at 20 % / 150 = 800; 2 at 20 % / 300 = 133,333...
    QTest::newRow("09.03.2022") << request(InterestKind::TaxOrg, 100000, QDate(2022, 2, 1), QDate(2022, 3, 10))
                                << "01.02.2022-13.02.2022 13 100000,00 8.5 1/300 368,33 | " + p1 + "\n" +
                                       "14.02.2022-27.02.2022 14 100000,00 9.5 1/300 443,33 | " + p1 + "\n" +
                                       "28.02.2022-02.03.2022 3 100000,00 20 1/300 200,00 | " + p1 + "\n" +
                                       "03.03.2022-08.03.2022 6 100000,00 20 1/150 800,00 | " + p2 + "\n" +
                                       "09.03.2022-10.03.2022 2 100000,00 20 1/300 133,33 | " + temporary
                                << "1944,99" << none << none;
    // 31.12.2024 is day 61 under the temporary rule; 01.01.2025 is day 62, 1/150 under the rule of 2025:
    // 100000 x 0,21 x 61 / 300 = 4270; 100000 x 0,21 x 5 / 150 = 700.
    QTest::newRow("31.12.2024 / 01.01.2025")
        << request(InterestKind::TaxOrg, 100000, QDate(2024, 11, 1), QDate(2025, 1, 5))
        << "01.11.2024-31.12.2024 61 100000,00 21 1/300 4270,00 | " + temporary + "\n" +
               "01.01.2025-05.01.2025 5 100000,00 21 1/150 700,00 | " + y2025
        << "4970,00" << none << none;
}

void TestInterestKinds::perDay_data() {
    columns();
    const QStringList none;
    const QString law = "неустойка по договору";
    // 1/100 of the rate each day: 10000 x 0,16 x 10 / 100 = 160; after the payment 4000 x 0,16 x 19 / 100
    // = 121,6.
    InterestRequest r =
        request(InterestKind::PerDay, 10000, QDate(2024, 2, 1), QDate(2024, 2, 29), {{QDate(2024, 2, 10), rub(6000)}});
    r.perDayDivisor = 100;
    QTest::newRow("1/100 with a payment") << r
                                          << "01.02.2024-10.02.2024 10 10000,00 16 1/100 160,00 | " + law + "\n" +
                                                 "11.02.2024-29.02.2024 19 4000,00 16 1/100 121,60 | " + law
                                          << "281,60" << none << none;
}

void TestInterestKinds::moratorium_data() {
    columns();
    const QStringList none;
    const QString moratorium = MoratoriumBasis();
    // 500000 from 01.02.2022 to 31.10.2022 on 365 days. Without the moratorium the rows are 1513,70 (13 days at
    // 8,5 %); 1821,92 (14 at 9,5 %); 11506,85 (42 at 20 %); 5356,16 (23 at 17 %); 4410,96 (23 at 14 %); 2712,33
    // (18 at 11 %); 5335,62 (41 at 9,5 %); 6136,99 (56 at 8 %); 4417,81 (43 at 7,5 %): 43212,34.
    const InterestRequest plain = request(InterestKind::Civil, 500000, QDate(2022, 2, 1), QDate(2022, 10, 31));
    QTest::newRow("off: all days accrue") << plain
                                          << "01.02.2022-13.02.2022 13 500000,00 8.5 365 1513,70 | " + k395 + "\n" +
                                                 "14.02.2022-27.02.2022 14 500000,00 9.5 365 1821,92 | " + k395 + "\n" +
                                                 "28.02.2022-10.04.2022 42 500000,00 20 365 11506,85 | " + k395 + "\n" +
                                                 "11.04.2022-03.05.2022 23 500000,00 17 365 5356,16 | " + k395 + "\n" +
                                                 "04.05.2022-26.05.2022 23 500000,00 14 365 4410,96 | " + k395 + "\n" +
                                                 "27.05.2022-13.06.2022 18 500000,00 11 365 2712,33 | " + k395 + "\n" +
                                                 "14.06.2022-24.07.2022 41 500000,00 9.5 365 5335,62 | " + k395 + "\n" +
                                                 "25.07.2022-18.09.2022 56 500000,00 8 365 6136,99 | " + k395 + "\n" +
                                                 "19.09.2022-31.10.2022 43 500000,00 7.5 365 4417,81 | " + k395
                                          << "43212,34" << none << none;
    // 28.02-31.03 (32 days at 20 %): 3200000 / 365 = 8767,123...; 01.04-01.10 nothing; 02.10-31.10 (30 days at
    // 7,5 %): 1125000 / 365 = 3082,191...  1513,70 + 1821,92 + 8767,12 + 3082,19 = 15184,93.
    InterestRequest on = plain;
    on.moratorium = true;
    QTest::newRow("on: its first and last day")
        << on
        << "01.02.2022-13.02.2022 13 500000,00 8.5 365 1513,70 | " + k395 + "\n" +
               "14.02.2022-27.02.2022 14 500000,00 9.5 365 1821,92 | " + k395 + "\n" +
               "28.02.2022-31.03.2022 32 500000,00 20 365 8767,12 | " + k395 + "\n" +
               "01.04.2022-01.10.2022 184 500000,00 0 0 0,00 | " + moratorium + "\n" +
               "02.10.2022-31.10.2022 30 500000,00 7.5 365 3082,19 | " + k395
        << "15184,93" << none << none;
    // A delay that began on 01.04.2022 is outside it: 100000 x 0,2 x 2 / 365 = 109,589...
    InterestRequest later = request(InterestKind::Civil, 100000, QDate(2022, 4, 1), QDate(2022, 4, 2));
    later.moratorium = true;
    QTest::newRow("on: a debt from 01.04.2022")
        << later << "01.04.2022-02.04.2022 2 100000,00 20 365 109,59 | " + k395 << "109,59" << none << none;
}

void TestInterestKinds::districtMissing_data() {
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("message");
    QTest::newRow("none given") << ""
                                << "Для дней с 01.06.2015 по 31.07.2016 статья 395 ГК РФ применяет среднюю ставку по "
                                   "вкладам физических лиц в федеральном округе кредитора: укажите федеральный округ "
                                   "(ставки есть для округов: Северо-Кавказский).";
    QTest::newRow("not shipped") << "Центральный"
                                 << "В программе нет средних ставок по вкладам физических лиц для округа «Центральный» "
                                    "за дни с 01.06.2015 по 31.07.2016 (ставки есть для округов: Северо-Кавказский): "
                                    "расчёт за эти дни невозможен.";
}

void TestInterestKinds::districtMissing() {
    QFETCH(QString, district);
    QFETCH(QString, message);
    TestDb t;
    AddKeyRates(t);
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    InterestRequest r = request(InterestKind::Civil, 100000, QDate(2016, 7, 1), QDate(2016, 8, 31));
    r.district = district;
    try {
        calculateInterest(rates, r, &districts());
        QFAIL("calculated without the district's rate");
    } catch (const AppError& e) {
        QCOMPARE(e.text(), message);
    }
    // Other kinds take the key rate on those days and need no district.
    r.kind = InterestKind::Wages;
    QCOMPARE(calculateInterest(rates, r, &districts()).periods.size(), 1);
}

void TestInterestKinds::staleRate() {
    // Tax arrears of an organisation from 01.10.2026 past the newest rate (16 % from 22.12.2025): day 91 is
    // 30.12.2026, 1/300 under the rule of 2025-2026, and from 01.01.2027 the permanent rule's 1/150.
    // 16000 x 30 / 300 = 1600; 16000 x 60 / 150 = 6400; 16000 x 2 / 300 = 106,666...; 16000 x 5 / 150 = 533,333...
    TestDb t;
    AddKeyRates(t);
    const InterestRequest r = request(InterestKind::TaxOrg, 100000, QDate(2026, 10, 1), QDate(2027, 1, 5));
    const QString warning = "Ставка в базе известна по 22.12.2025; для дней после этой даты взята ставка 16 %. "
                            "Обновите ставку (Файл → Обновить все курсы и ставку…).";
    {
        const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
        const InterestResult result = calculateInterest(rates, r);
        QCOMPARE(periodsText(result).split('\n').size(), 4);
        QCOMPARE(result.periods[2].from, QDate(2026, 12, 30));
        QCOMPARE(result.periods[2].basisText(), "1/300");
        QCOMPARE(result.periods[3].from, QDate(2027, 1, 1));
        QCOMPARE(result.periods[3].basisText(), "1/150");
        QCOMPARE(result.total.toText(','), "8640,00");
        QCOMPARE(result.warnings, QStringList{warning});
    }
    // An update that covered days before the newest record does not move the day back.
    SeriesFacts(t.db()).recordCoveredThrough("refin", QDate(2025, 6, 1));
    QCOMPARE(SeriesHistory(t.db(), "refin", RegionalSettings::russian()).knownThrough(), QDate(2025, 12, 22));
    // An update that asked through 10.01.2027 knows the rate held: no warning.
    SeriesFacts(t.db()).recordCoveredThrough("refin", QDate(2027, 1, 10));
    const SeriesHistory rates(t.db(), "refin", RegionalSettings::russian());
    QCOMPARE(rates.knownThrough(), QDate(2027, 1, 10));
    QCOMPARE(calculateInterest(rates, r).warnings, QStringList());
    // A day after that warns again, naming the covered day.
    InterestRequest longer = r;
    longer.last = QDate(2027, 1, 11);
    QCOMPARE(calculateInterest(rates, longer).warnings,
             QStringList{"Ставка в базе известна по 10.01.2027; для дней после этой даты взята ставка 16 %. "
                         "Обновите ставку (Файл → Обновить все курсы и ставку…)."});
}

QTEST_GUILESS_MAIN(TestInterestKinds)
#include "tst_interestkinds.moc"
