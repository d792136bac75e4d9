// AudioTestKit: what the audio tests share: a resource root made of links to the generated
// sounds (the effects and a chosen set of tracks), the true drum times the generator wrote,
// and the matching of detected beats against them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiokit {

namespace fs = std::filesystem;

inline fs::path Generated() {
    return QB_GENERATED_ASSETS_DIR;
}
inline fs::path TestTrack(const std::string& set, const std::string& title) {
    return fs::path(QB_GENERATED_TEST_ASSETS_DIR) / set / "Audio/BGM" / (title + ".ogg");
}

// A fresh resource root with the generated effects and exactly `tracks` in Audio/BGM.
inline fs::path RootWithTracks(const std::string& tag, const std::vector<fs::path>& tracks) {
    static int n = 0;
    const fs::path root =
        fs::path(::testing::TempDir()) /
        ("qb-audio-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(root);
    fs::create_directories(root / "Audio/BGM");
    fs::create_directory_symlink(Generated() / "Audio/FX", root / "Audio/FX");
    for (const fs::path& t : tracks)
        fs::create_symlink(t, root / "Audio/BGM" / t.filename());
    return root;
}

struct TrueBeats {
    double length = 0.0;
    std::vector<double> kick, snare, hihat;
};

inline TrueBeats LoadBeats(const fs::path& json) {
    std::ifstream in(json);
    const nlohmann::json j = nlohmann::json::parse(in);
    TrueBeats b;
    b.length = j["length"].get<double>();
    b.kick = j["kick"].get<std::vector<double>>();
    b.snare = j["snare"].get<std::vector<double>>();
    b.hihat = j["hihat"].get<std::vector<double>>();
    return b;
}

struct Score {
    int truths = 0, found = 0, hits = 0, falseHits = 0;
    double meanOffset = 0.0;  // detected − true, over matched hits
    double recall() const { return truths ? static_cast<double>(found) / truths : 1.0; }
    double falseRate() const { return hits ? static_cast<double>(falseHits) / hits : 0.0; }
};

// Each true time is matched by at most one detection within `tolerance`, nearest first.
inline Score Match(const std::vector<double>& truth, std::vector<double> detected,
                   double tolerance) {
    Score s;
    s.truths = static_cast<int>(truth.size());
    s.hits = static_cast<int>(detected.size());
    std::sort(detected.begin(), detected.end());
    std::vector<bool> used(detected.size(), false);
    double offsetSum = 0.0;
    for (double t : truth) {
        int best = -1;
        double bestErr = tolerance;
        auto it = std::lower_bound(detected.begin(), detected.end(), t - tolerance);
        for (; it != detected.end() && *it <= t + tolerance; ++it) {
            const int i = static_cast<int>(it - detected.begin());
            if (!used[static_cast<size_t>(i)] && std::fabs(*it - t) <= bestErr) {
                best = i;
                bestErr = std::fabs(*it - t);
            }
        }
        if (best >= 0) {
            used[static_cast<size_t>(best)] = true;
            ++s.found;
            offsetSum += detected[static_cast<size_t>(best)] - t;
        }
    }
    s.falseHits = s.hits - s.found;
    s.meanOffset = s.found ? offsetSum / s.found : 0.0;
    return s;
}

}  // namespace audiokit
