#include "TestDb.h"
#include "net/KeyRate.h"
#include "net/Plausibility.h"
#include "store/TableObject.h"

#include <QFile>
#include <QtTest>

class TestPlausibility : public QObject {
    Q_OBJECT
private slots:
    void shippedCurrencyHistoriesPass_data();
    void shippedCurrencyHistoriesPass();
    void shippedRefinancingRatesPass();
    void currencyRates_data();
    void currencyRates();
    void keyRates_data();
    void keyRates();
};

namespace {
// The rows of a shipped history file, oldest first.
QList<QStringList> historyRows(const QString& name) {
    QFile file(QStringLiteral(TARVEL_TEST_DATA "/../../data/history/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    file.readLine(); // the column names
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty())
            rows.prepend(line.split(QLatin1Char(',')));
    }
    return rows;
}

// "dd.mm.yyyy nominal value" as the service would send it.
DownloadedRate rate(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    return {QDate::fromString(parts[0], "dd.MM.yyyy"), parts[1].toInt(), parts[2].toDouble()};
}
} // namespace

void TestPlausibility::shippedCurrencyHistoriesPass_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("dollar, across the redenomination of 1998") << "USD";
    QTest::newRow("euro") << "EUR";
}

void TestPlausibility::shippedCurrencyHistoriesPass() {
    // The whole history as one answer into an empty series: every record checked against the one before it.
    QFETCH(QString, table);
    QList<DownloadedRate> rates;
    for (const QStringList& row : historyRows(table + ".csv"))
        rates.append({QDate::fromString(row[0], Qt::ISODate), row[1].toInt(), row[2].toDouble()});
    QVERIFY(rates.size() > 5000);
    TestDb db;
    Clock clock;
    TableObject t(db.db(), Layout::Currency, table, RegionalSettings::russian(), clock);
    t.open();
    QCOMPARE(Plausibility::checkCurrencyRates(t, rates).value_or(QString()), QString());
}

void TestPlausibility::shippedRefinancingRatesPass() {
    // The key rate writes the refinancing series from 01.01.2016 on; before that the series is the refinancing
    // rate's own (210 % in 1993), which no key-rate answer brings.
    QList<KeyRate::Day> days;
    for (const QStringList& row : historyRows("refin.csv")) {
        const QDate day = QDate::fromString(row[0], Qt::ISODate);
        if (day >= KeyRate::joinDay())
            days.append({day, Fixed4::fromDouble(row[1].toDouble())});
    }
    QVERIFY(days.size() > 20);
    QCOMPARE(Plausibility::checkKeyRates(days).value_or(QString()), QString());
}

void TestPlausibility::currencyRates_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("refusal");
    const QString none;
    const QString refused = QStringLiteral("ответ содержит неправдоподобное значение: ");
    QTest::newRow("a jump by 5 after the stored record")
        << "USD" << QStringList{"10.12.2026 1 80"} << QStringList{"11.12.2026 1 400"} << refused + "11.12.2026 400";
    QTest::newRow("a fall by 5 within the answer")
        << "USD" << QStringList{} << QStringList{"10.12.2026 1 80", "11.12.2026 1 81", "12.12.2026 1 16,2"}
        << refused + "12.12.2026 16,2";
    QTest::newRow("unordered answer: checked in date order")
        << "USD" << QStringList{} << QStringList{"12.12.2026 1 400", "10.12.2026 1 80"} << refused + "12.12.2026 400";
    QTest::newRow("a factor of 3 exactly")
        << "USD" << QStringList{"10.12.2026 1 80"} << QStringList{"11.12.2026 1 240"} << none;
    QTest::newRow("per unit: the nominal changes with the value")
        << "TRL" << QStringList{"10.12.2026 1 2,2"} << QStringList{"11.12.2026 10 22,3"} << none;
    QTest::newRow("a gap stored between: checked against the stored record before it")
        << "USD" << QStringList{"01.12.2026 1 80", "20.12.2026 1 400"} << QStringList{"10.12.2026 1 400"}
        << refused + "10.12.2026 400";
    QTest::newRow("a date the series holds is not stored, so not checked")
        << "USD" << QStringList{"10.12.2026 1 80"} << QStringList{"10.12.2026 1 999", "11.12.2026 1 81"} << none;
    QTest::newRow("the rouble's redenomination")
        << "USD" << QStringList{"30.12.1997 1 5960"} << QStringList{"01.01.1998 1 5,96"} << none;
    QTest::newRow("a redenomination the service marks with a new code")
        << "BYR" << QStringList{"30.06.2016 1 0,0032"} << QStringList{"01.07.2016 1 32"} << none;
    QTest::newRow("more than a month apart")
        << "TRL" << QStringList{"11.01.2005 1 20,6"} << QStringList{"10.12.2026 1 2,2"} << none;
}

void TestPlausibility::currencyRates() {
    QFETCH(QString, table);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, answer);
    QFETCH(QString, refusal);
    TestDb db;
    for (const QString& s : stored) {
        const DownloadedRate r = rate(QString(s).replace(',', '.'));
        db.add(table, r.date, r.nominal, r.rate, 4);
    }
    QList<DownloadedRate> rates;
    for (const QString& a : answer)
        rates.append(rate(QString(a).replace(',', '.')));
    Clock clock;
    TableObject t(db.db(), Layout::Currency, table, RegionalSettings::russian(), clock);
    t.open();
    QCOMPARE(Plausibility::checkCurrencyRates(t, rates).value_or(QString()), refusal);
}

void TestPlausibility::keyRates_data() {
    QTest::addColumn<qint64>("tenThousandths");
    QTest::addColumn<QString>("refusal");
    const QString refused = QStringLiteral("ответ содержит неправдоподобное значение: 01.01.2031 ");
    QTest::newRow("21 %") << qint64(210'000) << QString();
    QTest::newRow("100 %") << qint64(1'000'000) << QString();
    QTest::newRow("just over 100 %") << qint64(1'000'001) << refused + "100,0001";
    QTest::newRow("99999999") << qint64(999'999'990'000) << refused + "99999999";
    QTest::newRow("zero") << qint64(0) << refused + "0";
}

void TestPlausibility::keyRates() {
    QFETCH(qint64, tenThousandths);
    QFETCH(QString, refusal);
    const QList<KeyRate::Day> days{{QDate(2030, 12, 31), Fixed4::fromCount(160'000)},
                                   {QDate(2031, 1, 1), Fixed4::fromCount(tenThousandths)}};
    QCOMPARE(Plausibility::checkKeyRates(days).value_or(QString()), refusal);
}

QTEST_GUILESS_MAIN(TestPlausibility)
#include "tst_plausibility.moc"
