// RunFiles: helpers shared by the whole-game tests: fresh directories, traces, the stores as
// the game would reopen them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"

namespace reliability {

namespace fs = std::filesystem;

inline fs::path FreshDir(const std::string& tag) {
    static int n = 0;
    fs::path d = fs::path(::testing::TempDir()) /
                 ("qb-rel-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The trace's complete lines; a line cut by a kill is left out.
inline std::vector<nlohmann::json> TraceLines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadText(p));
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded())
            out.push_back(std::move(j));
    }
    return out;
}

inline std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& lines,
                                          const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
        if (l.value("ev", "") == ev)
            out.push_back(l);
    return out;
}

// The secret the shipped settings give the protected store.
inline std::string ProtectedSecret() {
    std::string error;
    auto s =
        platform::Settings::Load(std::string(QB_TEST_ASSETS_DIR) + "/settings.json", "", &error);
    return s ? s->GetString("protectedStore.secret", "") : "";
}

// The usual arguments of a short headless run; the config directory is empty so that no
// player's own settings leak in.
inline std::vector<std::string> HeadlessArgs(const fs::path& data, const fs::path& work,
                                             uint64_t seed, double seconds) {
    fs::create_directories(work / "config");
    return {"--headless",
            "--seed",
            std::to_string(seed),
            "--now",
            "2026-05-01T09:00:00",
            "--data-dir",
            data.string(),
            "--config-dir",
            (work / "config").string(),
            "--max-seconds",
            std::to_string(seconds),
            "--trace",
            (work / "trace.jsonl").string()};
}

}  // namespace reliability
