// SaveFile: the game's save file, typed values by key in one human-readable JSON file
// (SaveData.es3 in the data directory). Every Save or Delete writes the whole file at once,
// atomically, so the file on disk always matches memory after a call that returned true. A
// damaged file is recovered from its last good copy; a value asked for as another type than it
// was saved with yields the default and a warning.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/TypedValueFile.h"

namespace engine {
class Log;
}

namespace platform {

class SaveFile {
  public:
    static constexpr const char* kDefaultFileName = "SaveData.es3";
    static constexpr const char* kFormat = "quillbop-save";
    using WriteListener = TypedValueFile::WriteListener;

    // Loads `dir`/`fileName`; a missing or unrecoverable file gives an empty save.
    static SaveFile Open(const std::string& dir, const std::string& fileName, engine::Log& log);

    const std::string& Path() const { return file_.Path(); }
    bool KeyExists(std::string_view key) const { return file_.Has(key); }
    std::vector<std::string> Keys() const { return file_.Keys(); }

    // T is one of int32_t, int64_t, float, bool, std::string. False when the write failed;
    // memory keeps the value and the next write carries it.
    template <typename T>
    bool Save(std::string_view key, const T& value) {
        return file_.Put(key, value);
    }
    bool Save(std::string_view key, const char* value) {
        return file_.Put(key, std::string(value));
    }
    template <typename T>
    T Load(std::string_view key, const T& fallback) const {
        return file_.Get(key, fallback);
    }
    std::string Load(std::string_view key, const char* fallback) const {
        return file_.Get(key, std::string(fallback));
    }

    // Date-times: microseconds since 1970-01-01T00:00:00 local, kept on disk as ISO text.
    bool SaveDateTimeMicros(std::string_view key, int64_t micros) {
        return file_.PutDateTimeMicros(key, micros);
    }
    std::optional<int64_t> LoadDateTimeMicros(std::string_view key) const {
        return file_.GetDateTimeMicros(key);
    }
    int64_t LoadDateTimeMicros(std::string_view key, int64_t fallback) const {
        return file_.GetDateTimeMicros(key).value_or(fallback);
    }

    // A record is any JSON value saved under a type name that Load must name again.
    bool SaveRecord(std::string_view key, std::string_view typeName, const nlohmann::json& record) {
        return file_.PutRecord(key, typeName, record);
    }
    std::optional<nlohmann::json> LoadRecord(std::string_view key,
                                             std::string_view typeName) const {
        return file_.GetRecord(key, typeName);
    }

    bool DeleteKey(std::string_view key) { return file_.Erase(key); }
    // Removes the file and its last good copy; memory is emptied.
    bool DeleteFile() { return file_.RemoveFiles(); }
    // Writes what a failed write left off the disk; true when nothing is owed any more.
    bool WriteUnwritten() { return file_.WriteUnwritten(); }

    // Told after every write that reached the disk: the key and its stored entry
    // ({"type":..,"value":..}), or null when the key was deleted.
    void SetWriteListener(WriteListener listener) { file_.SetWriteListener(std::move(listener)); }

  private:
    explicit SaveFile(TypedValueFile file) : file_(std::move(file)) {}

    TypedValueFile file_;
};

}  // namespace platform
