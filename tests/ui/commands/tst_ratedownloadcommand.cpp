/*
 * Tests RateDownloadCommand against a local TestHttpServer, directly or through proxy daemons,
 * over an IndicatorStore on a test database. Each case starts from the same USD rate dated
 * 02.03.2001. init builds a shown main widget, the store with tKurs active, a fresh server and
 * ObservingPrompts. ObservingPrompts records the state of the wait window and the main window at
 * each message. makeCommand ties these together with a refresh callback that counts into
 * m_refreshes, and with short timeouts. runToEnd starts a command and waits for its single
 * finished signal, and rows reads a table back. The cases cover a normal download, another
 * currency, a code change, a table of failures, an unwritable temp.xml and cancelling.
 */
#include "ProxyDaemon.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestHttpServer.h"
#include "net/HttpClient.h"
#include "net/RateDownload.h"
#include "store/IndicatorStore.h"
#include "ui/commands/RateDownloadCommand.h"
#include "ui/commands/TfrmGet.h"

#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

// Declared so that Series can be a column in QTest data and read with QFETCH.
Q_DECLARE_METATYPE(Series)

class TestRateDownloadCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void downloadsWhileTheWindowsPaint();
    void otherCurrency();
    void currencyAcrossAChangeOfItsCode_data();
    void currencyAcrossAChangeOfItsCode();
    void failures_data();
    void failures();
    void answerThatCannotBeSaved();
    void cancelStopsAStalledTransfer();

private:
    std::unique_ptr<RateDownloadCommand> makeCommand();
    // Starts the command and waits for its end, the windows painting meanwhile.
    void runToEnd(RateDownloadCommand& command, const RateDownloadInput& input);
    // Formats each row as its date, then the third and fourth values. The baseline row reads
    // "02.03.2001 30 0".
    QStringList rows(const QString& table);

    // Made current for the case, so the command's temp.xml is written here.
    std::unique_ptr<QTemporaryDir> m_workDir;
    QString m_previousDir;
    std::unique_ptr<TestDb> m_db;
    // Parent of the wait window. The tests check that it is disabled during the transfer and
    // enabled after it.
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<IndicatorStore> m_store;
    std::unique_ptr<TestHttpServer> m_server;
    // This client lives across cases, and the failure cases set proxies on it, so cleanup resets
    // its connection settings.
    HttpClient m_client;
    Clock m_clock;
    // Counts the calls to the command's refresh callback. Each download that processes an answer
    // calls it once.
    int m_refreshes = 0;
};

namespace {
// Two records, on 01.03.2001 and 02.03.2001, with comma decimals. Only the first is new to the USD
// table, whose 02.03.2001 row keeps its own rate.
const QByteArray kResponse = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\" "
                             "DateRange1=\"01.03.2001\" DateRange2=\"03.03.2001\" name=\"Foreign Currency Market "
                             "Dynamic\"><Record Date=\"01.03.2001\" Id=\"R01235\"><Nominal>1</Nominal>"
                             "<Value>28,6100</Value></Record><Record Date=\"02.03.2001\" Id=\"R01235\"><Nominal>1"
                             "</Nominal><Value>28,6200</Value></Record></ValCurs>";

// Returns the first TfrmGet child of main, or null when there is none. The command's wait window
// lives under main while the command runs.
TfrmGet* waitWindow(QWidget* main) {
    const auto found = main->findChildren<TfrmGet*>();
    return found.isEmpty() ? nullptr : found.first();
}

// Records, at each message, whether the wait window was still up and the main window enabled.
class ObservingPrompts : public ScriptedPrompts {
public:
    // Must be set before any message arrives, because message reads it without a check.
    QWidget* main = nullptr;
    QStringList states;
    // Records the state before passing the message on, so that texts() still lists it.
    void message(const QString& text) override {
        const TfrmGet* wait = waitWindow(main);
        states << QStringLiteral("wait=%1 main=%2")
                      .arg(wait && wait->isVisible() ? 1 : 0)
                      .arg(main->isEnabled() ? QLatin1String("enabled") : QLatin1String("disabled"));
        ScriptedPrompts::message(text);
    }
};

// Created in init and deleted in cleanup. Each command takes a reference to it through
// CommandServices, so commands must not outlive the case.
ObservingPrompts* g_prompts = nullptr;
} // namespace

void TestRateDownloadCommand::init() {
    m_previousDir = QDir::currentPath();
    m_workDir = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(m_workDir->path());
    m_clock.setToday(testToday());
    m_db = std::make_unique<TestDb>();
    // The baseline row that every case expects in rows("USD"), either alone or beside the
    // downloaded 01.03.2001.
    m_db->add("USD", QDate(2001, 3, 2), 1, 30.0, 0, QDate(2001, 3, 4));
    m_main = std::make_unique<QWidget>();
    // The main widget is shown and exposed so that the wait window and the painting checks have a
    // real window.
    m_main->resize(651, 536);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_store = std::make_unique<IndicatorStore>(m_db->db(), RegionalSettings::russian(), m_clock);
    m_store->makeActive(m_store->tKurs);
    m_server = std::make_unique<TestHttpServer>();
    m_refreshes = 0;
    g_prompts = new ObservingPrompts;
    g_prompts->main = m_main.get();
}

// The store was built on the database and is reset first. The prompts are deleted after the
// widgets, and the client returns to a direct connection.
void TestRateDownloadCommand::cleanup() {
    m_server.reset();
    m_store.reset();
    m_main.reset();
    m_db.reset();
    delete g_prompts;
    g_prompts = nullptr;
    QDir::setCurrent(m_previousDir);
    m_workDir.reset();
    qunsetenv("TARVEL_SERVICE");
    m_client.setConnectionSettings({});
}

// The 2000 ms connect and stall limits keep the failing cases short. The service base points the
// command at the local server.
std::unique_ptr<RateDownloadCommand> TestRateDownloadCommand::makeCommand() {
    const RegionalSettings ru = RegionalSettings::russian();
    auto command = std::make_unique<RateDownloadCommand>(
        CommandServices{m_main.get(), *m_store, m_client, *g_prompts, m_clock, ru}, [this] { ++m_refreshes; });
    DownloadRequest limits;
    limits.connectTimeoutMs = 2000;
    limits.stallTimeoutMs = 2000;
    command->setRequestTemplate(limits);
    command->setServiceBase(m_server->base());
    return command;
}

// The spy exists before start because a command can finish inside start, for example when the date
// is not recognised and no request is sent. That is why the wait happens only if nothing has
// arrived yet.
void TestRateDownloadCommand::runToEnd(RateDownloadCommand& command, const RateDownloadInput& input) {
    QSignalSpy finished(&command, &RateDownloadCommand::finished);
    command.start(input);
    if (finished.isEmpty())
        QVERIFY(finished.wait(20'000));
    QCOMPARE(finished.size(), 1);
    // Exactly one finished signal, and the command no longer running, mark the end of a download.
    QVERIFY(!command.isRunning());
}

QStringList TestRateDownloadCommand::rows(const QString& table) {
    Database& db = m_db->db();
    TableObject t(db, Layout::Currency, table, RegionalSettings::russian(), m_clock);
    t.open();
    QStringList out;
    for (int i = 0; i < t.recordCount(); ++i)
        out << t.row(i).values[0].toDate().toString("dd.MM.yyyy") + " " + t.row(i).values[2].toString() + " " +
                   t.row(i).values[3].toString();
    return out;
}

// The server delays its answer by 600 ms, so the timers at 200 and 400 ms fire during the
// transfer. The command is built directly without setServiceBase, so it must find the server
// through TARVEL_SERVICE.
void TestRateDownloadCommand::downloadsWhileTheWindowsPaint() {
    TestReply slow = TestReply::ok(kResponse);
    slow.delayMs = 600;
    m_server->serve(slow);
    // The program finds the service through the environment.
    qputenv("TARVEL_SERVICE", m_server->base().toUtf8());
    const RegionalSettings ru = RegionalSettings::russian();
    RateDownloadCommand command(CommandServices{m_main.get(), *m_store, m_client, *g_prompts, m_clock, ru},
                                [this] { ++m_refreshes; });

    QStringList during;
    int paints = 0;
    // Counts the wait window's paint events. It returns false so painting goes on as usual.
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    QTimer::singleShot(200, [&] {
        TfrmGet* wait = waitWindow(m_main.get());
        during << QStringLiteral("main enabled=%1").arg(m_main->isEnabled());
        if (!wait)
            return;
        during << wait->text() << QStringLiteral("wait visible=%1").arg(wait->isVisible());
        wait->installEventFilter(&counter);
        wait->update();
        // A close request while the transfer runs is refused.
        m_main->close();
    });
    QTimer::singleShot(400, [&] { during << QStringLiteral("painted=%1").arg(paints > 0); });
    QString processingText;
    // Captures the wait window's text when the first row goes in, which happens while the answer
    // is being processed.
    connect(&m_store->tKurs, &TableObject::rowInserted, this, [&] {
        if (TfrmGet* wait = waitWindow(m_main.get()))
            processingText = wait->text();
    });

    // Two-digit years are read as 20xx: "01.03.01" goes out as date_req1=01.03.2001.
    runToEnd(command, {Series::Dollar, "01.03.01", "03.03.01", -1});

    QCOMPARE(during, (QStringList{"main enabled=0", "Загрузка данных. Подождите, пожалуйста...", "wait visible=1",
                                  "painted=1"}));
    QCOMPARE(processingText, QStringLiteral("Идет обработка полученных данных..."));
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->isEnabled());
    QVERIFY(!waitWindow(m_main.get()));
    QCOMPARE(g_prompts->texts(), QStringList{});
    QCOMPARE(m_refreshes, 1);
    // value(0) returns an empty request when none arrived, so the comparison fails rather than
    // reading past the end.
    QCOMPARE(m_server->requests().value(0).target,
             QByteArray("/scripts/XML_dynamic.asp?date_req1=01.03.2001&date_req2=03.03.2001&VAL_NM_RQ=R01235"));
    // The download adds 01.03.2001 at 28.61 with a third value of 3. The existing 02.03.2001 row
    // keeps 30 and 0.
    QCOMPARE(rows("USD"), (QStringList{"02.03.2001 30 0", "01.03.2001 28.61 3"}));
    QFile temp(m_workDir->filePath("temp.xml"));
    QVERIFY(temp.open(QIODevice::ReadOnly));
    // temp.xml holds the answer followed by a newline.
    QCOMPARE(temp.readAll(), kResponse + "\n");
}

// The answer carries R01510 in place of the code in kResponse. pointAt("DEM") makes the command
// write into the DEM table, while USD keeps only its baseline.
void TestRateDownloadCommand::otherCurrency() {
    m_server->serve(TestReply::ok(QByteArray(kResponse).replace("R01235", "R01510")));
    m_store->tKurs.pointAt("DEM");
    auto command = makeCommand();
    runToEnd(*command, {Series::OtherCurrency, "01.03.01", "03.03.01", 13});
    QCOMPARE(g_prompts->texts(), QStringList{});
    QVERIFY(m_server->requests().value(0).target.endsWith("&VAL_NM_RQ=R01510"));
    // DEM had no rows, so both served days are stored, including 02.03.2001.
    QCOMPARE(rows("DEM"), (QStringList{"02.03.2001 28.62 3", "01.03.2001 28.61 3"}));
    QCOMPARE(rows("USD"), QStringList{"02.03.2001 30 0"});
}

void TestRateDownloadCommand::currencyAcrossAChangeOfItsCode_data() {
    QTest::addColumn<bool>("laterFails");
    QTest::newRow("both answers stored") << false;
    QTest::newRow("a failed second transfer stores nothing") << true;
}

// The handler answers each request according to the code at the end of its target. The range
// 30.06.16 to 01.07.16 goes out as two single-day requests, one per code.
void TestRateDownloadCommand::currencyAcrossAChangeOfItsCode() {
    QFETCH(bool, laterFails);
    // The service knows the Belarusian rouble as R01090B since 01.07.2016: each code answers its own days.
    m_server->setHandler([laterFails](const TestRequest& request) {
        const bool later = request.target.endsWith("R01090B");
        if (later && laterFails) {
            TestReply failed = TestReply::ok("<html>error</html>", "text/html");
            failed.status = 500;
            return failed;
        }
        const QByteArray code = later ? "R01090B" : "R01090";
        const QByteArray record = later ? "<Record Date=\"01.07.2016\" Id=\"R01090B\"><Nominal>1</Nominal>"
                                          "<Value>31,0506</Value></Record>"
                                        : "<Record Date=\"30.06.2016\" Id=\"R01090\"><Nominal>10000</Nominal>"
                                          "<Value>32,1380</Value></Record>";
        return TestReply::ok("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"" + code +
                             "\" DateRange1=\"x\" DateRange2=\"y\" name=\"Foreign Currency Market Dynamic\">" + record +
                             "</ValCurs>");
    });
    m_store->tKurs.pointAt("BYR");
    auto command = makeCommand();
    runToEnd(*command, {Series::OtherCurrency, "30.06.16", "01.07.16", 3});
    QStringList targets;
    for (const TestRequest& r : m_server->requests())
        targets << QString::fromLatin1(r.target);
    QCOMPARE(targets,
             (QStringList{"/scripts/XML_dynamic.asp?date_req1=30.06.2016&date_req2=30.06.2016&VAL_NM_RQ=R01090",
                          "/scripts/XML_dynamic.asp?date_req1=01.07.2016&date_req2=01.07.2016&VAL_NM_RQ=R01090B"}));
    // When the second transfer fails, the message names its status, and the good first answer is
    // not stored either. In that case no temp.xml is written to the fresh working folder.
    if (laterFails) {
        QCOMPARE(g_prompts->texts(),
                 QStringList{"Cоединение с интернет не установлено.\nПричина: сервер ответил 500."});
        QCOMPARE(rows("BYR"), QStringList{});
        QVERIFY(!QFile::exists(m_workDir->filePath("temp.xml")));
    } else {
        QCOMPARE(g_prompts->texts(), QStringList{});
        // The row for 30.06.2016 reads 32.138 for the served 32,1380, even though its nominal is
        // 10000.
        QCOMPARE(rows("BYR"), (QStringList{"01.07.2016 31.0506 3", "30.06.2016 32.138 3"}));
        QCOMPARE(m_refreshes, 1);
    }
}

// Each row gives the series, the start date, how the server or proxy answers, the expected number
// of requests that reach the server, the single expected message, and whether the answer counts as
// processed.
void TestRateDownloadCommand::failures_data() {
    QTest::addColumn<Series>("series");
    QTest::addColumn<QString>("date1");
    QTest::addColumn<QString>("answer"); // how the server or the proxy on the way answers
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("processed"); // temp.xml replaced and the panel refreshed

    const auto failed = [](const char* cause) -> QString {
        return "Cоединение с интернет не установлено.\nПричина: " + QString::fromUtf8(cause) + ".";
    };
    const QString notRates = "Получен ответ, не содержащий данных о курсах валют.\nДанные не загружены.";
    // A blank masked date stops the command before any request is sent.
    QTest::newRow("empty start date") << Series::Dollar << "  .  .  "
                                      << "rates" << 0 << failed("дата не распознана") << false;
    QTest::newRow("no request for MROT") << Series::Mrot << "01.03.01"
                                         << "rates" << 0 << failed("для этого ряда курсы не загружаются") << false;
    QTest::newRow("server error") << Series::Dollar << "01.03.01"
                                  << "500" << 1 << failed("сервер ответил 500") << false;
    QTest::newRow("nobody listens") << Series::Dollar << "01.03.01"
                                    << "refused" << 0 << failed("нет соединения") << false;
    // A page without rates still reaches processing, so temp.xml is replaced and the panel
    // refreshed, but no rows are stored.
    QTest::newRow("protection page") << Series::Dollar << "01.03.01"
                                     << "html" << 1 << notRates << true;
    QTest::newRow("closes in the middle of the body") << Series::Dollar << "01.03.01"
                                                      << "closes" << 1 << failed("ответ сервера оборван") << false;
    QTest::newRow("stalls in the middle of the body") << Series::Dollar << "01.03.01"
                                                      << "stalls" << 1 << failed("сервер не отвечает") << false;
    // Six requests reach the server before the client gives up with the redirect message.
    QTest::newRow("redirects in a loop") << Series::Dollar << "01.03.01"
                                         << "loop" << 6 << failed("слишком много перенаправлений") << false;
    // Data keeps arriving every 50 ms, so only the total limit, set to 1000 ms below, can end the
    // transfer.
    QTest::newRow("drips without end") << Series::Dollar << "01.03.01"
                                       << "drips" << 1 << failed("истекло время ожидания") << false;
    QTest::newRow("100 MB, announced") << Series::Dollar << "01.03.01"
                                       << "100 MB announced" << 1 << failed("ответ слишком велик") << false;
    QTest::newRow("100 MB, not announced") << Series::Dollar << "01.03.01"
                                           << "100 MB" << 1 << failed("ответ слишком велик") << false;
    QTest::newRow("nobody at the HTTP proxy's port") << Series::Dollar << "01.03.01"
                                                     << "no HTTP proxy" << 0 << failed("нет соединения") << false;
    QTest::newRow("nobody at the SOCKS server's port") << Series::Dollar << "01.03.01"
                                                       << "no SOCKS server" << 0 << failed("нет соединения") << false;
    // A refusal at the proxy means no request reaches the server, so the requests column is 0.
    QTest::newRow("HTTP proxy refuses the password")
        << Series::Dollar << "01.03.01"
        << "tinyproxy" << 0 << failed("прокси отказал в доступе (401)") << false;
    QTest::newRow("SOCKS5 server refuses the password")
        << Series::Dollar << "01.03.01"
        << "microsocks" << 0 << failed("прокси отказал в соединении") << false;
}

void TestRateDownloadCommand::failures() {
    QFETCH(Series, series);
    QFETCH(QString, date1);
    QFETCH(QString, answer);
    QFETCH(int, requests);
    QFETCH(QString, message);
    QFETCH(bool, processed);

    // Listening on port 0 gets a free port, and destroying probe on return closes it again, so
    // nothing listens there afterwards.
    const auto closedPort = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort(); // closed again when probe goes
    };
    TestReply reply = TestReply::ok(kResponse);
    if (answer == "500") {
        reply = TestReply::ok("<html>error</html>", "text/html");
        reply.status = 500;
    } else if (answer == "html") {
        reply = TestReply::ok("<html><body>Please wait<br></body></html>", "text/html");
    } else if (answer == "closes") {
        reply.mode = TestReply::Mode::CloseMidBody;
    } else if (answer == "stalls") {
        reply.mode = TestReply::Mode::StallAfterBody;
    } else if (answer == "loop") {
        reply = TestReply::redirect("/scripts/XML_dynamic.asp?again=1");
    } else if (answer == "drips") {
        reply.dripMs = 50; // never silent long enough to count as stalled
        reply.contentLength = false;
    } else if (answer.startsWith("100 MB")) {
        // The body stops before the first record, and 100,000,000 filler bytes follow. The row
        // name decides whether a Content-Length header announces that size. Both cases must end as
        // too large.
        reply.body = kResponse.left(kResponse.indexOf("<Record"));
        reply.filler = 100'000'000;
        reply.contentLength = answer.endsWith("announced");
    }
    m_server->serve(reply);

    // The proxies lead to the server; a refusal on the way leaves the server without a request.
    std::unique_ptr<ProxyDaemon> proxy;
    ConnectionSettings connection;
    if (answer == "no HTTP proxy") {
        connection.proxy = {"127.0.0.1", closedPort(), {}, {}};
    } else if (answer == "no SOCKS server") {
        connection.socks = {SocksVersion::Socks5, "127.0.0.1", closedPort(), SocksAuthentication::None, {}, {}};
    } else if (answer == "tinyproxy") {
        proxy = ProxyDaemon::tinyproxy("bob", "p4ss");
        connection.proxy = {"127.0.0.1", proxy->port(), "bob", "wrong"};
    } else if (answer == "microsocks") {
        proxy = ProxyDaemon::microsocks("alice", "s3cr:t");
        connection.socks = {
            SocksVersion::Socks5, "127.0.0.1", proxy->port(), SocksAuthentication::UserPassword, "alice", "bad"};
    }
    // A proxy daemon that fails to start stops the case with its error text, rather than passing
    // as a refusal.
    if (proxy)
        QVERIFY2(proxy->started(), qPrintable(proxy->error()));
    m_client.setConnectionSettings(connection);
    // A marker temp.xml shows afterwards whether a failure replaced the saved answer. It is
    // replaced only in the rows marked as processed.
    QFile old(m_workDir->filePath("temp.xml"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("last answer\n");
    old.close();

    auto command = makeCommand();
    // This row points the command at a closed port, so the connection is refused.
    if (answer == "refused")
        command->setServiceBase(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    // Shorter limits keep these rows brief: a 700 ms stall limit for "stalls" and a 1000 ms total
    // limit for "drips".
    if (answer == "stalls" || answer == "drips") {
        DownloadRequest limits;
        limits.connectTimeoutMs = 2000;
        limits.stallTimeoutMs = answer == "stalls" ? 700 : 2000;
        limits.totalTimeoutMs = answer == "drips" ? 1000 : limits.totalTimeoutMs;
        command->setRequestTemplate(limits);
    }
    QElapsedTimer timer;
    timer.start();
    runToEnd(*command, {series, date1, "03.03.01", -1});
    const qint64 ms = timer.elapsed();

    QCOMPARE(m_server->requestCount(), requests);
    QCOMPARE(g_prompts->texts(), QStringList{message});
    // The message comes with the wait window gone and the main window still disabled; then it is usable.
    QCOMPARE(g_prompts->states, QStringList{"wait=0 main=disabled"});
    QVERIFY(m_main->isEnabled());
    QVERIFY(!waitWindow(m_main.get()));
    QCOMPARE(rows("USD"), QStringList{"02.03.2001 30 0"});
    QCOMPARE(m_refreshes, processed ? 1 : 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll() == "last answer\n", !processed);
    old.close();
    // Logs each row's duration, to help tune the limits.
    qInfo("%s: %lld ms", QTest::currentDataTag(), ms);

    // And usable: the next download, direct again, goes through.
    m_client.setConnectionSettings({});
    m_server->serve(TestReply::ok(kResponse));
    m_server->clearRequests();
    g_prompts->clear();
    auto again = makeCommand();
    runToEnd(*again, {Series::Dollar, "01.03.01", "03.03.01", -1});
    QCOMPARE(g_prompts->texts(), QStringList{});
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(rows("USD"), (QStringList{"02.03.2001 30 0", "01.03.2001 28.61 3"}));
    QVERIFY(m_main->isEnabled());
}

// A folder named temp.xml blocks the file. XDG_CACHE_HOME is pointed at a temporary cache, and
// cachedTempXmlPath is read before the variable is unset because the path depends on it.
void TestRateDownloadCommand::answerThatCannotBeSaved() {
    // The working folder takes no temp.xml: the copy goes to the user's cache folder and the download goes on.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    m_server->serve(TestReply::ok(kResponse));
    QVERIFY(QDir(m_workDir->path()).mkdir("temp.xml"));
    auto command = makeCommand();
    runToEnd(*command, {Series::Dollar, "01.03.01", "03.03.01", -1});
    const QString cachedCopy = cachedTempXmlPath();
    qunsetenv("XDG_CACHE_HOME");
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(g_prompts->texts(), QStringList{});
    QVERIFY(m_main->isEnabled());
    QCOMPARE(rows("USD"), (QStringList{"02.03.2001 30 0", "01.03.2001 28.61 3"}));
    QFile copy(cachedCopy);
    QVERIFY2(copy.fileName().startsWith(cache.path()), qPrintable(copy.fileName()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), kResponse + "\n");
}

// The server stalls after the body and the stall limit is 30 s, so only the cancel button can end
// the transfer quickly.
void TestRateDownloadCommand::cancelStopsAStalledTransfer() {
    TestReply stalls = TestReply::ok(kResponse);
    stalls.mode = TestReply::Mode::StallAfterBody;
    m_server->serve(stalls);
    QFile old(m_workDir->filePath("temp.xml"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("last answer\n");
    old.close();
    auto command = makeCommand();
    DownloadRequest patient;
    patient.stallTimeoutMs = 30'000;
    command->setRequestTemplate(patient);
    QSignalSpy finished(command.get(), &RateDownloadCommand::finished);
    command->start({Series::Dollar, "01.03.01", "03.03.01", -1});
    // Waiting until the request has arrived, plus 200 ms more, makes sure the cancel comes while
    // the transfer is stalled.
    QTRY_COMPARE(m_server->requestCount(), 1);
    QTest::qWait(200);
    QVERIFY(command->isRunning());
    QVERIFY(!m_main->isEnabled());
    TfrmGet* wait = waitWindow(m_main.get());
    QVERIFY(wait);
    auto* cancel = wait->findChild<QPushButton*>("btnCancel");
    QVERIFY(cancel && cancel->isEnabled());
    QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(finished.wait(5000));
    // Finishing within a second shows that cancel stopped the transfer without waiting for the 30
    // s stall limit.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(g_prompts->texts(), QStringList{});
    QVERIFY(m_main->isEnabled());
    QVERIFY(!waitWindow(m_main.get()));
    // After a cancel there is no message, no new row and no refresh, and the old temp.xml is
    // untouched.
    QCOMPARE(rows("USD"), QStringList{"02.03.2001 30 0"});
    QCOMPARE(m_refreshes, 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("last answer\n"));
}

QTEST_MAIN(TestRateDownloadCommand)
#include "tst_ratedownloadcommand.moc"
