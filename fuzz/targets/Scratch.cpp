/*
 * Gives the file-based fuzz entries a real path to parse, and holds the table that pairs each
 * entry with its name. WriteScratch gets its directory from ScratchDir, which makes it on first
 * use; a failure in either aborts the process.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FuzzTargets.h"

namespace qbfuzz {

const std::string& ScratchDir() {
    static const std::string dir = [] {
        // Memory-backed when available: every input is written to disk and read back.
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        // mkdtemp replaces the six X characters in place, so the string must be writable and
        // afterwards holds the real path.
        std::string pattern = std::string(base) + "/qbfuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return dir;
}

std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchDir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    // An empty input skips the write but still leaves an empty file, since opening with "wb" has
    // already created or truncated it.
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

const std::vector<Target>& AllTargets() {
    static const std::vector<Target> targets = {
        {"save_file", &SaveFileInput},
        {"plain_store", &PlainStoreInput},
        {"protected_store", &ProtectedStoreInput},
        {"notifications", &NotificationsInput},
        {"settings", &SettingsInput},
        {"localization", &LocalizationInput},
        {"template", &TemplateInput},
        {"script", &ScriptInput},
        {"leaderboard", &LeaderboardInput},
    };
    return targets;
}

}  // namespace qbfuzz
