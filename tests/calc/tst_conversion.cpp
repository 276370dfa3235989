#include "TestDb.h"
#include "calc/Conversion.h"
#include "calc/SeriesHistory.h"
#include "common/AppError.h"
#include "store/SeriesFacts.h"

#include <QtTest>

class TestConversion : public QObject {
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void refused_data();
    void refused();
    void oldRate_data();
    void oldRate();
};

namespace {
void fill(TestDb& t) {
    t.add("USD", QDate(2024, 12, 28), 1, 101.6797);
    t.add("USD", QDate(2001, 3, 2), 1, 28.625);
    t.add("JPY", QDate(2024, 12, 28), 100, 65.43);
    t.add("AUD", QDate(2024, 1, 1), 0, 60.0);
    t.add("AUD", QDate(2024, 2, 1), 1, {});
    // The bank's nominal of the Hong Kong dollar went from 10 to 1; each record keeps its own.
    t.add("HKD", QDate(2021, 12, 30), 10, 94.32);
    t.add("HKD", QDate(2022, 3, 2), 1, 13.7516);
    t.add("IRR", QDate(2026, 7, 1), 1000000, 1.8453);
    // The mark's last rate; a record typed in after it is not the bank's.
    t.add("DEM", QDate(2001, 12, 29), 1, 13.5);
    t.add("DEM", QDate(2002, 2, 1), 1, 99.0);
}
} // namespace

void TestConversion::convert_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("toRoubles");
    QTest::addColumn<qint64>("given");
    QTest::addColumn<QDate>("recordDate");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("result");
    QTest::addColumn<QString>("notice");
    // 1000 x 101,6797 = 101679,70
    QTest::newRow("to roubles") << "USD" << QDate(2024, 12, 31) << true << qint64(100000) << QDate(2024, 12, 28) << 1
                                << qint64(1016797) << qint64(10167970) << QString();
    // 1 x 28,625: half a kopeck rounds away from zero (half to even would give 28,62).
    QTest::newRow("half a kopeck") << "USD" << QDate(2001, 3, 3) << true << qint64(100) << QDate(2001, 3, 2) << 1
                                   << qint64(286250) << qint64(2863) << QString();
    // 0,10 x 28,625 = 2,8625 rounds down.
    QTest::newRow("below half") << "USD" << QDate(2001, 3, 3) << true << qint64(10) << QDate(2001, 3, 2) << 1
                                << qint64(286250) << qint64(286) << QString();
    // 1000 yen at 65,43 per 100: 654,30; 50 yen: 32,715, half a kopeck, up.
    QTest::newRow("nominal 100") << "jpy" << QDate(2025, 1, 9) << true << qint64(100000) << QDate(2024, 12, 28) << 100
                                 << qint64(654300) << qint64(65430) << QString();
    QTest::newRow("nominal 100, half") << "JPY" << QDate(2024, 12, 28) << true << qint64(5000) << QDate(2024, 12, 28)
                                       << 100 << qint64(654300) << qint64(3272) << QString();
    // Back: 100 roubles / 28,625 = 3,4934...; 1000 roubles x 100 / 65,43 = 1528,350...
    QTest::newRow("from roubles") << "USD" << QDate(2001, 3, 2) << false << qint64(10000) << QDate(2001, 3, 2) << 1
                                  << qint64(286250) << qint64(349) << QString();
    QTest::newRow("from roubles, nominal 100")
        << "JPY" << QDate(2024, 12, 30) << false << qint64(100000) << QDate(2024, 12, 28) << 100 << qint64(654300)
        << qint64(152835) << QString();
    // Across the change of nominal: 1000 x 94,32 / 10 = 9432,00; 1000 x 13,7516 / 1 = 13751,60.
    QTest::newRow("nominal 10 before the change")
        << "HKD" << QDate(2022, 3, 1) << true << qint64(100000) << QDate(2021, 12, 30) << 10 << qint64(943200)
        << qint64(943200) << QString();
    QTest::newRow("nominal 1 after the change")
        << "HKD" << QDate(2022, 3, 2) << true << qint64(100000) << QDate(2022, 3, 2) << 1 << qint64(137516)
        << qint64(1375160) << QString();
    // 5 000 000 rials x 1,8453 / 1 000 000 = 9,2265: 922,65 kopecks, half up to 9,23.
    QTest::newRow("nominal 1 000 000") << "IRR" << QDate(2026, 7, 2) << true << qint64(500000000) << QDate(2026, 7, 1)
                                       << 1000000 << qint64(18453) << qint64(923) << QString();
    // After the last day the bank quoted the mark, its last rate: 100 x 13,5 = 1350,00.
    const QString withdrawn = QStringLiteral("Валюта выведена из обращения: последний курс Банка России — 31.12.2001.");
    QTest::newRow("withdrawn, later day") << "DEM" << QDate(2002, 3, 1) << true << qint64(10000) << QDate(2001, 12, 29)
                                          << 1 << qint64(135000) << qint64(135000) << withdrawn;
    // 1350 roubles / 13,5 = 100,00 marks.
    QTest::newRow("withdrawn, from roubles")
        << "dem" << QDate(2002, 3, 1) << false << qint64(135000) << QDate(2001, 12, 29) << 1 << qint64(135000)
        << qint64(10000) << withdrawn;
    QTest::newRow("withdrawn, its last day")
        << "DEM" << QDate(2001, 12, 31) << true << qint64(10000) << QDate(2001, 12, 29) << 1 << qint64(135000)
        << qint64(135000) << QString();
}

void TestConversion::convert() {
    QFETCH(QString, table);
    QFETCH(QDate, day);
    QFETCH(bool, toRoubles);
    QFETCH(qint64, given);
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), table, RegionalSettings::russian());
    const Money amount = Money::fromKopecks(given);
    const ConversionResult r = toRoubles ? convertToRoubles(h, day, amount) : convertFromRoubles(h, day, amount);
    QCOMPARE(r.asked, day);
    QTEST(r.recordDate, "recordDate");
    QTEST(r.nominal, "nominal");
    QTEST(r.rate.count(), "rate");
    QCOMPARE(toRoubles ? r.amount : r.roubles, amount);
    QTEST((toRoubles ? r.roubles : r.amount).kopecks(), "result");
    QTEST(r.notice, "notice");
}

void TestConversion::refused_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("message");
    QTest::newRow("before the first record")
        << "USD" << QDate(2001, 3, 1)
        << "В таблице «USD» нет записи, действующей на 01.03.2001: первая запись таблицы — от 02.03.2001.";
    QTest::newRow("nominal 0") << "AUD" << QDate(2024, 1, 15)
                               << "В записи от 01.01.2024 номинал равен нулю или не указан: пересчёт невозможен.";
    QTest::newRow("empty rate") << "AUD" << QDate(2024, 2, 15)
                                << "В записи от 01.02.2024 курс равен нулю или не указан: пересчёт невозможен.";
    QTest::newRow("no currency") << "refin" << QDate(2024, 2, 15)
                                 << "Таблица «refin» не является таблицей курсов валют.";
}

void TestConversion::refused() {
    QFETCH(QString, table);
    QFETCH(QDate, day);
    QFETCH(QString, message);
    TestDb t;
    fill(t);
    const SeriesHistory h(t.db(), table, RegionalSettings::russian());
    for (bool toRoubles : {true, false}) {
        try {
            toRoubles ? convertToRoubles(h, day, Money::fromKopecks(100))
                      : convertFromRoubles(h, day, Money::fromKopecks(100));
            QFAIL("converted without a usable record");
        } catch (const AppError& e) {
            QCOMPARE(e.text(), message);
        }
    }
}

void TestConversion::oldRate_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("coveredThrough"); // the last day an update asked for; invalid: none
    QTest::addColumn<QStringList>("warnings");
    const QStringList warned{"Курс установлен 28.12.2024; более поздних курсов в базе нет."};
    QTest::newRow("10 days after the newest") << QDate(2025, 1, 7) << QDate() << QStringList();
    QTest::newRow("11 days after the newest") << QDate(2025, 1, 8) << QDate() << warned;
    QTest::newRow("an update covered the day") << QDate(2025, 1, 8) << QDate(2025, 1, 8) << QStringList();
    QTest::newRow("past what the update covered") << QDate(2025, 1, 9) << QDate(2025, 1, 8) << warned;
    // An old record with newer ones after it is simply the rate of that day.
    QTest::newRow("a newer record exists") << QDate(2001, 6, 1) << QDate() << QStringList();
}

void TestConversion::oldRate() {
    QFETCH(QDate, day);
    QFETCH(QDate, coveredThrough);
    TestDb t;
    fill(t);
    SeriesFacts(t.db()).recordCoveredThrough("USD", coveredThrough);
    const SeriesHistory h(t.db(), "USD", RegionalSettings::russian());
    QTEST(convertToRoubles(h, day, Money::fromKopecks(100)).warnings, "warnings");
    QTEST(convertFromRoubles(h, day, Money::fromKopecks(100)).warnings, "warnings");
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
