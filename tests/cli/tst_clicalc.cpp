#include "CliRun.h"
#include "KeyRates.h"
#include "TestDb.h"
#include "store/SeriesFacts.h"

#include <QtTest>

// The calculation commands: their output lines, their messages and exit codes.
class TestCliCalc : public QObject {
    Q_OBJECT
private slots:
    void rate();
    void convert();
    void convertRefusesAmounts_data();
    void convertRefusesAmounts();
    void interest();
    void interestBadArguments_data();
    void interestBadArguments();
    void interestOptions_data();
    void interestOptions();
    void interestUsageListsKinds();
    void convertOldRate();
    void inflation();
    void inflationByDays();
    void shippedDatabase();
};

namespace {
void fillRates(TestDb& t) {
    t.add("refin", QDate(2016, 6, 14), 10.5, {});
    t.add("refin", QDate(2023, 12, 18), 16.0, {});
    t.add("refin", QDate(2024, 7, 29), 18.0, {});
    t.add("refin", QDate(2024, 9, 16), 19.0, {});
    t.add("refin", QDate(2024, 10, 28), 21.0, {});
    // An update asked for the rate through the end of 2024: the rate of 28.10.2024 is known to hold to then.
    SeriesFacts(t.db()).recordCoveredThrough("refin", QDate(2024, 12, 31));
}
} // namespace

void TestCliCalc::rate() {
    TestDb t;
    t.add("USD", QDate(2024, 12, 29), 1, 101.6797, 4);
    t.add("USD", QDate(2024, 12, 28), 1, 100.1, 1, QDate(2024, 12, 30));
    const CliRun r = runCli({"--db", t.path(), "rate", "--series", "USD", "--on", "31.12.2024"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, "31.12.2024;29.12.2024;1;101,6797;4;\n");
    const CliRun older = runCli({"--db", t.path(), "rate", "--series", "usd", "--on", "28.12.2024"});
    QCOMPARE(older.out, "28.12.2024;28.12.2024;1;100,1;1;30.12.2024\n");

    const CliRun none = runCli({"--db", t.path(), "rate", "--series", "USD", "--on", "27.12.2024"});
    QCOMPARE(none.exitCode, 1);
    QCOMPARE(none.out, QString());
    QCOMPARE(none.err,
             "В таблице «USD» нет записи, действующей на 27.12.2024: первая запись таблицы — от 28.12.2024.\n");
    QCOMPARE(runCli({"--db", t.path(), "rate", "--series", "GOLD", "--on", "27.12.2024"}).exitCode, 2);
    QCOMPARE(runCli({"--db", t.path(), "rate", "--series", "USD", "--on", "32.12.2024"}).exitCode, 2);
}

void TestCliCalc::convert() {
    TestDb t;
    t.add("USD", QDate(2024, 12, 29), 1, 101.6797, 4);
    const CliRun r = runCli({"--db", t.path(), "convert", "--series", "USD", "--on", "31.12.2024", "--amount", "1000"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, "1000;29.12.2024;1;101,6797;101679,70\n");
    // Back to the currency: 500 / 101,6797 = 4,9174...
    const CliRun back =
        runCli({"--db", t.path(), "convert", "--series", "USD", "--on", "31.12.2024", "--roubles", "500"});
    QCOMPARE(back.out, "4,92;29.12.2024;1;101,6797;500\n");
    const CliRun cents =
        runCli({"--db", t.path(), "convert", "--series", "USD", "--on", "31.12.2024", "--amount", "0,5"});
    QCOMPARE(cents.out, "0,5;29.12.2024;1;101,6797;50,84\n");
    for (const char* bad : {"1,005", "1.5", "1 000", "abc"}) {
        const CliRun refused = runCli(
            {"--db", t.path(), "convert", "--series", "USD", "--on", "31.12.2024", "--amount", QString::fromUtf8(bad)});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.err.contains(QString::fromUtf8(bad)));
    }
    QCOMPARE(runCli({"--db", t.path(), "convert", "--series", "refin", "--on", "31.12.2024", "--amount", "1"}).exitCode,
             2);
    // A withdrawn currency on a later day: its last rate, and the reason said on stderr. 100 x 13,5 = 1350,00.
    t.add("DEM", QDate(2001, 12, 29), 1, 13.5, 3);
    const CliRun mark =
        runCli({"--db", t.path(), "convert", "--series", "dem", "--on", "10.01.2002", "--amount", "100"});
    QCOMPARE(mark.exitCode, 0);
    QCOMPARE(mark.out, "100;29.12.2001;1;13,5;1350,00\n");
    QCOMPARE(mark.err, "Валюта выведена из обращения: последний курс Банка России — 31.12.2001.\n");
}

void TestCliCalc::convertRefusesAmounts_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("err");
    const QString tooLarge = "Сумма слишком велика для расчёта.\n";
    QTest::newRow("negative currency") << "--amount"
                                       << "-5"
                                       << "«-5» не является суммой: сумма не может быть отрицательной.\n";
    QTest::newRow("negative roubles") << "--roubles"
                                      << "-100"
                                      << "«-100» не является суммой: сумма не может быть отрицательной.\n";
    QTest::newRow("twenty digits") << "--amount"
                                   << "99999999999999999999" << tooLarge;
    QTest::newRow("sixteen digits") << "--amount"
                                    << "9000000000000000" << tooLarge;
    QTest::newRow("sixteen digits of roubles") << "--roubles"
                                               << "9000000000000000" << tooLarge;
    QTest::newRow("three places, still a fault of form")
        << "--amount"
        << "1,005"
        << "«1,005» не является суммой: нужно число не более чем с двумя знаками после "
           "запятой.\n";
}

void TestCliCalc::convertRefusesAmounts() {
    QFETCH(QString, option);
    QFETCH(QString, amount);
    QFETCH(QString, err);
    TestDb t;
    t.add("USD", QDate(2024, 12, 29), 1, 101.6797, 4);
    const CliRun r = runCli({"--db", t.path(), "convert", "--series", "USD", "--on", "31.12.2024", option, amount});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, err);
    QCOMPARE(r.out, QString());
}

void TestCliCalc::interest() {
    TestDb t;
    fillRates(t);
    const CliRun r =
        runCli({"--db", t.path(), "interest", "--principal", "100000", "--from", "01.01.2024", "--to", "31.12.2024"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QString());
    const QString key = "ст. 395 ГК РФ (ред. Федерального закона от 03.07.2016 № 315-ФЗ): ключевая ставка Банка России";
    QCOMPARE(r.out, "01.01.2024;28.07.2024;210;100000,00;16;366;9180,33;" + key + "\n" +
                        "29.07.2024;15.09.2024;49;100000,00;18;366;2409,84;" + key + "\n" +
                        "16.09.2024;27.10.2024;42;100000,00;19;366;2180,33;" + key + "\n" +
                        "28.10.2024;31.12.2024;65;100000,00;21;366;3729,51;" + key + "\n" +
                        "Итого;;366;;;;17500,01;\n");

    // 10 days of 1000 at 16 % / 150: 1000 x 0,16 x 10 / 150 = 10,666...; then a payment beyond the debt, reported.
    const CliRun paid =
        runCli({"--db", t.path(), "interest", "--principal", "1000,00", "--from", "01.02.2024", "--to", "29.02.2024",
                "--payment", "10.02.2024=600", "--payment", "10.02.2024=500,5", "--per-day", "1/150"});
    QCOMPARE(paid.exitCode, 0);
    QCOMPARE(paid.out, "01.02.2024;10.02.2024;10;1000,00;16;1/150;10,67;неустойка по договору: доля ставки в день\n"
                       "Итого;;10;;;;10,67;\n");
    QCOMPARE(paid.err, "Платёж от 10.02.2024 превышает остаток долга на 100,50 руб.\n");

    // The civil days of 01.06.2015-31.07.2016 need the creditor's district; none is silently replaced.
    const CliRun old =
        runCli({"--db", t.path(), "interest", "--principal", "100000", "--from", "01.07.2016", "--to", "31.07.2016"});
    QCOMPARE(old.exitCode, 1);
    QCOMPARE(old.out, QString());
    QVERIFY(old.err.contains("укажите федеральный округ"));

    const CliRun early = runCli({"--db", t.path(), "interest", "--principal", "100000", "--from", "01.07.2015", "--to",
                                 "31.07.2015", "--kind", "wages"});
    QCOMPARE(early.exitCode, 1);
    QVERIFY(early.err.contains("14.06.2016"));
}

void TestCliCalc::interestBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("first after last") << QStringList{"--principal", "100", "--from", "02.01.2024", "--to", "01.01.2024"}
                                      << "Первый день просрочки (02.01.2024) позже последнего (01.01.2024).";
    QTest::newRow("payment outside") << QStringList{"--principal", "100",        "--from",    "01.01.2024",
                                                    "--to",        "31.01.2024", "--payment", "01.02.2024=1"}
                                     << "Платёж от 01.02.2024 лежит вне периода просрочки с 01.01.2024 по 31.01.2024.";
    QTest::newRow("zero principal") << QStringList{"--principal", "0", "--from", "01.01.2024", "--to", "31.01.2024"}
                                    << "Сумма долга должна быть больше нуля.";
    QTest::newRow("negative principal") << QStringList{"--principal", "-5",   "--from",
                                                       "01.01.2024",  "--to", "31.01.2024"}
                                        << "Сумма долга должна быть больше нуля.";
    QTest::newRow("bad share") << QStringList{"--principal", "5",          "--from",    "01.01.2024",
                                              "--to",        "31.01.2024", "--per-day", "1/0"}
                               << "Доля ставки за день «1/0» должна быть вида 1/N с целым N больше нуля.";
    QTest::newRow("bad payment") << QStringList{"--principal", "5",          "--from",    "01.01.2024",
                                                "--to",        "31.01.2024", "--payment", "05.01.2024"}
                                 << "Платёж «05.01.2024» нужно указать как ДД.ММ.ГГГГ=СУММА.";
}

void TestCliCalc::interestBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TestDb t;
    fillRates(t);
    const CliRun r = runCli(QStringList{"--db", t.path(), "interest"} + args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, message + '\n');
}

void TestCliCalc::interestOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("total"); // the last line of the output
    QTest::addColumn<QString>("err");   // what stderr contains
    // Each figure is worked by hand in tst_interestkinds; the last row: 16500 / 365 = 45,205... for 21.12.2025 and
    // 32000 / 365 = 87,671... for 22-23.12.2025.
    QTest::newRow("--kind wages") << QStringList{"--kind", "wages",      "--principal", "25000",
                                                 "--from", "21.09.2016", "--to",        "07.11.2016"}
                                  << 0 << "Итого;;48;;;;700,00;"
                                  << "";
    QTest::newRow("--kind housing") << QStringList{"--kind",    "housing",         "--principal", "10000",
                                                   "--from",    "11.01.2024",      "--to",        "30.06.2024",
                                                   "--payment", "30.06.2024=10000"}
                                    << 0 << "Итого;;172;;;;789,23;"
                                    << "";
    QTest::newRow("--kind tax-org") << QStringList{"--kind", "tax-org",    "--principal", "100000",
                                                   "--from", "01.03.2025", "--to",        "30.06.2025"}
                                    << 0 << "Итого;;122;;;;12666,67;"
                                    << "";
    QTest::newRow("--kind tax-person") << QStringList{"--kind", "tax-person", "--principal", "100000",
                                                      "--from", "01.03.2025", "--to",        "30.06.2025"}
                                       << 0 << "Итого;;122;;;;8466,67;"
                                       << "";
    QTest::newRow("--debt") << QStringList{"--principal", "10000",           "--from", "01.03.2024",
                                           "--to",        "31.03.2024",      "--debt", "15.03.2024=20000",
                                           "--payment",   "20.03.2024=25000"}
                            << 0 << "Итого;;37;;;;163,93;"
                            << "";
    QTest::newRow("--moratorium") << QStringList{"--principal", "500000",     "--from",      "01.02.2022",
                                                 "--to",        "31.10.2022", "--moratorium"}
                                  << 0 << "Итого;;273;;;;15184,93;"
                                  << "";
    QTest::newRow("without --moratorium")
        << QStringList{"--principal", "500000", "--from", "01.02.2022", "--to", "31.10.2022"} << 0
        << "Итого;;273;;;;43212,34;"
        << "";
    QTest::newRow("--district") << QStringList{"--principal", "100000",     "--from",     "31.07.2016",
                                               "--to",        "01.08.2016", "--district", "северо-кавказский"}
                                << 0 << "Итого;;2;;;;46,89;"
                                << "";
    QTest::newRow("--rate-on") << QStringList{"--principal", "100000",     "--from",    "01.05.2015",
                                              "--to",        "31.05.2015", "--rate-on", "10.08.2016"}
                               << 0 << "Итого;;31;;;;904,17;"
                               << "";
    QTest::newRow("--year actual") << QStringList{"--principal", "100000",     "--from", "01.01.2015",
                                                  "--to",        "31.05.2015", "--year", "actual"}
                                   << 0 << "Итого;;151;;;;3413,01;"
                                   << "";
    QTest::newRow("unknown kind") << QStringList{"--kind", "loan",       "--principal", "1",
                                                 "--from", "01.03.2024", "--to",        "31.03.2024"}
                                  << 2 << ""
                                  << "Вид расчёта «loan» неизвестен.";
    QTest::newRow("unknown district") << QStringList{"--principal", "1",          "--from",     "01.03.2016",
                                                     "--to",        "31.03.2016", "--district", "Москва"}
                                      << 2 << ""
                                      << "Федеральный округ «Москва» неизвестен. Известные округа: Центральный, "
                                         "Северо-Западный, Южный, Северо-Кавказский, Приволжский, Уральский, "
                                         "Сибирский, Дальневосточный, Крымский.";
    QTest::newRow("district without shipped rates")
        << QStringList{"--principal", "1", "--from", "01.03.2016", "--to", "31.03.2016", "--district", "уральский"} << 1
        << ""
        << "для округа «Уральский»";
    QTest::newRow("--year other than actual")
        << QStringList{"--principal", "1", "--from", "01.03.2015", "--to", "31.03.2015", "--year", "365"} << 2 << ""
        << "только значение actual";
    QTest::newRow("--per-day with a kind of its own")
        << QStringList{"--kind", "wages",  "--per-day",  "1/300", "--principal",
                       "1",      "--from", "01.03.2024", "--to",  "31.03.2024"}
        << 2 << ""
        << "только для вида per-day";
    QTest::newRow("bad --debt") << QStringList{"--principal", "1",          "--from", "01.03.2024",
                                               "--to",        "31.03.2024", "--debt", "15.03.2024"}
                                << 2 << ""
                                << "Долг «15.03.2024» нужно указать как ДД.ММ.ГГГГ=СУММА";
    QTest::newRow("past the newest rate")
        << QStringList{"--principal", "100000", "--from", "21.12.2025", "--to", "23.12.2025"} << 0
        << "Итого;;3;;;;132,88;"
        << "Ставка в базе известна по 22.12.2025; для дней после этой даты взята ставка 16 %.";
}

void TestCliCalc::interestOptions() {
    QFETCH(QStringList, args);
    TestDb t;
    AddKeyRates(t);
    const CliRun r = runCli(QStringList{"--db", t.path(), "interest"} + args);
    QTEST(r.exitCode, "exitCode");
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QTEST(lines.isEmpty() ? QString() : lines.last(), "total");
    QFETCH(QString, err);
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

void TestCliCalc::interestUsageListsKinds() {
    TestDb t;
    const CliRun r = runCli({"--db", t.path(), "interest"});
    QCOMPARE(r.exitCode, 2);
    for (const char* kind : {"civil — проценты по ст. 395 ГК РФ", "wages", "housing", "tax-person", "tax-org",
                             "per-day", "--moratorium", "--district ОКРУГ", "--rate-on", "--year actual", "--debt"})
        QVERIFY2(r.err.contains(QString::fromUtf8(kind)), kind);
}

void TestCliCalc::convertOldRate() {
    TestDb t;
    t.add("USD", QDate(2024, 12, 28), 1, 101.6797, 4);
    const CliRun r = runCli({"--db", t.path(), "convert", "--series", "USD", "--on", "15.01.2025", "--amount", "1"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, "1;28.12.2024;1;101,6797;101,68\n");
    QCOMPARE(r.err, "Курс установлен 28.12.2024; более поздних курсов в базе нет.\n");
}

void TestCliCalc::inflation() {
    TestDb t;
    const double y1992[] = {345.3, 138, 129.9, 121.7, 111.9, 119.1, 110.6, 108.6, 111.5, 122.9, 126.1, 125.2};
    for (int m = 1; m <= 12; ++m)
        t.add("price", QDate(1992, m, 1), QString(), y1992[m - 1]);
    const CliRun r = runCli({"--db", t.path(), "inflation", "--from", "01.1992", "--to", "12.1992"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, "01.1992;12.1992;12;2608,85\n");
    const CliRun missing = runCli({"--db", t.path(), "inflation", "--from", "12.1992", "--to", "01.1993"});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.err, "Нет индекса потребительских цен за 01.1993: накопленный индекс не рассчитан.\n");
    QCOMPARE(runCli({"--db", t.path(), "inflation", "--from", "13.1992", "--to", "12.1992"}).exitCode, 2);
    QCOMPARE(runCli({"--db", t.path(), "inflation", "--from", "12.1992", "--to", "01.1992"}).exitCode, 2);
}

void TestCliCalc::inflationByDays() {
    TestDb t;
    const double y2022[] = {100.99, 101.17, 107.61, 101.56, 100.12, 99.65,
                            99.61,  99.48,  100.05, 100.18, 100.37, 100.78};
    for (int m = 1; m <= 12; ++m)
        t.add("price", QDate(2022, m, 1), QString(), y2022[m - 1]);
    // Worked by hand in tst_inflationcalculation: the year's product applied once, and partial months with a
    // payment.
    const CliRun year =
        runCli({"--db", t.path(), "inflation", "--from", "01.01.2022", "--to", "31.12.2022", "--amount", "10000000"});
    QCOMPARE(year.exitCode, 0);
    QCOMPARE(year.out, "01.01.2022;31.12.2022;111,92;11192283,57;1192283,57\n");
    const CliRun paid = runCli({"--db", t.path(), "inflation", "--from", "15.01.2022", "--to", "10.03.2022", "--amount",
                                "100000", "--payment", "20.02.2022=30000"});
    QCOMPARE(paid.out, "15.01.2022;10.03.2022;104,22;103366,36;3366,36\n");
    QCOMPARE(paid.err, QString());
    // The month form is unchanged and takes no amount; the day form needs one.
    QCOMPARE(runCli({"--db", t.path(), "inflation", "--from", "01.2022", "--to", "12.2022"}).out,
             "01.2022;12.2022;12;111,92\n");
    QCOMPARE(runCli({"--db", t.path(), "inflation", "--from", "01.2022", "--to", "12.2022", "--amount", "1"}).exitCode,
             2);
    QCOMPARE(runCli({"--db", t.path(), "inflation", "--from", "01.01.2022", "--to", "31.12.2022"}).exitCode, 2);
    const CliRun outside = runCli({"--db", t.path(), "inflation", "--from", "01.01.2022", "--to", "31.01.2022",
                                   "--amount", "1", "--payment", "01.02.2022=1"});
    QCOMPARE(outside.exitCode, 2);
    QCOMPARE(outside.err, "Платёж от 01.02.2022 лежит вне периода индексации с 01.01.2022 по 31.01.2022.\n");
}

void TestCliCalc::shippedDatabase() {
    // Figures of the published history itself: the key rate of 2024 and the prices of 1992.
    const QString shipped = QStringLiteral(TARVEL_BIN_DIR "/data/main.db");
    const CliRun interest =
        runCli({"--db", shipped, "interest", "--principal", "100000", "--from", "01.01.2024", "--to", "31.12.2024"});
    QCOMPARE(interest.exitCode, 0);
    QVERIFY2(interest.out.startsWith("01.01.2024;28.07.2024;210;100000,00;16;366;9180,33;ст. 395 ГК РФ"),
             qPrintable(interest.out));
    QVERIFY2(interest.out.endsWith("\nИтого;;366;;;;17500,01;\n"), qPrintable(interest.out));
    const CliRun inflation = runCli({"--db", shipped, "inflation", "--from", "01.1992", "--to", "12.1992"});
    QCOMPARE(inflation.out, "01.1992;12.1992;12;2608,85\n");
}

QTEST_GUILESS_MAIN(TestCliCalc)
#include "tst_clicalc.moc"
