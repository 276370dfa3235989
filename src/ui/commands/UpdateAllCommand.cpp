#include "ui/commands/UpdateAllCommand.h"

#include "common/Clock.h"
#include "common/Prompts.h"
#include "net/RateRequest.h"
#include "net/UpdateAllTask.h"
#include "store/IndicatorStore.h"
#include "ui/commands/BusyWindow.h"
#include "ui/commands/TfrmUpdate.h"

// The update writes through table objects of its own: of the store it takes only the database.
UpdateAllCommand::UpdateAllCommand(const CommandServices& services)
    : m_mainWindow(services.owner), m_db(services.store.database()), m_prompts(services.prompts),
      m_clock(services.clock), m_regional(services.regional), m_client(services.http) {}

UpdateAllCommand::~UpdateAllCommand() = default;

QString UpdateAllCommand::summaryTitle() {
    return QStringLiteral("Итоги обновления");
}

QStringList UpdateAllCommand::summaryHeader() {
    return {QStringLiteral("Ряд"), QStringLiteral("Период"), QStringLiteral("Добавлено записей"),
            QStringLiteral("Итог")};
}

void UpdateAllCommand::start() {
    if (m_running)
        return;
    const auto base = RateRequest::serviceBase(m_serviceBase);
    if (!base) {
        m_prompts.message(QStringLiteral("Неверный адрес службы: нужен адрес http или https."));
        emit finished();
        return;
    }
    m_running = true;
    m_busy = std::make_unique<BusyWindow>(m_mainWindow);
    m_progress = std::make_unique<TfrmUpdate>(m_mainWindow);
    m_task = std::make_unique<UpdateAllTask>(m_db, m_client, m_clock, m_regional, *base, m_template);
    connect(m_progress.get(), &TfrmUpdate::cancelRequested, this, &UpdateAllCommand::cancel);
    connect(m_task.get(), &UpdateAllTask::seriesStarted, m_progress.get(), &TfrmUpdate::showSeries);
    connect(m_task.get(), &UpdateAllTask::seriesFinished, m_progress.get(),
            [this](int index) { m_progress->showFinished(index + 1, UpdateAllTask::seriesCount()); });
    connect(m_task.get(), &UpdateAllTask::finished, this, &UpdateAllCommand::onFinished, Qt::QueuedConnection);
    m_progress->showCentred();
    m_task->start();
}

void UpdateAllCommand::cancel() {
    if (m_task)
        m_task->cancel();
}

void UpdateAllCommand::onFinished() {
    m_progress.reset();
    m_busy.reset();
    m_running = false;
    QList<QStringList> rows;
    for (const SeriesUpdateResult& r : m_task->results())
        rows.append({r.name, r.rangeText(), QString::number(r.added), r.outcomeText()});
    // The series are stored; the window follows before the summary is read.
    emit finished();
    m_prompts.table(summaryTitle(), summaryHeader(), rows);
}
