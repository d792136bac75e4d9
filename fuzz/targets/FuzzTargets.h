// The fuzzed parsers of outside input. Each entry takes one input and returns 0; anything a
// sanitizer or an uncaught exception reports is a fault. The libFuzzer drivers and the corpus
// replay test call the same functions, so every stored input is checked on every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qbfuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    Entry entry;
};

int SaveFileInput(const uint8_t* data, size_t size);
int PlainStoreInput(const uint8_t* data, size_t size);
int ProtectedStoreInput(const uint8_t* data, size_t size);
int NotificationsInput(const uint8_t* data, size_t size);
int SettingsInput(const uint8_t* data, size_t size);
int LocalizationInput(const uint8_t* data, size_t size);
int TemplateInput(const uint8_t* data, size_t size);
int ScriptInput(const uint8_t* data, size_t size);
int LeaderboardInput(const uint8_t* data, size_t size);

// Every target by the name of its corpus folder.
const std::vector<Target>& AllTargets();

// A private scratch directory for file-based parsers (created once per process).
const std::string& ScratchDir();
// Writes bytes to `name` in the scratch directory and returns its path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);

}  // namespace qbfuzz
