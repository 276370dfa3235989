// The update of every series (the 66 currencies and the key rate) into an empty store, from a local server that
// imitates both services with ten years of daily data for each currency the bank still quotes (55 of them, about
// 144,000 records; the withdrawn ones are not asked), and again when everything is current. Beside it, the same
// transfers alone (the requests the update made, fetched by the same client with the answers dropped) and the
// processing rate of a single download's answer of 10,000 records: the update should be bound by the server, its
// processing adding under half of the transfer time. Measured twice: against the loopback server that answers at once
// (the update is then bound by the disk), and against one that answers at an assumed pace of the bank's server
// (bench/README.md). Usage: bench_update [runs]
#include "BenchSupport.h"
#include "FakeRateService.h"
#include "GeneratedExports.h"
#include "common/Clock.h"
#include "common/Prompts.h"
#include "common/RegionalSettings.h"
#include "net/HttpClient.h"
#include "net/KeyRate.h"
#include "net/LoadDownloadedRates.h"
#include "net/RateRequest.h"
#include "net/UpdateAllTask.h"
#include "store/Database.h"
#include "store/IndicatorStore.h"
#include "store/TableCatalog.h"
#include "store/TableObject.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {
constexpr int kAnswerRecords = 10000;
const QDate kToday(2026, 12, 11);
// The assumed pace of the bank's server, chosen before any measure (bench/README.md says why): from a request to
// the first byte of its answer, and the rate of the body after it. Both on the fast side of the real server.
constexpr int kLatencyMs = 100;
constexpr qint64 kBytesPerSecond = 2'000'000;

class QuietPrompts : public Prompts {
public:
    void message(const QString& text) override { messages << text; }
    void information(const QString& text) override { messages << text; }
    bool question(const QString&) override { return false; }
    bool confirm(const QString&) override { return false; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QStringList messages;
};

void check(bool ok, const QString& what) {
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

QString freshCopy(const QString& pristine, const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    check(QFile::copy(pristine, path), QStringLiteral("cannot copy ") + pristine);
    return path;
}

// The currencies the update asks: all but those withdrawn before the day.
QStringList currencyTables() {
    QStringList tables;
    for (const CurrencyTable& c : Catalog::currencies()) {
        const QDate last = Catalog::lastQuotedDay(c.table);
        if (!last.isValid() || last >= kToday)
            tables << c.table;
    }
    return tables;
}

// Ten years of working days for every code the update will ask, each series its own level; the key rate daily,
// changing every hundred days.
int fillService(FakeRateService& service) {
    const QDate from = kToday.addYears(-10);
    const QDate to = kToday.addDays(1);
    int records = 0;
    qint64 level = 100'000;
    for (const QString& table : currencyTables()) {
        for (const RateRequest::CodeSpan& span : RateRequest::codeSpans(table, from, to)) {
            service.fillWorkingDays(span.code, span.from, span.to, 1, level);
            for (QDate d = span.from; d <= span.to; d = d.addDays(1))
                records += d.dayOfWeek() <= 5;
        }
        level += 50'000;
    }
    for (QDate d = from; d <= kToday; d = d.addDays(1)) {
        const int step = int(from.daysTo(d) / 100);
        service.addKeyRate(d, QByteArray::number(7 + step % 10) + ".50");
    }
    return records;
}

struct UpdateRun {
    double ms = 0;
    int added = 0;
    bool succeeded = false;
};

UpdateRun updateOnce(const QString& dbPath, const HttpClient& client, const QString& base) {
    Database db;
    db.open(dbPath);
    Clock clock;
    clock.setToday(kToday);
    UpdateAllTask task(db, client, clock, RegionalSettings::russian(), base);
    UpdateRun run;
    run.ms = Bench::timeMs([&] {
        QEventLoop loop;
        QObject::connect(&task, &UpdateAllTask::finished, &loop, &QEventLoop::quit);
        task.start();
        if (!task.isFinished())
            loop.exec();
    });
    for (const SeriesUpdateResult& r : task.results())
        run.added += r.added;
    run.succeeded = task.succeeded();
    return run;
}

// The requests the update made of `service`, as the client sends them to `base`.
QList<DownloadRequest> requestsOf(const FakeRateService& service, const QString& base) {
    QList<DownloadRequest> out;
    const auto day = [](const QString& text, const char* format) {
        return QDate::fromString(text, QLatin1String(format));
    };
    for (const QString& line : service.requested()) {
        const QString code = line.section(QLatin1Char(' '), 0, 0);
        const QString range = line.section(QLatin1Char(' '), 1);
        if (code == QLatin1String("KeyRate")) {
            out << KeyRate::request({}, base, day(range.left(10), "yyyy-MM-dd"), day(range.mid(11), "yyyy-MM-dd"));
        } else {
            DownloadRequest r;
            r.url = RateRequest::url(base, day(range.left(10), "dd.MM.yyyy"), day(range.mid(11), "dd.MM.yyyy"), code);
            out << r;
        }
    }
    return out;
}

double transfersOnce(const HttpClient& client, const QList<DownloadRequest>& requests) {
    return Bench::timeMs([&] {
        for (const DownloadRequest& r : requests)
            check(client.get(r).ok(), QStringLiteral("transfer failed: ") + r.url);
    });
}

double processOnce(const QString& dbPath, const QString& file) {
    Database db;
    db.open(dbPath);
    Clock clock;
    IndicatorStore store(db, RegionalSettings::russian(), clock);
    store.tKurs.pointAt(QStringLiteral("USD"));
    store.makeActive(store.tKurs);
    QuietPrompts prompts;
    LoadedRates loaded;
    const double elapsed = Bench::timeMs([&] { loaded = LoadDownloadedRates(store.tKurs, prompts, file); });
    check(loaded.rateData && loaded.added == kAnswerRecords, QStringLiteral("unexpected processing"));
    return elapsed;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = Bench::runCount(argc, argv);
    try {
        QTemporaryDir dir;
        check(dir.isValid(), QStringLiteral("no temporary folder"));
        const auto path = [&dir](const QString& name) { return dir.filePath(name); };
        const QString pristine = path(QStringLiteral("empty.db"));
        Bench::runProgram(Bench::programBinDir() + QStringLiteral("/tarvel-cli"),
                          {QStringLiteral("init-db"), pristine});
        const QString answerFile = path(QStringLiteral("temp.xml"));
        {
            QFile f(answerFile);
            const QByteArray answer = rateServiceResponse(kAnswerRecords);
            check(f.open(QIODevice::WriteOnly) && f.write(answer) == answer.size(), QStringLiteral("cannot write"));
        }

        FakeRateService service;
        const int records = fillService(service);
        FakeRateService paced;
        fillService(paced);
        paced.setPace(kLatencyMs, kBytesPerSecond);
        HttpClient client;
        client.setConnectionSettings({});

        // A first run gives the requests the transfers alone repeat.
        const QString db = freshCopy(pristine, path(QStringLiteral("update.db")));
        const UpdateRun first = updateOnce(db, client, service.base());
        check(first.succeeded, QStringLiteral("the update failed"));
        const QList<DownloadRequest> requests = requestsOf(service, service.base());
        const QList<DownloadRequest> pacedRequests = requestsOf(service, paced.base());
        const int expectAdded = first.added;
        check(expectAdded >= records, QStringLiteral("the update added %1 of %2").arg(expectAdded).arg(records));

        qint64 bytes = 0;
        for (const DownloadRequest& r : requests)
            bytes += client.get(r).data.size();
        std::printf("note\tthe %d answers: %lld bytes\n", int(requests.size()), static_cast<long long>(bytes));

        std::vector<double> update, again, transfers, process, pacedUpdate, pacedTransfers;
        for (int r = 0; r < runs; ++r) {
            freshCopy(pristine, db);
            const UpdateRun run = updateOnce(db, client, service.base());
            check(run.succeeded && run.added == expectAdded, QStringLiteral("the update added other records"));
            update.push_back(run.ms);
            const UpdateRun current = updateOnce(db, client, service.base());
            check(current.succeeded && current.added == 0, QStringLiteral("the second update added records"));
            again.push_back(current.ms);
            transfers.push_back(transfersOnce(client, requests));
            process.push_back(processOnce(freshCopy(pristine, path(QStringLiteral("single.db"))), answerFile));
            freshCopy(pristine, db);
            const UpdateRun slow = updateOnce(db, client, paced.base());
            check(slow.succeeded && slow.added == expectAdded, QStringLiteral("the paced update added other records"));
            pacedUpdate.push_back(slow.ms);
            pacedTransfers.push_back(transfersOnce(client, pacedRequests));
        }

        const double whole = Bench::median(update);
        const double wire = Bench::median(transfers);
        Bench::row(QStringLiteral("Update of all %1 series, %2 records, empty store, instant loopback server")
                       .arg(UpdateAllTask::seriesCount())
                       .arg(expectAdded),
                   Bench::ms(whole), Bench::ms(wire) + QStringLiteral(" (%1 transfers alone)").arg(requests.size()),
                   Bench::ratio(whole, wire), QStringLiteral("<= 1.5x transfers"), whole <= 1.5 * wire);
        const double slowWhole = Bench::median(pacedUpdate);
        const double slowWire = Bench::median(pacedTransfers);
        Bench::row(QStringLiteral("The same, server paced %1 ms + %2 MB/s per answer")
                       .arg(kLatencyMs)
                       .arg(double(kBytesPerSecond) / 1e6),
                   Bench::ms(slowWhole),
                   Bench::ms(slowWire) + QStringLiteral(" (%1 transfers alone)").arg(pacedRequests.size()),
                   Bench::ratio(slowWhole, slowWire), QStringLiteral("<= 1.5x transfers"), slowWhole <= 1.5 * slowWire);
        const double perTenThousand = (whole - wire) * kAnswerRecords / expectAdded;
        Bench::infoRow(QStringLiteral("(its processing per 10,000 records)"), Bench::ms(perTenThousand),
                       Bench::ms(Bench::median(process)) + QStringLiteral(" (single download's answer)"));
        Bench::infoRow(QStringLiteral("Update again, every series current"), Bench::ms(Bench::median(again)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_update: %s\n", e.what());
        return 1;
    }
    return 0;
}
