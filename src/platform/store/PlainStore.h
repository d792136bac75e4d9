// PlainStore: the platform's plain key-value preferences (int, float, string by key) in the
// human-readable PlainPrefs.json of the data directory. Every change is written through at
// once, atomically, so nothing set is lost to a crash. A value asked for as another type than
// it was set with yields the default and a warning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/TypedValueFile.h"

namespace engine {
class Log;
}

namespace platform {

class PlainStore {
  public:
    static constexpr const char* kFileName = "PlainPrefs.json";
    static constexpr const char* kFormat = "quillbop-prefs";
    using WriteListener = TypedValueFile::WriteListener;

    static PlainStore Open(const std::string& dir, engine::Log& log);

    const std::string& Path() const { return file_.Path(); }
    bool HasKey(std::string_view key) const { return file_.Has(key); }

    // Setters return false when the write failed; memory keeps the value for the next write.
    bool SetInt(std::string_view key, int32_t value) { return file_.Put(key, value); }
    bool SetFloat(std::string_view key, float value) { return file_.Put(key, value); }
    bool SetString(std::string_view key, const std::string& value) { return file_.Put(key, value); }
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const {
        return file_.Get(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback = 0.0f) const {
        return file_.Get(key, fallback);
    }
    std::string GetString(std::string_view key, const std::string& fallback = {}) const {
        return file_.Get(key, fallback);
    }

    bool DeleteKey(std::string_view key) { return file_.Erase(key); }
    bool DeleteAll() { return file_.EraseAll(); }
    // Writes what a failed write left off the disk; true when nothing is owed any more.
    bool WriteUnwritten() { return file_.WriteUnwritten(); }

    // Told after every write that reached the disk: the key and its stored entry
    // ({"type":..,"value":..}), or null when the key was deleted.
    void SetWriteListener(WriteListener listener) { file_.SetWriteListener(std::move(listener)); }

  private:
    explicit PlainStore(TypedValueFile file) : file_(std::move(file)) {}

    TypedValueFile file_;
};

}  // namespace platform
