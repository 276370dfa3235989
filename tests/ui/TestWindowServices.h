#pragma once

#include "common/Settings.h"
#include "net/HttpClient.h"
#include "shell/Localize.h"
#include "store/IndicatorStore.h"
#include "ui/common/SkinSupport.h"
#include "ui/common/WindowServices.h"

#include <QString>

// The services one test window is handed: a fresh store over the test's database and a skins key, skins
// folder and program folder (for Lang/) that the test names, so that no window reads the user's skins key or
// the system's folders.
struct TestWindowServices {
    struct Places {
        QString skinsKey;    // an INI file
        QString skinsFolder; // ends with a separator
        QString programDir;  // holds Lang/
        // All three under one folder of the test; none of them needs to exist.
        static Places under(const QString& dir) {
            return {dir + QStringLiteral("/Skins.ini"), dir + QStringLiteral("/Skins/"), dir};
        }
    };

    TestWindowServices(Database& db, Settings& settings, const RegionalSettings& regional, const Clock& clock,
                       const Places& places)
        : store(db, regional, clock), skins(places.skinsKey, places.skinsFolder), catalogue(places.programDir),
          settings(settings), clock(clock), regional(regional) {}

    WindowServices services(Prompts& prompts) {
        return {store, http, skins, catalogue, settings, prompts, clock, regional};
    }

    IndicatorStore store;
    HttpClient http;
    SkinSupport skins;
    Localize catalogue;
    Settings& settings;
    const Clock& clock;
    const RegionalSettings& regional;
};
