/*
 * Runs UpdateAllTask end to end against a FakeRateService and a TestDb, and checks three things:
 * the per-series summary lines, the records that land in the database and the requests the fake
 * service received. Each test fills the service and the database, builds a task with makeTask (or
 * directly, to get default limits) and runs it until finished. It then compares
 * "name;range;added;outcome" lines taken from the task's results. Handlers on seriesStarted and
 * seriesFinished cancel, block or release a lock at chosen points of a run. init gives every test
 * a fresh database, a fresh service and a clock fixed to the same day, and it clears proxy
 * settings on the shared HttpClient.
 */
#include "FakeRateService.h"
#include "ProxyDaemon.h"
#include "TestDb.h"
#include "net/HttpClient.h"
#include "net/UpdateAllTask.h"
#include "store/SeriesFacts.h"
#include "store/TableCatalog.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestUpdateAllTask : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updatesEverySeries();
    void splitSeriesFailsWhole();
    void keyRateFollowsFrom2016_data();
    void keyRateFollowsFrom2016();
    void cancelDuringStalledTransfer();
    void nextTransferRunsWhileStoring();
    void cancelBetweenSeries_data();
    void cancelBetweenSeries();
    void throughRealProxy();
    void leavesOutRecordsOutsideTheRange();
    void refusesImplausibleAnswers_data();
    void refusesImplausibleAnswers();
    void lockedDatabaseInRussian();
    void stalledServerLetsTheNextSeriesRun();

private:
    // Runs an update to its end; the summary as "name;range;added;outcome" lines.
    QStringList run(UpdateAllTask& task);
    QStringList summary(const UpdateAllTask& task);
    std::unique_ptr<UpdateAllTask> makeTask();

    // m_db and m_service are rebuilt for each test. m_client and m_clock live as long as the test
    // object, so init must reset them, or a proxy set by one test would leak into the next.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<FakeRateService> m_service;
    HttpClient m_client;
    Clock m_clock;
};

namespace {
// The dollar's line when the fake serves one rate on 10.12.2026 into an empty USD table. Several
// tests set up exactly that.
const QString kDollarAdded = QStringLiteral("Доллар США;10.12.2026 – 10.12.2026;1;добавлено 1");

// The summary of every series the test does not set up: nothing added.
QStringList untouched(const QStringList& except) {
    QStringList out;
    const auto others = Catalog::otherCurrencies();
    // row is used both to read the table and to fetch the display name, so otherCurrencies and
    // otherCurrencyName must share one order.
    for (size_t row = 0; row < others.size(); ++row) {
        if (!except.contains(QString::fromLatin1(others[row].table)))
            out << Catalog::otherCurrencyName(int(row)) + ";;0;нет новых данных";
    }
    return out;
}
} // namespace

void TestUpdateAllTask::init() {
    m_clock.setToday(testToday()); // Friday 11.12.2026
    m_db = std::make_unique<TestDb>();
    m_service = std::make_unique<FakeRateService>();
    // Empty settings undo the proxy that throughRealProxy puts on the shared client.
    m_client.setConnectionSettings({});
}

void TestUpdateAllTask::cleanup() {
    m_service.reset();
    m_db.reset();
}

std::unique_ptr<UpdateAllTask> TestUpdateAllTask::makeTask() {
    DownloadRequest limits;
    limits.connectTimeoutMs = 3000;
    limits.stallTimeoutMs = 10'000; // only a cancel ends a stalled transfer within the test's second
    return std::make_unique<UpdateAllTask>(m_db->db(), m_client, m_clock, RegionalSettings::russian(),
                                           m_service->base(), limits);
}

QStringList TestUpdateAllTask::summary(const UpdateAllTask& task) {
    QStringList out;
    // Lines follow the order of task.results(), which the tests index by series position.
    for (const SeriesUpdateResult& r : task.results())
        out << r.name + ";" + r.rangeText() + ";" + QString::number(r.added) + ";" + r.outcomeText();
    return out;
}

QStringList TestUpdateAllTask::run(UpdateAllTask& task) {
    QSignalSpy finished(&task, &UpdateAllTask::finished);
    task.start();
    // The spy only sees emissions made after it exists, so a task already finished by start()
    // would make wait time out. QVERIFY returns from the function it sits in, which must return
    // void, hence the lambda. On a timeout the test is marked failed and the partial summary is
    // still returned.
    if (!task.isFinished())
        [&] { QVERIFY(finished.wait(30'000)); }();
    return summary(task);
}

void TestUpdateAllTask::updatesEverySeries() {
    FakeRateService& s = *m_service;
    // USD is current to Friday 04.12; the bank has set Saturday's rate today.
    m_db->add("USD", QDate(2026, 12, 4), 1, 80.0, 4);
    // The dollar request starts the day after the stored 04.12 record, so the service's 81 for
    // 04.12 is never asked and the stored 80 stays.
    s.addRate("R01235", QDate(2026, 12, 4), 1, "81,0000");
    s.addRate("R01235", QDate(2026, 12, 8), 1, "79,5000");
    s.addRate("R01235", QDate(2026, 12, 9), 1, "79,6000");
    // Saturday 12.12 lies after today but inside a request that ends tomorrow, so it is stored.
    s.addRate("R01235", QDate(2026, 12, 12), 1, "79,7000");
    s.addRate("R01239", QDate(2026, 12, 10), 1, "90,1000");
    // The Belarusian rouble: 10000 under the old code, 1 under the new one from 01.07.2016.
    s.addRate("R01090", QDate(2016, 6, 30), 10000, "30,1000");
    // Both codes fill the one BYR table: R01090 is asked up to 30.06.2016 and R01090B from
    // 01.07.2016, each record keeping its own nominal.
    s.addRate("R01090B", QDate(2016, 7, 1), 1, "32,0000");
    s.addRate("R01090B", QDate(2026, 12, 11), 1, "27,5000");
    // The Turkish lira: 1000000 until 2004, then 1, later 10.
    m_db->add("TRL", QDate(2004, 12, 30), 1000000, 20.0, 4);
    s.addRate("R01700", QDate(2004, 12, 31), 1000000, "20,5000");
    s.addRate("R01700J", QDate(2005, 1, 11), 1, "20,6000");
    // A nominal change from 1 to 10 is stored as served, not rescaled.
    s.addRate("R01700J", QDate(2026, 12, 10), 10, "22,0000");
    m_db->add("GBP", QDate(2026, 12, 1), 1, 100.0, 4);
    // Makes every GBP request answer 500. The stored 01.12 record stays, and coveredThrough for
    // GBP stays invalid.
    s.failCode("R01035");
    // The yuan, under the bank's code; the mark, withdrawn, is not asked even where the service has it.
    s.addRate("R01375", QDate(2026, 12, 10), 1, "11,0500");
    s.addRate("R01375", QDate(2026, 12, 11), 1, "11,0700");
    // The mark's code has data on the service, yet the loop further down proves it was never
    // requested.
    s.addRate("R01510", QDate(2001, 12, 29), 1, "13,5000");
    // The key rate in force is 16; it changes once after a weekend.
    m_db->add("refin", QDate(2025, 12, 22), 16.0, QVariant(), 4);
    // Key rates are added out of date order. Only 16.02 differs from the value before it, so it is
    // the only record stored: 23.12 and 13.02 repeat 16, and 17.02 repeats 15.5.
    s.addKeyRate(QDate(2026, 2, 17), "15.50");
    s.addKeyRate(QDate(2025, 12, 23), "16.00");
    s.addKeyRate(QDate(2026, 2, 13), "16.00");
    s.addKeyRate(QDate(2026, 2, 16), "15.50");

    auto task = makeTask();
    QStringList seen;
    connect(task.get(), &UpdateAllTask::seriesStarted, this, [&](int index, int count, const QString& name) {
        seen << QString("%1/%2 %3").arg(index + 1).arg(count).arg(name);
    });
    const QStringList result = run(*task);

    // The first and last date added.
    QStringList expected{"Доллар США;08.12.2026 – 12.12.2026;3;добавлено 3",
                         "ЕВРО;10.12.2026 – 10.12.2026;1;добавлено 1"};
    // untouched drops four series, and the inserts put them back by index within the other
    // currencies. For example, the pound goes to index 2 there, which is the fourth line overall.
    QStringList others = untouched({"GBP", "BYR", "TRL", "CNY"});
    others.insert(2, "Английский фунт стерлингов;;0;сервер ответил 500");
    others.insert(3, "Белорусский рубль;30.06.2016 – 11.12.2026;3;добавлено 3");
    others.insert(19, "Турецкая лира;31.12.2004 – 10.12.2026;3;добавлено 3");
    others.insert(44, "Китайский юань;10.12.2026 – 11.12.2026;2;добавлено 2");
    expected << others << "Ставка рефинансирования;16.02.2026 – 16.02.2026;1;добавлено 1";
    QCOMPARE(result, expected);
    // 67 is the dollar, the euro, the 64 other currencies and the key rate, since expected holds 2
    // + 64 + 1 lines.
    QCOMPARE(seen.size(), 67);
    QCOMPARE(seen.value(27), QStringLiteral("28/67 Японская иена"));
    // The pound's 500 alone is enough to keep the whole run from succeeding.
    QVERIFY(!task->succeeded());

    const QString path = m_db->path();
    QCOMPARE(StoredRecords(path, "USD", StoredForm::Nominal),
             (QStringList{"12.12.2026 1 79.7 3", "09.12.2026 1 79.6 3", "08.12.2026 1 79.5 3", "04.12.2026 1 80 4"}));
    QCOMPARE(StoredRecords(path, "EUR", StoredForm::Nominal), QStringList{"10.12.2026 1 90.1 3"});
    QCOMPARE(StoredRecords(path, "BYR", StoredForm::Nominal),
             (QStringList{"11.12.2026 1 27.5 3", "01.07.2016 1 32 3", "30.06.2016 10000 30.1 3"}));
    QCOMPARE(StoredRecords(path, "TRL", StoredForm::Nominal),
             (QStringList{"10.12.2026 10 22 3", "11.01.2005 1 20.6 3", "31.12.2004 1000000 20.5 3",
                          "30.12.2004 1000000 20 4"}));
    QCOMPARE(StoredRecords(path, "GBP"), QStringList{"01.12.2026 100 4"});
    QCOMPARE(StoredRecords(path, "CNY", StoredForm::Nominal),
             (QStringList{"11.12.2026 1 11.07 3", "10.12.2026 1 11.05 3"}));
    QCOMPARE(m_db->count("DEM"), 0);
    QCOMPARE(StoredRecords(path, "refin"), (QStringList{"16.02.2026 15.5 - 3", "22.12.2025 16 - 4"}));
    // The lira's old code is asked for one day only, from the day after the stored 30.12.2004 to
    // its last day. The empty yuan table is asked from 01.07.1992. Currency requests end tomorrow,
    // the key rate today.
    const QStringList requested = s.requested();
    for (const char* request :
         {"R01235 05.12.2026-12.12.2026", "R01090 01.07.1992-30.06.2016", "R01090B 01.07.2016-12.12.2026",
          "R01700 31.12.2004-31.12.2004", "R01700J 01.01.2005-12.12.2026", "R01375 01.07.1992-12.12.2026",
          "KeyRate 2025-12-23-2026-12-11"})
        QVERIFY2(requested.contains(QString::fromLatin1(request)), request);
    // Every currency but the 11 withdrawn, two of them in two codes, and the key rate.
    QCOMPARE(requested.size(), 58);
    // Any series with a valid last quoted day counts as withdrawn, and its code must appear in no
    // request at all.
    for (const OtherCurrency& c : Catalog::otherCurrencies()) {
        if (Catalog::lastQuotedDay(QString::fromLatin1(c.table)).isValid())
            QVERIFY2(!requested.join(' ').contains(QLatin1String(c.code)), c.code);
    }
    // Each stored series is known through the last day asked, never past today; a failed one is not.
    const SeriesFacts facts(m_db->db());
    QCOMPARE(facts.coveredThrough("refin"), QDate(2026, 12, 11));
    // The dollar was asked through 12.12 and a 12.12 record is stored, yet coverage is capped at
    // today, 11.12.
    QCOMPARE(facts.coveredThrough("USD"), QDate(2026, 12, 11));
    QCOMPARE(facts.coveredThrough("GBP"), QDate());

    // Once current, a second update adds nothing to any series.
    m_service = std::make_unique<FakeRateService>();
    m_service->addKeyRate(QDate(2026, 12, 11), "15.50");
    auto again = makeTask();
    const QStringList second = run(*again);
    QCOMPARE(second.size(), 67);
    for (const QString& line : second)
        QVERIFY2(line.endsWith(";0;нет новых данных"), qPrintable(line));
    QVERIFY(again->succeeded());
    QCOMPARE(StoredRecords(path, "refin"), (QStringList{"16.02.2026 15.5 - 3", "22.12.2025 16 - 4"}));
    // The series current to tomorrow ask for nothing at all.
    QVERIFY(!m_service->requested().join(' ').contains("R01235"));
}

void TestUpdateAllTask::splitSeriesFailsWhole() {
    // The first half of the Belarusian rouble arrives, the second fails: the series stays as it was.
    m_service->addRate("R01090", QDate(2016, 6, 30), 10000, "30,1000");
    m_service->failCode("R01090B");
    // A body that is not XML gives the key rate its own outcome without failing the other series.
    m_service->setKeyRateAnswer("<html><p>not xml");
    auto task = makeTask();
    const QStringList result = run(*task);
    // Index 5 is the rouble: the dollar, the euro, then the rouble at index 3 of the other
    // currencies.
    QCOMPARE(result.value(5), QStringLiteral("Белорусский рубль;;0;сервер ответил 500"));
    QCOMPARE(result.constLast(),
             QStringLiteral("Ставка рефинансирования;;0;ответ не содержит данных о ключевой ставке"));
    // The first half did arrive, but none of it is stored because the second half failed.
    QCOMPARE(m_db->count("BYR"), 0);
}

void TestUpdateAllTask::keyRateFollowsFrom2016_data() {
    QTest::addColumn<QStringList>("stored"); // refinancing records "dd.mm.yyyy=rate"
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("after");
    const QString key = QStringLiteral("Ставка рефинансирования;");
    // Requests never start before 2016, even with 2012 history. The rate in force when 2016 begins
    // (11, first listed on 11.01) is recorded as of 01.01.2016 because it differs from the stored
    // 8.25.
    QTest::newRow("history of its own before 2016")
        << QStringList{"14.09.2012=8.25"} << key + "01.01.2016 – 14.06.2016;2;добавлено 2"
        << "KeyRate 2016-01-01-2026-12-11"
        << QStringList{"14.06.2016 10.5 - 3", "01.01.2016 11 - 3", "14.09.2012 8.25 - 4"};
    // The stored 11 equals the rate at the start of 2016, so only the change to 10.5 is added.
    QTest::newRow("history before 2016 at the key rate's level")
        << QStringList{"14.09.2012=11"} << key + "14.06.2016 – 14.06.2016;1;добавлено 1"
        << "KeyRate 2016-01-01-2026-12-11" << QStringList{"14.06.2016 10.5 - 3", "14.09.2012 11 - 4"};
    QTest::newRow("empty series") << QStringList{} << key + "01.01.2016 – 14.06.2016;2;добавлено 2"
                                  << "KeyRate 2016-01-01-2026-12-11"
                                  << QStringList{"14.06.2016 10.5 - 3", "01.01.2016 11 - 3"};
    // With 01.01.2016 already stored, the request starts the next day and that record keeps its 4.
    QTest::newRow("joined already") << QStringList{"14.09.2012=8.25", "01.01.2016=11"}
                                    << key + "14.06.2016 – 14.06.2016;1;добавлено 1"
                                    << "KeyRate 2016-01-02-2026-12-11"
                                    << QStringList{"14.06.2016 10.5 - 3", "01.01.2016 11 - 4", "14.09.2012 8.25 - 4"};
}

void TestUpdateAllTask::keyRateFollowsFrom2016() {
    QFETCH(QStringList, stored);
    QFETCH(QString, summary);
    QFETCH(QString, request);
    QFETCH(QStringList, after);
    for (const QString& record : stored)
        m_db->add("refin", QDate::fromString(record.section('=', 0, 0), "dd.MM.yyyy"),
                  record.section('=', 1).toDouble(), QVariant(), 4);
    // The key rate had been 11 % since 03.08.2015; the answer lists working days only, the first of 2016 on 11.01.
    for (const QDate day : {QDate(2015, 8, 3), QDate(2015, 12, 17), QDate(2016, 1, 11), QDate(2016, 1, 12)})
        m_service->addKeyRate(day, "11.00");
    m_service->addKeyRate(QDate(2016, 6, 14), "10.50");
    auto task = makeTask();
    QCOMPARE(run(*task).constLast(), summary);
    QCOMPARE(m_service->requested().constLast(), request);
    QCOMPARE(StoredRecords(m_db->path(), "refin"), after);
}

void TestUpdateAllTask::cancelDuringStalledTransfer() {
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    m_service->addRate("R01239", QDate(2026, 12, 10), 1, "90,0000");
    // Makes the euro's transfer hang. Only cancel can end it here, since the test's stall limit is
    // 10 s.
    m_service->stallCode("R01239");
    auto task = makeTask();
    QElapsedTimer clock;
    connect(task.get(), &UpdateAllTask::seriesStarted, this, [&](int index) {
        if (index == 1)
            QTimer::singleShot(300, task.get(), [&] {
                clock.start();
                task->cancel();
            });
    });
    const QStringList result = run(*task);
    // The time runs from cancel() to the end of the run. A hung transfer would have kept it near
    // the 10 s stall limit.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(task->cancelled());
    QCOMPARE(result.value(0), kDollarAdded);
    QCOMPARE(result.value(1), QStringLiteral("ЕВРО;;0;отменено"));
    // Series after the cancel are reported as cancelled without being requested, so only two
    // requests reach the service.
    QCOMPARE(result.value(2), QStringLiteral("Австралийский доллар;;0;отменено"));
    QCOMPARE(m_db->count("USD"), 1);
    QCOMPARE(m_db->count("EUR"), 0);
    QCOMPARE(m_service->requested().size(), 2);
}

void TestUpdateAllTask::nextTransferRunsWhileStoring() {
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    m_service->addRate("R01239", QDate(2026, 12, 10), 1, "90,0000");
    auto task = makeTask();
    int requestsWhileHeld = 0;
    connect(task.get(), &UpdateAllTask::seriesFinished, this, [&](int index) {
        if (index != 0)
            return;
        // The task's thread is held here, as by a long store: the euro's transfer must not wait for it.
        QDeadlineTimer deadline(10'000);
        // Polls the fake server's own request counter while this handler blocks. The deadline
        // keeps a task that serialises transfers from hanging the test; that case shows up as a
        // count below 2.
        while (m_service->server().requestCount() < 2 && !deadline.hasExpired())
            QThread::msleep(5);
        requestsWhileHeld = m_service->server().requestCount();
    });
    const QStringList result = run(*task);
    QCOMPARE(requestsWhileHeld, 2);
    QCOMPARE(result.value(0), kDollarAdded);
    QCOMPARE(result.value(1), QStringLiteral("ЕВРО;10.12.2026 – 10.12.2026;1;добавлено 1"));
    // The held handler changes nothing else: the full 58 requests of a normal run follow.
    QCOMPARE(m_service->requested().size(), 58);
    QVERIFY(task->succeeded());
}

void TestUpdateAllTask::cancelBetweenSeries_data() {
    QTest::addColumn<bool>("stall");
    QTest::newRow("the next series answered") << false;
    QTest::newRow("the next series stalled") << true;
}

void TestUpdateAllTask::cancelBetweenSeries() {
    // A cancel that comes once the dollar is stored, while the euro's transfer has already begun.
    QFETCH(bool, stall);
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    m_service->addRate("R01239", QDate(2026, 12, 10), 1, "90,0000");
    if (stall)
        m_service->stallCode("R01239");
    auto task = makeTask();
    QList<int> started;
    connect(task.get(), &UpdateAllTask::seriesStarted, this, [&](int index) { started << index; });
    connect(task.get(), &UpdateAllTask::seriesFinished, this, [&](int index) {
        // The cancel arrives while the dollar's finish is being handled, before the euro is
        // started.
        if (index == 0)
            task->cancel();
    });
    const QStringList result = run(*task);
    QVERIFY(task->cancelled());
    // seriesStarted never fires for the euro, though its transfer may already be out, hence at
    // most two requests.
    QCOMPARE(started, QList<int>{0});
    QCOMPARE(result.value(0), kDollarAdded);
    QCOMPARE(result.value(1), QStringLiteral("ЕВРО;;0;отменено"));
    QCOMPARE(result.constLast(), QStringLiteral("Ставка рефинансирования;;0;отменено"));
    QCOMPARE(m_db->count("USD"), 1);
    QCOMPARE(m_db->count("EUR"), 0);
    QVERIFY(m_service->requested().size() <= 2);
}

void TestUpdateAllTask::throughRealProxy() {
    auto proxy = ProxyDaemon::tinyproxy("lawyer", "s3cret");
    // Without a runnable proxy the test is skipped, not failed.
    if (!proxy->started())
        QSKIP(qPrintable(proxy->error()));
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    m_service->addKeyRate(QDate(2016, 1, 11), "11.00");
    m_service->addKeyRate(QDate(2026, 12, 1), "15.00");
    ConnectionSettings c;
    // A wrong password gives every series the proxy's 401 outcome, and no request gets through to
    // the service.
    c.proxy = {"127.0.0.1", proxy->port(), "lawyer", "wrong"};
    m_client.setConnectionSettings(c);
    auto refused = makeTask();
    const QStringList denied = run(*refused);
    QCOMPARE(denied.value(0), QStringLiteral("Доллар США;;0;прокси отказал в доступе (401)"));
    QCOMPARE(denied.constLast(), QStringLiteral("Ставка рефинансирования;;0;прокси отказал в доступе (401)"));
    QCOMPARE(m_service->requested().size(), 0);

    c.proxy.password = "s3cret";
    m_client.setConnectionSettings(c);
    auto task = makeTask();
    const QStringList result = run(*task);
    QCOMPARE(result.value(0), kDollarAdded);
    // The rate of 11 first listed on 11.01.2016 is stored as of 01.01.2016, and 15 on 01.12 makes
    // the second record.
    QCOMPARE(result.constLast(), QStringLiteral("Ставка рефинансирования;01.01.2016 – 01.12.2026;2;добавлено 2"));
    QVERIFY(task->succeeded());
    QCOMPARE(StoredRecords(m_db->path(), "refin"), (QStringList{"01.12.2026 15 - 3", "01.01.2016 11 - 3"}));
}

void TestUpdateAllTask::leavesOutRecordsOutsideTheRange() {
    FakeRateService& s = *m_service;
    // The service now returns every record it holds, whatever period is asked.
    s.ignoreRange();
    m_db->add("USD", QDate(2026, 12, 4), 1, 80.0, 4);
    s.addRate("R01235", QDate(1999, 1, 5), 1, "22,0000");
    s.addRate("R01235", QDate(2026, 12, 8), 1, "79,5000");
    s.addRate("R01235", QDate(2031, 1, 1), 1, "79,6000");
    m_db->add("refin", QDate(2025, 12, 22), 16.0, QVariant(), 4);
    s.addKeyRate(QDate(2026, 2, 16), "15.50");
    s.addKeyRate(QDate(2031, 1, 1), "42.00");
    auto task = makeTask();
    const QStringList result = run(*task);
    // The 1999 and 2031 dollar records fall outside the requested period, are skipped and counted:
    // 2. The key rate's 2031 record makes 1.
    QCOMPARE(result.value(0), QStringLiteral("Доллар США;08.12.2026 – 08.12.2026;1;добавлено 1, пропущено записей вне "
                                             "запрошенного периода: 2"));
    QCOMPARE(result.constLast(), QStringLiteral("Ставка рефинансирования;16.02.2026 – 16.02.2026;1;добавлено 1, "
                                                "пропущено записей вне запрошенного периода: 1"));
    // Skipped records alone mark the run as not succeeded, even though every series added data.
    QVERIFY(!task->succeeded());
    QCOMPARE(StoredRecords(m_db->path(), "USD", StoredForm::Values), (QStringList{"08.12.2026 79.5", "04.12.2026 80"}));
    QCOMPARE(StoredRecords(m_db->path(), "refin", StoredForm::Values),
             (QStringList{"16.02.2026 15.5", "22.12.2025 16"}));

    // Nothing froze: the next update asks the days after the newest stored record again.
    s.server().clearRequests();
    auto again = makeTask();
    run(*again);
    // Each request starts the day after the newest stored record: 08.12 for the dollar, 16.02 for
    // the key rate.
    QVERIFY(s.requested().contains("R01235 09.12.2026-12.12.2026"));
    QVERIFY(s.requested().contains("KeyRate 2026-02-17-2026-12-11"));
}

void TestUpdateAllTask::refusesImplausibleAnswers_data() {
    QTest::addColumn<QByteArray>("dollar");  // on 08.12 and 09.12.2026, after 80 on 04.12
    QTest::addColumn<QByteArray>("keyRate"); // of 16.02.2026, after 16
    QTest::addColumn<QString>("dollarLine");
    QTest::addColumn<QString>("keyRateLine");
    QTest::addColumn<int>("dollars");
    QTest::addColumn<int>("keyRates");
    const QString refused = QStringLiteral(";0;ответ содержит неправдоподобное значение: ");
    // The dollar's 79.5 passes, giving 1 stored + 2 = 3 records. The absurd key rate is refused,
    // so refin keeps its 1 record.
    QTest::newRow("a key rate of 99999999")
        << QByteArray("79,5000") << QByteArray("99999999") << "08.12.2026 – 09.12.2026;2;добавлено 2"
        << refused + "16.02.2026 99999999" << 3 << 1;
    // 400 after 80 is refused, so USD keeps 1 record while 15.50 is added to refin, making 2.
    QTest::newRow("a jump by 5") << QByteArray("400,0000") << QByteArray("15.50") << refused + "08.12.2026 400"
                                 << "16.02.2026 – 16.02.2026;1;добавлено 1" << 1 << 2;
}

void TestUpdateAllTask::refusesImplausibleAnswers() {
    QFETCH(QByteArray, dollar);
    QFETCH(QByteArray, keyRate);
    QFETCH(QString, dollarLine);
    QFETCH(QString, keyRateLine);
    QFETCH(int, dollars);
    QFETCH(int, keyRates);
    FakeRateService& s = *m_service;
    m_db->add("USD", QDate(2026, 12, 4), 1, 80.0, 4);
    s.addRate("R01235", QDate(2026, 12, 8), 1, dollar);
    s.addRate("R01235", QDate(2026, 12, 9), 1, dollar);
    s.addRate("R01239", QDate(2026, 12, 10), 1, "90,1000");
    m_db->add("refin", QDate(2025, 12, 22), 16.0, QVariant(), 4);
    s.addKeyRate(QDate(2026, 2, 16), keyRate);
    auto task = makeTask();
    const QStringList result = run(*task);
    QCOMPARE(result.value(0), "Доллар США;" + dollarLine);
    // The next series runs all the same.
    QCOMPARE(result.value(1), QStringLiteral("ЕВРО;10.12.2026 – 10.12.2026;1;добавлено 1"));
    QCOMPARE(result.constLast(), "Ставка рефинансирования;" + keyRateLine);
    // A refused answer leaves its series as it was.
    QCOMPARE(m_db->count("USD"), dollars);
    QCOMPARE(m_db->count("refin"), keyRates);
}

void TestUpdateAllTask::lockedDatabaseInRussian() {
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    // Another program writes to the file and holds it.
    Database other;
    other.open(m_db->path());
    // The second connection takes the file's write lock before the task starts.
    other.exec("BEGIN IMMEDIATE");
    auto task = makeTask();
    connect(task.get(), &UpdateAllTask::seriesFinished, this, [&](int index) {
        // Released once the dollar has failed, so later series and cleanup are not blocked.
        if (index == 0)
            other.exec("ROLLBACK");
    });
    const QStringList result = run(*task);
    QCOMPARE(result.value(0),
             QStringLiteral("Доллар США;;0;база данных занята другой программой (database is locked)"));
    // The locked store leaves the dollar's table empty.
    QCOMPARE(m_db->count("USD"), 0);
}

void TestUpdateAllTask::stalledServerLetsTheNextSeriesRun() {
    // A byte every two seconds: fewer than 100 bytes in 30 s, with the program's own limits.
    m_service->addRate("R01235", QDate(2026, 12, 10), 1, "79,0000");
    m_service->addRate("R01239", QDate(2026, 12, 10), 1, "90,0000");
    m_service->dripCode("R01235", 2000);
    // No DownloadRequest is passed, so the task's own default limits apply, not makeTask's.
    UpdateAllTask task(m_db->db(), m_client, m_clock, RegionalSettings::russian(), m_service->base());
    QElapsedTimer clock;
    qint64 dollarEnded = 0;
    connect(&task, &UpdateAllTask::seriesFinished, this, [&](int index) {
        if (index == 0)
            dollarEnded = clock.elapsed();
    });
    QSignalSpy finished(&task, &UpdateAllTask::finished);
    clock.start();
    task.start();
    // The wait is well beyond the dollar's expected 30 s or so plus the rest of the run.
    QVERIFY(finished.wait(90'000));
    const QStringList result = summary(task);
    QCOMPARE(result.value(0), QStringLiteral("Доллар США;;0;сервер не отвечает"));
    // The window sits around the 30 s in which fewer than 100 bytes arrive, with slack for timing.
    QVERIFY2(dollarEnded >= 29'000 && dollarEnded < 45'000, qPrintable(QString::number(dollarEnded)));
    QCOMPARE(result.value(1), QStringLiteral("ЕВРО;10.12.2026 – 10.12.2026;1;добавлено 1"));
    // The dripped answer never completed, so nothing of it is stored.
    QCOMPARE(m_db->count("USD"), 0);
}

QTEST_GUILESS_MAIN(TestUpdateAllTask)
#include "tst_updatealltask.moc"
