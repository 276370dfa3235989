#pragma once

#include "ui/commands/RateDownloadCommand.h"
#include "ui/commands/UpdateAllCommand.h"

#include <QObject>

#include <functional>
#include <memory>

class IndicatorStore;

// The main window's two commands that fetch from the central bank, one at a time: the download into the series
// on screen («Получить данные») and the update of everything («Обновить все курсы и ставку…»). The window's
// views keep still while one runs and follow once at its end.
class InternetCommands : public QObject {
    Q_OBJECT
public:
    // The bundle goes on to each command this one starts.
    InternetCommands(const CommandServices& services, int& quietDepth, std::function<void()> refreshViews);
    ~InternetCommands() override;

    bool isRunning() const;
    void download(const RateDownloadInput& input);
    void updateAll();

    // The last command of each kind, for tests; none before the first.
    RateDownloadCommand* downloadCommand() const { return m_download.get(); }
    UpdateAllCommand* updateCommand() const { return m_update.get(); }

signals:
    void finished();

private:
    void begin();
    void end();

    CommandServices m_services;
    int& m_quiet;
    std::function<void()> m_refreshViews;
    bool m_quieted = false;
    std::unique_ptr<RateDownloadCommand> m_download;
    std::unique_ptr<UpdateAllCommand> m_update;
};
