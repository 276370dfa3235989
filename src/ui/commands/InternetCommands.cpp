#include "ui/commands/InternetCommands.h"

#include "store/IndicatorStore.h"

InternetCommands::InternetCommands(QWidget* mainWindow, IndicatorStore& store, Prompts& prompts, const Clock& clock,
                                   const RegionalSettings& regional, HttpClient& client, int& quietDepth,
                                   std::function<void()> refreshViews)
    : m_mainWindow(mainWindow), m_store(store), m_prompts(prompts), m_clock(clock), m_regional(regional),
      m_client(client), m_quiet(quietDepth), m_refreshViews(std::move(refreshViews)) {}

InternetCommands::~InternetCommands() = default;

bool InternetCommands::isRunning() const {
    return (m_download && m_download->isRunning()) || (m_update && m_update->isRunning());
}

void InternetCommands::begin() {
    ++m_quiet;
    m_quieted = true;
}

void InternetCommands::end() {
    if (m_quieted) {
        --m_quiet;
        m_quieted = false;
    }
    if (m_refreshViews)
        m_refreshViews();
    emit finished();
}

void InternetCommands::download(const RateDownloadInput& input) {
    if (isRunning())
        return;
    // A finished command goes only here, never inside its own signal.
    m_download = std::make_unique<RateDownloadCommand>(m_mainWindow, m_store, m_prompts, m_clock, m_regional,
                                                       m_client, m_refreshViews);
    connect(m_download.get(), &RateDownloadCommand::finished, this, &InternetCommands::end);
    begin();
    m_download->start(input);
}

void InternetCommands::updateAll() {
    if (isRunning())
        return;
    m_update = std::make_unique<UpdateAllCommand>(m_mainWindow, m_store.database(), m_prompts, m_clock, m_regional,
                                                  m_client);
    connect(m_update.get(), &UpdateAllCommand::finished, this, [this] {
        // The update wrote through table objects of its own: the one on screen reads its table afresh.
        TableObject& active = m_store.active();
        active.pointAt(active.tableName());
        end();
    });
    begin();
    m_update->start();
}
