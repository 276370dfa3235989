#pragma once

#include "common/RegionalSettings.h"
#include "net/HttpClient.h"
#include "ui/commands/CommandServices.h"

#include <QObject>
#include <QString>

#include <memory>

class BusyWindow;
class Clock;
class Database;
class Prompts;
class QWidget;
class TfrmUpdate;
class UpdateAllTask;

// The window side of «Обновить все курсы и ставку…»: the progress window over the disabled main window while
// the update runs on its task, «Отмена», then the summary table. start() returns at once; finished() comes on
// every path, the main window usable again.
class UpdateAllCommand : public QObject {
    Q_OBJECT
public:
    explicit UpdateAllCommand(const CommandServices& services);
    ~UpdateAllCommand() override;

    static QString summaryTitle();
    static QStringList summaryHeader();

    // The services' scheme and host; by default from TARVEL_SERVICE or the central bank's own.
    void setServiceBase(const QString& base) { m_serviceBase = base; }
    void setRequestTemplate(const DownloadRequest& request) { m_template = request; }

    void start();
    void cancel();
    bool isRunning() const { return m_running; }
    // The run's task, for its results; none before start().
    const UpdateAllTask* task() const { return m_task.get(); }

signals:
    void finished();

private:
    void onFinished();

    QWidget* m_mainWindow;
    Database& m_db;
    Prompts& m_prompts;
    const Clock& m_clock;
    RegionalSettings m_regional;
    HttpClient& m_client;
    QString m_serviceBase;
    DownloadRequest m_template;
    bool m_running = false;
    std::unique_ptr<BusyWindow> m_busy;
    std::unique_ptr<TfrmUpdate> m_progress;
    std::unique_ptr<UpdateAllTask> m_task;
};
