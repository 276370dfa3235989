#include "CliRun.h"
#include "FakeRateService.h"
#include "TestDb.h"

#include <QProcess>
#include <QtTest>

// tarvel-cli update against the imitated services: the lines it writes, its exit codes, and Ctrl+C.
class TestCliUpdate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void updateThenCurrent();
    void linesKeepFiveFields();
    void badArguments_data();
    void badArguments();
    void interruptKeepsFinishedSeries();

private:
    QProcessEnvironment environment(const FakeRateService& service) const;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_config;
};

namespace {
QString day(QDate d) {
    return d.toString("dd.MM.yyyy");
}
} // namespace

void TestCliUpdate::init() {
    m_db = std::make_unique<TestDb>();
    m_config = std::make_unique<QTemporaryDir>();
}

QProcessEnvironment TestCliUpdate::environment(const FakeRateService& service) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_config->path());
    env.remove("http_proxy");
    env.remove("all_proxy");
    env.insert("TARVEL_SERVICE", service.base());
    return env;
}

void TestCliUpdate::updateThenCurrent() {
    // The program takes the real today: the fixture is built around it.
    const QDate today = QDate::currentDate();
    const QDate tomorrow = today.addDays(1);
    m_db->add("USD", today.addDays(-3), 1, 80.0, 4);
    m_db->add("refin", QDate(2025, 12, 22), 16.0, QVariant(), 4);
    FakeRateService service;
    service.addRate("R01235", today.addDays(-1), 1, "79,5000");
    service.addRate("R01235", tomorrow, 1, "79,7000");
    service.addKeyRate(today, "14.50");
    service.failCode("R01820");
    service.addRate("R01375", today.addDays(-1), 1, "11,0512");

    const CliRun first = runCli({"--db", m_db->path(), "update"}, environment(service));
    QCOMPARE(first.exitCode, 1);
    const QStringList lines = first.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 67);
    // The first and last date added.
    QCOMPARE(lines[0], "Доллар США;" + day(today.addDays(-1)) + ";" + day(tomorrow) + ";2;добавлено 2");
    QCOMPARE(lines[1], "ЕВРО;;;0;нет новых данных");
    QCOMPARE(lines[27], "Японская иена;;;0;сервер ответил 500");
    QCOMPARE(lines[46], "Китайский юань;" + day(today.addDays(-1)) + ";" + day(today.addDays(-1)) + ";1;добавлено 1");
    QCOMPARE(lines[66], "Ставка рефинансирования;" + day(today) + ";" + day(today) + ";1;добавлено 1");
    QCOMPARE(first.err, QString());
    QCOMPARE(StoredRecords(m_db->path(), "refin"), (QStringList{day(today) + " 14.5 - 3", "22.12.2025 16 - 4"}));
    // The yuan's rate converts as the bank quotes it: 1000 x 11,0512 = 11051,20.
    const CliRun yuan =
        runCli({"--db", m_db->path(), "convert", "--series", "cny", "--on", day(today), "--amount", "1000"},
               environment(service));
    QCOMPARE(yuan.out, "1000;" + day(today.addDays(-1)) + ";1;11,0512;11051,20\n");

    // From up-to-date series nothing is added, and every series says so.
    FakeRateService again;
    again.addKeyRate(today, "14.50");
    const CliRun second = runCli({"--db", m_db->path(), "update", "--service", again.base()}, environment(service));
    QCOMPARE(second.exitCode, 0);
    const QStringList quiet = second.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(quiet.size(), 67);
    for (const QString& line : quiet)
        QVERIFY2(line.endsWith(";0;нет новых данных"), qPrintable(line));
    QCOMPARE(quiet[0], "Доллар США;;;0;нет новых данных");
    QCOMPARE(m_db->count("USD"), 3);
}

void TestCliUpdate::linesKeepFiveFields() {
    // Outcomes whose texts hold a semicolon: records left out, and a database message.
    const QDate today = QDate::currentDate();
    FakeRateService service;
    service.addRate("R01239", today.addDays(-2), 1, "90,5000");
    service.addRate("R01239", today.addDays(-1), 1, "90,6OOO");
    m_db->db().exec("DROP TABLE GBP");
    const CliRun run = runCli({"--db", m_db->path(), "update"}, environment(service));
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 67);
    for (const QString& line : lines)
        QVERIFY2(line.count(';') == 4, qPrintable(line));
    QCOMPARE(lines[1], "ЕВРО;" + day(today.addDays(-2)) + ";" + day(today.addDays(-2)) +
                           ";1;добавлено 1, пропущено записей с неверными данными: 1");
    QCOMPARE(lines[4], QStringLiteral("Английский фунт стерлингов;;;0;Таблица «GBP» не открывается: в базе данных "
                                      "нет нужной таблицы, в базе данных ничего не изменено. (no such table: GBP)"));
    QCOMPARE(m_db->count("EUR"), 1);
}

void TestCliUpdate::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    QTest::newRow("unknown option") << QStringList{"update", "--from", "01.01.2020"}
                                    << "Использование: tarvel-cli [--db ФАЙЛ] update [--service АДРЕС]\n";
    QTest::newRow("service without address")
        << QStringList{"update", "--service"} << "Использование: tarvel-cli [--db ФАЙЛ] update [--service АДРЕС]\n";
    QTest::newRow("not an http address") << QStringList{"update", "--service", "ftp://cbr.ru"}
                                         << "Неверный адрес службы «ftp://cbr.ru»: нужен адрес http или https.\n";
    QTest::newRow("an empty address") << QStringList{"update", "--service", ""}
                                      << "Неверный адрес службы «»: нужен адрес http или https.\n";
}

void TestCliUpdate::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    FakeRateService service;
    const CliRun run = runCli(QStringList{"--db", m_db->path()} + args, environment(service));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, err);
    QCOMPARE(service.server().requestCount(), 0);
}

void TestCliUpdate::interruptKeepsFinishedSeries() {
    FakeRateService service;
    service.addRate("R01235", QDate::currentDate().addDays(-1), 1, "79,5000");
    service.addRate("R01239", QDate::currentDate().addDays(-1), 1, "90,5000");
    service.stallCode("R01239");
    QProcess cli;
    cli.setProcessEnvironment(environment(service));
    cli.start(TARVEL_BIN_DIR "/tarvel-cli", {"--db", m_db->path(), "update"});
    QVERIFY(cli.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(service.server().requestCount(), 2, 10'000);
    QTest::qWait(200);
    QVERIFY(cli.state() == QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    QString whyNot;
    if (!interruptProcess(cli.processId(), &whyNot)) {
        cli.kill();
        cli.waitForFinished();
        QSKIP(qPrintable(whyNot));
    }
    QVERIFY(cli.waitForFinished(5000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 67);
    QVERIFY2(lines[0].startsWith("Доллар США;") && lines[0].endsWith(";1;добавлено 1"), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("ЕВРО;;;0;отменено"));
    QCOMPARE(lines[2], QStringLiteral("Австралийский доллар;;;0;отменено"));
    QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), QStringLiteral("Обновление отменено.\n"));
    QCOMPARE(m_db->count("USD"), 1);
    QCOMPARE(m_db->count("EUR"), 0);
}

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cli_update.moc"
