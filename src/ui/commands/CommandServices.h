#pragma once

class Clock;
class HttpClient;
class IndicatorStore;
class Prompts;
class QWidget;
struct RegionalSettings;

// What the commands of the main window work with, handed to each as one bundle by the window that runs them. A
// command keeps, visibly in its constructor, only the parts it uses; everything here outlives the commands.
struct CommandServices {
    QWidget* owner; // the window the commands' own windows sit over and disable while they run
    IndicatorStore& store;
    HttpClient& http;
    Prompts& prompts;
    const Clock& clock;
    const RegionalSettings& regional;
};
