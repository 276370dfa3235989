#include "UpdateAllTask.h"

#include "DownloadTask.h"
#include "KeyRate.h"
#include "LoadDownloadedRates.h"
#include "Plausibility.h"
#include "RateDownload.h"
#include "RateRequest.h"
#include "RateResponse.h"
#include "SeriesCoverage.h"
#include "common/AppError.h"
#include "store/Database.h"
#include "store/IsoDate.h"
#include "store/Series.h"
#include "store/TableObject.h"

#include <QTimer>

#include <algorithm>

namespace {
struct UpdatedSeries {
    QString name;
    QString table;
    Layout layout;
};

// The order of the update and of its summary: the dollar, the euro, the currency list, the key rate.
const QList<UpdatedSeries>& updatedSeries() {
    static const QList<UpdatedSeries> list = [] {
        QList<UpdatedSeries> l;
        for (Series s : {Series::Dollar, Series::Euro}) {
            const SeriesInfo& info = SeriesTable::of(s);
            l.append({QString::fromUtf16(info.entry), QString::fromLatin1(info.table), Layout::Currency});
        }
        const auto others = Catalog::otherCurrencies();
        for (size_t row = 0; row < others.size(); ++row)
            l.append({Catalog::otherCurrencyName(int(row)), QString::fromLatin1(others[row].table), Layout::Currency});
        const SeriesInfo& refin = SeriesTable::of(Series::Refin);
        l.append({QString::fromUtf16(refin.entry), QString::fromLatin1(refin.table), Layout::MrotRefin});
        return l;
    }();
    return list;
}

// The first day a currency has ever had a rate to ask for.
const QDate kFirstRateDay(1992, 7, 1);

void appendRateChanges(TableObject& table, const QList<KeyRate::Day>& changes, int& added) {
    AppendMissingDates(
        table, changes, [](TableObject& t, const KeyRate::Day& day) { t.setFixed4(u"RAZMER", day.rate); }, added);
}

// An engine failure in the store's Russian words, the engine's text after them.
QString storeFailureCause(const AppError& e) {
    const auto* db = dynamic_cast<const DatabaseError*>(&e);
    if (!db || e.text() != db->engineText())
        return e.text(); // said in Russian already
    const QString cause = db->cause();
    return DatabaseError::compose(cause.isEmpty() ? QStringLiteral("ошибка базы данных") : cause, db->engineText());
}
} // namespace

QString SeriesUpdateResult::rangeText() const {
    if (!firstAdded.isValid())
        return QString();
    return RateRequest::dateText(firstAdded) + QStringLiteral(" – ") + RateRequest::dateText(lastAdded);
}

QString SeriesUpdateResult::outcomeText() const {
    switch (outcome) {
    case Outcome::Waiting:
        break;
    case Outcome::Added:
    case Outcome::NothingNew: {
        QString text =
            outcome == Outcome::Added ? QStringLiteral("добавлено %1").arg(added) : QStringLiteral("нет новых данных");
        if (skipped > 0)
            text += QStringLiteral(", пропущено записей с неверными данными: %1").arg(skipped);
        if (outside > 0)
            text += QStringLiteral(", пропущено записей вне запрошенного периода: %1").arg(outside);
        return text;
    }
    case Outcome::Cancelled:
        return QStringLiteral("отменено");
    case Outcome::Failed:
        return cause;
    }
    return QString();
}

UpdateAllTask::UpdateAllTask(Database& db, const HttpClient& client, const Clock& clock,
                             const RegionalSettings& regional, QString serviceBase, DownloadRequest limits,
                             QObject* parent)
    : QObject(parent), m_db(db), m_client(client), m_clock(clock), m_regional(regional),
      m_service(std::move(serviceBase)), m_limits(std::move(limits)) {
    for (const UpdatedSeries& s : updatedSeries()) {
        SeriesUpdateResult r;
        r.name = s.name;
        r.table = s.table;
        m_results.append(r);
    }
}

UpdateAllTask::~UpdateAllTask() {
    // Cancels a running transfer and waits for its thread.
    for (const auto* fetch : {m_current.get(), m_next.get()}) {
        if (fetch)
            delete fetch->task;
    }
}

int UpdateAllTask::seriesCount() {
    return int(updatedSeries().size());
}

bool UpdateAllTask::succeeded() const {
    for (const SeriesUpdateResult& r : m_results) {
        if (!r.succeeded())
            return false;
    }
    return true;
}

void UpdateAllTask::start() {
    if (m_running || m_finished)
        return;
    m_running = true;
    m_index = -1;
    nextSeries();
}

void UpdateAllTask::cancel() {
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    // The running series' transfer finishes as Cancelled, and the run ends there.
    for (const auto* fetch : {m_current.get(), m_next.get()}) {
        if (fetch && fetch->task)
            fetch->task->cancel();
    }
}

void UpdateAllTask::nextSeries() {
    ++m_index;
    if (m_cancelled || m_index >= m_results.size()) {
        finish();
        return;
    }
    if (m_next && m_next->index == m_index)
        m_current = std::move(m_next);
    else
        m_current = plan(m_index);
    SeriesUpdateResult& result = m_results[m_index];
    result.from = m_current->from;
    result.to = m_current->to;
    emit seriesStarted(m_index, int(m_results.size()), result.name);
    if (m_current->done)
        process(); // else when its last transfer ends
}

std::unique_ptr<UpdateAllTask::Fetch> UpdateAllTask::plan(int index) {
    auto fetch = std::make_unique<Fetch>();
    fetch->index = index;
    const UpdatedSeries& series = updatedSeries()[index];
    try {
        // Only the newest record: the whole table is read once, by the store, and only when there is something
        // to store.
        TableObject table(m_db, series.layout, series.table, m_regional, m_clock);
        const std::optional<TableRow> newest = table.newestRecord();
        const QDate newestDay = newest ? newest->date() : QDate();
        const QDate today = m_clock.today();
        if (series.layout == Layout::Currency) {
            fetch->from = newestDay.isValid() ? newestDay.addDays(1) : kFirstRateDay;
            fetch->to = today.addDays(1);
            // A withdrawn currency is not asked: the service has nothing of it, and what it had is no news.
            if (const QDate last = Catalog::lastQuotedDay(series.table); last.isValid())
                fetch->to = last < today ? QDate() : std::min(fetch->to, last);
            for (const RateRequest::CodeSpan& span : RateRequest::codeSpans(series.table, fetch->from, fetch->to)) {
                DownloadRequest r = m_limits;
                r.url = RateRequest::url(m_service, span.from, span.to, span.code);
                fetch->steps.append(r);
            }
        } else {
            fetch->from = KeyRate::firstDayToAsk(newestDay);
            fetch->to = today;
            if (newest) {
                const QVariant rate = newest->values[size_t(table.columnIndex(u"RAZMER"))];
                if (rate.isValid())
                    fetch->inForce = Fixed4::fromDouble(rate.toDouble()); // as the table object reads it
            }
            if (fetch->from <= fetch->to)
                fetch->steps.append(KeyRate::request(m_limits, m_service, fetch->from, fetch->to));
        }
        if (fetch->from > fetch->to)
            fetch->from = fetch->to = QDate();
    } catch (const AppError& e) {
        fetch->steps.clear();
        fetch->from = fetch->to = QDate(); // nothing was asked
        fetch->ended = SeriesUpdateResult::Outcome::Failed;
        fetch->cause = storeFailureCause(e);
    }
    if (fetch->steps.isEmpty())
        fetch->done = true;
    else
        startStep(*fetch);
    return fetch;
}

void UpdateAllTask::startStep(Fetch& fetch) {
    fetch.task = new DownloadTask(m_client, fetch.steps.at(fetch.answers.size()), this);
    Fetch* f = &fetch;
    connect(fetch.task, &DownloadTask::finished, this, [this, f] { onStepFinished(f); });
    fetch.task->start();
}

void UpdateAllTask::onStepFinished(Fetch* fetch) {
    const DownloadResult transfer = fetch->task->result();
    fetch->task->deleteLater(); // it is emitting this signal
    fetch->task = nullptr;
    if (m_cancelled || transfer.status == DownloadResult::Status::Cancelled) {
        fetch->ended = SeriesUpdateResult::Outcome::Cancelled;
    } else if (!transfer.ok()) {
        fetch->ended = SeriesUpdateResult::Outcome::Failed;
        fetch->cause = transferFailureCause(transfer);
    } else {
        fetch->answers.append(transfer.data);
        if (fetch->answers.size() < fetch->steps.size()) {
            startStep(*fetch);
            return;
        }
    }
    fetch->done = true;
    if (fetch == m_current.get())
        process();
}

void UpdateAllTask::process() {
    // The next series' transfers run on the worker thread while this one is stored here.
    if (!m_cancelled && !m_next && m_index + 1 < m_results.size())
        m_next = plan(m_index + 1);
    if (m_current->ended)
        endSeries(*m_current->ended, m_current->cause);
    else if (m_current->steps.isEmpty())
        endSeries(SeriesUpdateResult::Outcome::NothingNew);
    else
        store();
}

void UpdateAllTask::store() {
    const UpdatedSeries& series = updatedSeries()[m_index];
    SeriesUpdateResult& result = m_results[m_index];
    int added = 0;
    const AskedDays asked{result.from, result.to};
    try {
        // The table is read whole only when the answer brings something: a series current but for a weekend
        // asks a day with no rate.
        TableObject table(m_db, series.layout, series.table, m_regional, m_clock);
        if (series.layout == Layout::Currency) {
            QList<DownloadedRate> rates;
            for (const QByteArray& answer : std::as_const(m_current->answers)) {
                const RateResponse response = parseRateResponse(answer);
                if (!response.isRateData) {
                    endSeries(SeriesUpdateResult::Outcome::Failed, noRatesCause());
                    return;
                }
                rates.append(WithinAskedDays(response.records, asked, result.outside));
                result.skipped += response.skipped;
            }
            if (!rates.isEmpty()) {
                table.open();
                if (const auto refusal = Plausibility::checkCurrencyRates(table, rates)) {
                    endSeries(SeriesUpdateResult::Outcome::Failed, *refusal);
                    return;
                }
                Database::Transaction transaction(m_db);
                appendMissingRates(table, rates, added);
                transaction.commit();
            }
        } else {
            const KeyRate::Answer answer = KeyRate::parse(m_current->answers.value(0));
            if (!answer.readable) {
                endSeries(SeriesUpdateResult::Outcome::Failed, answer.problem);
                return;
            }
            const QList<KeyRate::Day> days = WithinAskedDays(answer.days, asked, result.outside);
            if (const auto refusal = Plausibility::checkKeyRates(days)) {
                endSeries(SeriesUpdateResult::Outcome::Failed, *refusal);
                return;
            }
            const QList<KeyRate::Day> changes = KeyRate::changePoints(days, m_current->inForce, result.from);
            if (!changes.isEmpty()) {
                table.open();
                Database::Transaction transaction(m_db);
                appendRateChanges(table, changes, added);
                transaction.commit();
            }
        }
        if (added > 0)
            addedRange(series.table, result);
        recordCoveredThrough(m_db, series.table, m_current->to, m_clock.today());
    } catch (const AppError& e) {
        // The transaction is undone: the series stays as it was.
        endSeries(SeriesUpdateResult::Outcome::Failed, storeFailureCause(e));
        return;
    }
    result.added = added;
    endSeries(added > 0 ? SeriesUpdateResult::Outcome::Added : SeriesUpdateResult::Outcome::NothingNew);
}

void UpdateAllTask::addedRange(const QString& table, SeriesUpdateResult& result) {
    // Every day asked lies after the series' newest record: what lies there now was added.
    Statement range(m_db,
                    QStringLiteral("SELECT min(CURDATE), max(CURDATE) FROM \"%1\" WHERE CURDATE >= ?").arg(table));
    range.bindText(1, isoDateText(result.from));
    if (range.step()) {
        result.firstAdded = QDate::fromString(range.columnText(0), Qt::ISODate);
        result.lastAdded = QDate::fromString(range.columnText(1), Qt::ISODate);
    }
}

void UpdateAllTask::endSeries(SeriesUpdateResult::Outcome outcome, const QString& cause) {
    SeriesUpdateResult& result = m_results[m_index];
    result.outcome = outcome;
    result.cause = cause;
    if (!result.stored()) {
        result.added = result.skipped = result.outside = 0; // nothing of the series was stored
        result.firstAdded = result.lastAdded = QDate();
    }
    emit seriesFinished(m_index);
    // The next series starts from the event loop, so that a cancel clicked meanwhile is seen first.
    QTimer::singleShot(0, this, &UpdateAllTask::nextSeries);
}

void UpdateAllTask::abandon(Fetch& fetch) {
    // Cancelled, it ends within the transfer's next progress call; nobody waits for it.
    if (!fetch.task)
        return;
    fetch.task->cancel();
    disconnect(fetch.task, &DownloadTask::finished, this, nullptr);
    connect(fetch.task, &DownloadTask::finished, fetch.task, &QObject::deleteLater);
    fetch.task = nullptr;
}

void UpdateAllTask::finish() {
    if (m_next)
        abandon(*m_next);
    m_next.reset();
    // The series a cancel kept from starting are in the summary too.
    for (int i = 0; i < m_results.size(); ++i) {
        if (m_results[i].outcome == SeriesUpdateResult::Outcome::Waiting) {
            m_results[i].outcome = SeriesUpdateResult::Outcome::Cancelled;
            emit seriesFinished(i);
        }
    }
    m_running = false;
    m_finished = true;
    emit finished();
}
