#include "ui/commands/ShellCommands.h"

#include "common/Settings.h"
#include "shell/AppPaths.h"
#include "ui/commands/TfrmSet.h"
#include "ui/common/HelpContents.h"
#include "ui/common/HelpWindow.h"
#include "ui/common/SkinSupport.h"
#include "ui/common/TAboutForm.h"

#include <QFileInfo>

ShellCommands::ShellCommands(const CommandServices& services, Settings& settings, SkinSupport& skins,
                             Localize& catalogue, const DialogRunner& runDialog)
    : m_window(services.owner), m_settings(settings), m_prompts(services.prompts), m_regional(services.regional),
      m_http(services.http), m_runDialog(runDialog), m_skins(skins), m_catalogue(catalogue) {}

// The skin's library goes with the main window; the skins object may outlive it.
ShellCommands::~ShellCommands() {
    m_skins.releaseLibrary();
}

void ShellCommands::loadCatalogue() {
    m_catalogue.loadLanguage(m_settings.lang().value_or(QString()));
}

void ShellCommands::connectionSettings() {
    TfrmSet::execute(m_settings, m_http, m_prompts, m_window);
}

void ShellCommands::contents(const QString& page) {
    // The help is looked for in the working directory; an installed copy keeps it in its shared folder. Where the
    // system has no viewer for it (or refuses to start one, as Windows does without an association), the program
    // shows the pages itself.
    if (HelpContents::viewerRegistered()) {
        if (QFileInfo::exists(HelpContents::helpFileUrl().toLocalFile()) ? HelpContents::open()
                                                                         : HelpContents::open(AppPaths::helpFile()))
            return;
    }
    if (!m_help)
        m_help = new HelpWindow(HelpContents::pagesDir(), m_window);
    m_help->showPage(page);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void ShellCommands::about() {
    TAboutForm box(m_regional, m_window);
    m_runDialog(box);
}

void ShellCommands::chooseLanguage(const QString& language) {
    m_catalogue.chooseLanguage(m_settings, language);
}

void ShellCommands::chooseCountry(const QString& country) {
    Localize::chooseCountry(m_settings, country);
}

void ShellCommands::chooseSkin(const QString& skin) {
    m_skins.chooseSkin(m_settings, skin);
}
