#pragma once

#include "HttpClient.h"
#include "common/Clock.h"
#include "common/RegionalSettings.h"
#include "store/Fixed4.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Database;
class DownloadTask;

// What the update did to one series, as its summary shows it.
struct SeriesUpdateResult {
    enum class Outcome { Waiting, Added, NothingNew, Cancelled, Failed };
    QString name; // as the currency list and the navigation tree name it
    QString table;
    QDate from; // the days asked for; invalid when the series was already current
    QDate to;
    QDate firstAdded; // the dates of the records added; invalid when none was
    QDate lastAdded;
    int added = 0;
    int skipped = 0; // records of the answer that did not read whole and were left out
    int outside = 0; // records dated outside the days asked, left out
    Outcome outcome = Outcome::Waiting;
    QString cause; // the failure's
    bool stored() const { return outcome == Outcome::Added || outcome == Outcome::NothingNew; }
    // Stored, and nothing of the answer left out.
    bool succeeded() const { return stored() && skipped == 0 && outside == 0; }
    // The first and last date added, «01.12.2026 – 12.12.2026»; empty when nothing was added.
    QString rangeText() const;
    // «добавлено 12», «нет новых данных», «отменено», or the failure's cause.
    QString outcomeText() const;
};

// The update of every currency and of the key rate: for each series in turn, the days after its newest record
// are asked of the service (the currencies up to tomorrow, whose rate the bank sets today, or up to the last day
// the bank quoted a withdrawn one; the key rate up to today) and only the missing ones are stored, each series in
// one transaction. The transfers run on a worker
// thread, one at a time; the answers are stored on the task's own thread, which owns the database. While a series
// is stored the next one's transfers already run (its range depends on its own table alone). Cancel stops the
// transfers at once, keeps the finished series and stores nothing of the running one.
class UpdateAllTask : public QObject {
    Q_OBJECT
public:
    // `serviceBase` is the scheme and host of both services; `limits` the time limits of each transfer.
    UpdateAllTask(Database& db, const HttpClient& client, const Clock& clock, const RegionalSettings& regional,
                  QString serviceBase, DownloadRequest limits = {}, QObject* parent = nullptr);
    ~UpdateAllTask() override;

    static int seriesCount();
    void start();
    void cancel(); // from the task's thread
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }
    bool cancelled() const { return m_cancelled; }
    const QList<SeriesUpdateResult>& results() const { return m_results; }
    // Every series updated or already current.
    bool succeeded() const;

signals:
    void seriesStarted(int index, int count, const QString& name);
    void seriesFinished(int index);
    void finished();

private:
    // The transfers of one series: its range, its requests and their answers, or why it ended before storing.
    struct Fetch {
        int index = -1;
        QDate from; // as the summary shows them
        QDate to;
        std::optional<Fixed4> inForce; // the key rate's newest stored
        QList<DownloadRequest> steps;
        QList<QByteArray> answers;
        DownloadTask* task = nullptr; // the running step
        bool done = false;
        std::optional<SeriesUpdateResult::Outcome> ended; // before storing: failed or cancelled
        QString cause;
    };

    void nextSeries();
    std::unique_ptr<Fetch> plan(int index);
    void startStep(Fetch& fetch);
    void onStepFinished(Fetch* fetch);
    void process();
    void store();
    void addedRange(const QString& table, SeriesUpdateResult& result);
    void endSeries(SeriesUpdateResult::Outcome outcome, const QString& cause = QString());
    void finish();
    void abandon(Fetch& fetch);

    Database& m_db;
    const HttpClient& m_client;
    Clock m_clock;
    RegionalSettings m_regional;
    QString m_service;
    DownloadRequest m_limits;
    QList<SeriesUpdateResult> m_results;
    int m_index = -1;
    std::unique_ptr<Fetch> m_current; // of the series m_index
    std::unique_ptr<Fetch> m_next;    // of the one after it, begun while the current one is stored
    bool m_running = false;
    bool m_finished = false;
    bool m_cancelled = false;
};
