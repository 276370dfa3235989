#pragma once

class Clock;
class HttpClient;
class IndicatorStore;
class Localize;
class Prompts;
class Settings;
class SkinSupport;
struct RegionalSettings;

// The services the main window and its panels work with, owned by whoever makes the window: the program's
// start builds the real ones, a test builds its own over temporary files and folders.
struct WindowServices {
    IndicatorStore& store;
    HttpClient& http;
    SkinSupport& skins;
    Localize& catalogue;
    Settings& settings;
    Prompts& prompts;
    const Clock& clock;
    const RegionalSettings& regional; // the store is built on the same regional settings and clock
};
