#pragma once

class HttpClient;
class IndicatorStore;
class Localize;
class Settings;
class SkinSupport;

// The services the main window and its panels work with, owned by whoever makes the window: the program's
// start builds the real ones, a test builds its own over temporary files and folders.
struct WindowServices {
    IndicatorStore& store;
    HttpClient& http;
    SkinSupport& skins;
    Localize& catalogue;
    Settings& settings;
};
