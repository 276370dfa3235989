#include "app/FirstPaintReport.h"
#include "common/AppError.h"
#include "common/Clock.h"
#include "common/RegionalSettings.h"
#include "common/Settings.h"
#include "net/HttpClient.h"
#include "shell/AppPaths.h"
#include "shell/Localize.h"
#include "shell/SingleInstance.h"
#include "shell/ToolkitTranslation.h"
#include "store/Database.h"
#include "store/IndicatorStore.h"
#include "ui/common/QtPrompts.h"
#include "ui/common/SkinSupport.h"
#include "ui/main/TfrmBase.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    installToolkitTranslation(app);

    SingleInstance instance;
    if (!instance.acquire())
        return 0; // another copy runs: end silently

    QtPrompts prompts;
    Settings settings;
    const AppPaths::DatabaseLocation location = AppPaths::chooseDatabase(settings);
    if (location.path.isEmpty()) {
        prompts.message(location.error);
        return 1;
    }
    Database db;
    try {
        AppPaths::openDatabase(db, location, settings);
    } catch (const AppError& e) {
        prompts.message(e.text());
        return 1;
    }
    Clock clock;
    const RegionalSettings regional = RegionalSettings::fromSystem();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    IndicatorStore store(db, regional, clock);
    HttpClient http;
    SkinSupport skins; // the user's skins key and the system's skins folder
    Localize catalogue(QFileInfo(AppPaths::langDir()).path());
    TfrmBase window({store, http, skins, catalogue, settings, prompts, clock, regional}, arguments);
    prompts.setParent(&window);
    // The start-up benchmark's probe; a normal run never sets the variable and installs nothing.
    if (qEnvironmentVariableIsSet("TARVEL_BENCH_FIRST_PAINT"))
        FirstPaintReport::install(window);
    window.show();
    return app.exec();
}
