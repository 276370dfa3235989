#pragma once

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestWindowServices.h"
#include "common/Settings.h"
#include "ui/main/TfrmBase.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

// A fresh database, settings file, scripted prompts, clock and services for one window. The skins key, skins
// folder and language folder lie in the fixture's temporary folder unless a test names others in `places`.
struct WindowFixture {
    WindowFixture()
        : settings(config.filePath("Vendrick.ini")), places(TestWindowServices::Places::under(config.path())) {
        clock.setToday(testToday());
    }

    // Each window has services of its own, as each start of the program has; those of a closed window go
    // before the next window comes.
    std::unique_ptr<TfrmBase> makeWindow(const QStringList& arguments = {}) {
        std::erase_if(windows, [](const Made& m) { return m.window.isNull(); });
        auto services = std::make_unique<TestWindowServices>(db.db(), settings, regional, clock, places);
        auto w = std::make_unique<TfrmBase>(services->services(prompts), arguments);
        windows.push_back({std::move(services), w.get()});
        return w;
    }

    TestDb db;
    QTemporaryDir config;
    Settings settings;
    ScriptedPrompts prompts;
    Clock clock;
    RegionalSettings regional = RegionalSettings::russian();
    TestWindowServices::Places places;

private:
    struct Made {
        std::unique_ptr<TestWindowServices> services;
        QPointer<TfrmBase> window;
    };
    std::vector<Made> windows;
};

template <typename T = QWidget> T* control(QWidget* window, const char* name) {
    T* w = window->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}
