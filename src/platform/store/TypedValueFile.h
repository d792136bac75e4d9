// TypedValueFile: typed values by key in one human-readable JSON document on disk,
// {"format":F,"version":1,"values":{"key":{"type":T,"value":V}}}. Every change is written
// through at once, atomically; memory keeps the change even when the write fails, so the next
// write carries it. A value is only ever returned as the type it was stored with (an int may
// widen to a long); anything else yields the caller's default and a warning.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Log;
}

namespace platform {

class TypedValueFile {
  public:
    enum class Type { Int, Long, Float, Bool, String, DateTime, Record };
    // Told after each write that reached the disk: the stored entry, or null for a deletion.
    using WriteListener = std::function<void(std::string_view key, const nlohmann::json& value)>;

    template <typename T>
    static constexpr bool kSupported =
        std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
        std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

    static const char* TypeTag(Type type);

    // `allowed` lists the types this document may hold; an entry of any other type makes the
    // whole file invalid (and so recovered from its last good copy).
    TypedValueFile(std::string path, std::string format, std::vector<Type> allowed,
                   engine::Log& log);

    // Reads the file (recovering from the last good copy); empty when there is none. Without a
    // good copy, a file whose header is sound keeps its good entries: a damaged one takes its
    // key's default, and the damaged file is kept aside.
    void Load();
    bool IsValidDocument(std::string_view bytes) const;
    // The document of `bytes` with its damaged entries left out; nullopt when it has no
    // sound header.
    std::optional<std::string> Salvage(std::string_view bytes) const;

    const std::string& Path() const { return path_; }
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;

    template <typename T>
    bool Put(std::string_view key, const T& value);
    template <typename T>
    T Get(std::string_view key, const T& fallback) const;

    bool PutDateTimeMicros(std::string_view key, int64_t micros);
    std::optional<int64_t> GetDateTimeMicros(std::string_view key) const;
    bool PutRecord(std::string_view key, std::string_view typeName, const nlohmann::json& record);
    std::optional<nlohmann::json> GetRecord(std::string_view key, std::string_view typeName) const;

    bool Erase(std::string_view key);
    // Empties the document and writes it.
    bool EraseAll();
    // Empties memory and removes the file and its last good copy.
    bool RemoveFiles();

    // Whether memory holds changes a failed write left off the disk.
    bool HasUnwritten() const { return !unwritten_.empty(); }
    // Writes those changes; true when there were none or they reached the disk.
    bool WriteUnwritten();

    void SetWriteListener(WriteListener listener) { listener_ = std::move(listener); }

  private:
    static std::string Serialize(const nlohmann::json& doc);
    bool IsValidEntry(const nlohmann::json& entry) const;
    bool PutEntry(std::string_view key, nlohmann::json entry);
    // The entry under `key` when it holds `want` (or an int when a long is wanted); else null,
    // with a warning when the key exists with another type.
    const nlohmann::json* Find(std::string_view key, Type want) const;
    bool Flush();
    // Writes the document for `keys` just changed (none: for what earlier failed writes owe);
    // on success nothing is owed any more and the listener hears of `keys` (or of the owed).
    bool Commit(const std::vector<std::string>& keys);
    void TellErased(const std::vector<std::string>& keys) const;

    std::string path_;
    std::string format_;
    std::vector<Type> allowed_;
    engine::Log* log_;
    nlohmann::json values_ = nlohmann::json::object();
    WriteListener listener_;
    std::vector<std::string> unwritten_;  // keys changed since the last write that succeeded
};

}  // namespace platform
