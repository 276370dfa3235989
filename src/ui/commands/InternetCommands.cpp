#include "ui/commands/InternetCommands.h"

#include "store/IndicatorStore.h"

InternetCommands::InternetCommands(const CommandServices& services, int& quietDepth, std::function<void()> refreshViews)
    : m_services(services), m_quiet(quietDepth), m_refreshViews(std::move(refreshViews)) {}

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
    m_download = std::make_unique<RateDownloadCommand>(m_services, m_refreshViews);
    connect(m_download.get(), &RateDownloadCommand::finished, this, &InternetCommands::end);
    begin();
    m_download->start(input);
}

void InternetCommands::updateAll() {
    if (isRunning())
        return;
    m_update = std::make_unique<UpdateAllCommand>(m_services);
    connect(m_update.get(), &UpdateAllCommand::finished, this, [this] {
        // The update wrote through table objects of its own: the one on screen reads its table afresh.
        TableObject& active = m_services.store.active();
        active.pointAt(active.tableName());
        end();
    });
    begin();
    m_update->start();
}
