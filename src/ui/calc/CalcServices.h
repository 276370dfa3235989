#pragma once

class Clock;
class Database;
class Prompts;
struct RegionalSettings;

// What the calculations window and its pages work with, handed to each as one bundle; everything here outlives
// the window.
struct CalcServices {
    Database& db;
    Prompts& prompts;
    const Clock& clock;
    const RegionalSettings& regional;
};
