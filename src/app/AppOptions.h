// AppOptions: everything the command line can say about one run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<std::string> now;  // local clock start, YYYY-MM-DDTHH:MM:SS
    std::optional<std::string> dataDir;
    std::optional<std::string> configDir;
    std::optional<std::string> script;
    std::optional<std::string> trace;  // file; standard output when not given
    double maxSeconds = 0.0;           // 0: headless runs stop after kHeadlessDefaultSeconds
    std::string assetsDir;
    bool fullscreen = false;
    // Plays runs by itself (soak tests, benchmarks, demos); not part of the game's rules.
    bool autoplay = false;
    float autoplaySkill = 1.0f;
    // Below autoplaySkill: each game draws its skill between the two.
    float autoplaySkillMin = -1.0f;
    bool autoplayContinue = false;
    // The language of the texts ("en", "de", ...). Without it a windowed run follows the
    // system locale and a headless run, to stay reproducible, uses English.
    std::optional<std::string> language;
    // The id of the local notification the game was opened from.
    std::optional<std::string> launchNotification;
    // Records what would be heard as a WAV file instead of playing it.
    std::optional<std::string> audioOut;

    // Adds other players' scores from this file to the local game service, then exits.
    std::optional<std::string> importScores;

    static constexpr double kHeadlessDefaultSeconds = 600.0;
};
