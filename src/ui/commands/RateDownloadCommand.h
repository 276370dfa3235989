#pragma once

#include "common/RegionalSettings.h"
#include "net/DownloadedRecords.h"
#include "net/HttpClient.h"
#include "store/Series.h"
#include "ui/commands/CommandServices.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class BusyWindow;
class Clock;
class DownloadTask;
class TfrmGet;
class IndicatorStore;
class Prompts;
class QWidget;

// What the download reads of the main window when btnGet is pressed.
struct RateDownloadInput {
    std::optional<Series> series; // the series shown; nothing when no tree entry is selected
    QString date1;                // Date1, "С даты"
    QString date2;                // Date2, "По дату"
    int otherCurrencyRow = -1;    // ValCombo's item index
};

// The window side of the download (btnGetClick): the wait window over the disabled main window, the transfer as
// a DownloadTask on its worker thread while the windows keep painting and «Отмена» stays live, then the
// processing of the answer into the ActiveTable on the user-interface thread. start() returns at once;
// finished() comes on every path, the main window usable again.
class RateDownloadCommand : public QObject {
    Q_OBJECT
public:
    RateDownloadCommand(const CommandServices& services, std::function<void()> refreshPanel);
    ~RateDownloadCommand() override;

    // The service's scheme and host; by default from TARVEL_SERVICE or the central bank's own.
    void setServiceBase(const QString& base) { m_serviceBase = base; }
    // The limits and size of the transfer; tests shorten them.
    void setRequestTemplate(const DownloadRequest& request) { m_template = request; }

    void start(const RateDownloadInput& input);
    // Stops the transfer: nothing is stored, temp.xml stays as it was, no message.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished();

private:
    void startTransfer();
    void onTransferFinished();
    void process(const QList<QByteArray>& answers);
    void end();

    QWidget* m_mainWindow;
    IndicatorStore& m_store;
    Prompts& m_prompts;
    const Clock& m_clock;
    RegionalSettings m_regional;
    HttpClient& m_client;
    std::function<void()> m_refreshPanel;
    QString m_serviceBase;
    DownloadRequest m_template;
    bool m_running = false;
    bool m_cancelled = false; // also between two transfers of one download
    std::unique_ptr<TfrmGet> m_wait;
    QList<DownloadRequest> m_requests; // of the running download, one per code of the currency in the range
    AskedDays m_asked;
    QList<QByteArray> m_answers;
    std::unique_ptr<DownloadTask> m_task;
    std::unique_ptr<BusyWindow> m_busy;
};
