// AppOptions: everything the command line can say about one run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    // The window's size in screen points (width, height); headless, the device screen's pixels.
    std::optional<std::pair<int, int>> windowSize;
    // Plays runs by itself (soak tests, benchmarks, demos); not part of the game's rules.
    bool autoplay = false;
    float autoplaySkill = 1.0f;
    bool autoplayContinue = false;
    // The language of the texts ("en", "de", ...). Without it a windowed run follows the
    // system locale and a headless run, to stay reproducible, uses English.
    std::optional<std::string> language;
    // The id of the local notification the game was opened from.
    std::optional<std::string> launchNotification;
    // Records what would be heard as a WAV file instead of playing it.
    std::optional<std::string> audioOut;

    // The shared game server's address (http://host:port); without it the game service is
    // the local one, or the setting gameServices.url.
    std::optional<std::string> gameServicesUrl;

    // Adds other players' scores from this file to the local game service, then exits.
    std::optional<std::string> importScores;

    static constexpr double kHeadlessDefaultSeconds = 600.0;
    // How long a headless frame waits for the shared game service's answer (wall seconds);
    // longer than the transport's own timeouts, so an answer always comes first.
    static constexpr double kHeadlessNetworkWaitSeconds = 30.0;

    static constexpr int kMinWindowSide = 90;
    static constexpr int kMaxWindowSide = 16384;

    // "WxH" (for example "1080x2400"), both sides whole numbers from kMinWindowSide to
    // kMaxWindowSide; anything else is nullopt.
    static std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
        const size_t x = text.find_first_of("xX");
        if (x == std::string_view::npos)
            return std::nullopt;
        int side[2] = {0, 0};
        const std::string_view parts[2] = {text.substr(0, x), text.substr(x + 1)};
        for (int i = 0; i < 2; ++i) {
            if (parts[i].empty() || parts[i].size() > 5)
                return std::nullopt;
            for (char c : parts[i]) {
                if (c < '0' || c > '9')
                    return std::nullopt;
                side[i] = side[i] * 10 + (c - '0');
            }
            if (side[i] < kMinWindowSide || side[i] > kMaxWindowSide)
                return std::nullopt;
        }
        return std::make_pair(side[0], side[1]);
    }
};
