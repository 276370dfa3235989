#include "ui/commands/RateDownloadCommand.h"

#include "common/AppError.h"
#include "common/Clock.h"
#include "common/Prompts.h"
#include "net/DownloadTask.h"
#include "net/RateDownload.h"
#include "net/RateRequest.h"
#include "store/IndicatorStore.h"
#include "ui/commands/BusyWindow.h"
#include "ui/commands/TfrmGet.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace {
// Holds the messages of the processing phase until the wait window is gone.
class DeferredPrompts : public Prompts {
public:
    explicit DeferredPrompts(Prompts& inner) : m_inner(inner) {}
    void message(const QString& text) override { m_messages.append(text); }
    void information(const QString& text) override { m_inner.information(text); }
    bool question(const QString& text) override { return m_inner.question(text); }
    bool confirm(const QString& text) override { return m_inner.confirm(text); }
    QString openFile(const QString& filter, const QString& directory) override {
        return m_inner.openFile(filter, directory);
    }
    QString saveFile(const QString& filter, const QString& fileName) override {
        return m_inner.saveFile(filter, fileName);
    }
    void replay() {
        for (const QString& text : std::as_const(m_messages))
            m_inner.message(text);
        m_messages.clear();
    }

private:
    Prompts& m_inner;
    QStringList m_messages;
};

} // namespace

RateDownloadCommand::RateDownloadCommand(const CommandServices& services, std::function<void()> refreshPanel)
    : m_mainWindow(services.owner), m_store(services.store), m_prompts(services.prompts), m_clock(services.clock),
      m_regional(services.regional), m_client(services.http), m_refreshPanel(std::move(refreshPanel)) {}

RateDownloadCommand::~RateDownloadCommand() {
    m_task.reset(); // cancels a running transfer and waits for its thread
}

void RateDownloadCommand::start(const RateDownloadInput& input) {
    if (m_running)
        return;
    m_running = true;
    m_cancelled = false;
    m_busy = std::make_unique<BusyWindow>(m_mainWindow);
    m_wait = std::make_unique<TfrmGet>(m_mainWindow);
    QObject::connect(m_wait.get(), &TfrmGet::cancelRequested, this, &RateDownloadCommand::cancel);
    m_wait->showWaiting();

    // Request phase: every failure ends in the one connection message, its cause on the second line.
    const auto code =
        input.series ? RateRequest::codeForSeries(*input.series, input.otherCurrencyRow) : std::optional<QString>();
    RateRequest::Assembled assembled = RateRequest::assemble(m_template, code, m_serviceBase, input.date1, input.date2,
                                                             m_regional, m_clock.today().year());
    if (assembled.ok() && m_store.active().layout() != Layout::Currency)
        assembled.problem = RateRequest::Problem::NoCurrency;
    if (!assembled.ok()) {
        m_wait->close();
        m_prompts.message(connectionFailedMessage(RateRequest::problemCause(assembled.problem)));
        end();
        return;
    }
    m_requests = assembled.requests;
    m_asked = AskedDays{assembled.from, assembled.to};
    m_answers.clear();
    startTransfer();
}

void RateDownloadCommand::startTransfer() {
    m_task = std::make_unique<DownloadTask>(m_client, m_requests.at(m_answers.size()));
    QObject::connect(m_task.get(), &DownloadTask::finished, this, &RateDownloadCommand::onTransferFinished,
                     Qt::QueuedConnection);
    m_task->start();
}

void RateDownloadCommand::cancel() {
    if (!m_running)
        return;
    m_cancelled = true;
    if (m_task)
        m_task->cancel();
}

void RateDownloadCommand::onTransferFinished() {
    const DownloadResult response = m_task->result();
    m_task.reset();
    if (m_cancelled || response.status == DownloadResult::Status::Cancelled) {
        m_wait->close();
        end();
        return;
    }
    if (!response.ok()) {
        m_wait->close();
        m_prompts.message(connectionFailedMessage(transferFailureCause(response)));
        end();
        return;
    }
    // Nothing is stored before every answer is in: a failed second transfer leaves the series as it was.
    m_answers.append(response.data);
    if (m_answers.size() < m_requests.size()) {
        startTransfer();
        return;
    }
    process(m_answers);
    end();
}

void RateDownloadCommand::process(const QList<QByteArray>& answers) {
    // On this thread: the table objects and the grid live here.
    if (m_mainWindow)
        m_mainWindow->repaint();
    m_wait->showProcessing();
    DeferredPrompts deferred(m_prompts);
    QString failure;
    try {
        processRateResponses(answers, m_store.active(), deferred, tempXmlPath(), m_asked);
    } catch (const AppError& e) {
        failure = e.text(); // what was stored before it stays, and the panel shows it
    }
    m_wait->close();
    try {
        if (m_refreshPanel)
            m_refreshPanel();
    } catch (const AppError& e) {
        if (failure.isEmpty())
            failure = e.text();
    }
    deferred.replay();
    if (!failure.isEmpty())
        m_prompts.message(failure);
}

void RateDownloadCommand::end() {
    m_wait.reset();
    m_busy.reset();
    m_running = false;
    emit finished();
}
