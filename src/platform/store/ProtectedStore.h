// ProtectedStore: key-value preferences (int, long, float, string) that a player cannot read
// or edit on disk. Each value is XOR-ed with an XChaCha20 keystream under a fresh random nonce
// and sealed with an HMAC-SHA512-256 tag over key name, type, nonce and obscured bytes; both
// keys are derived from a secret the caller supplies. Sets change memory only; Save() writes
// ProtectedPrefs.json atomically. An entry whose tag fails is never trusted: its value comes
// from the last good copy when that copy's entry verifies, else it is absent, and the
// TamperDetector is told.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Log;
}

namespace platform {

class TamperDetector;

class ProtectedStore {
  public:
    static constexpr const char* kFileName = "ProtectedPrefs.json";
    static constexpr const char* kFormat = "quillbop-protected";
    // Told after each successful Save() once for every key set or deleted since the previous
    // Save: the plain entry ({"type":..,"value":..}), or null for a deletion.
    using WriteListener = std::function<void(std::string_view key, const nlohmann::json& value)>;

    // `detector` may be null.
    static ProtectedStore Open(const std::string& dir, std::string_view secret, engine::Log& log,
                               TamperDetector* detector);

    const std::string& Path() const { return path_; }
    bool HasKey(std::string_view key) const;

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    int64_t GetLong(std::string_view key, int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& fallback = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetLong(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, const std::string& value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every entry atomically; false (memory unchanged, still unsaved) when it failed.
    bool Save();
    bool HasUnsavedChanges() const { return !changed_.empty(); }

    void SetWriteListener(WriteListener listener) { listener_ = std::move(listener); }

  private:
    enum class Type { Int, Long, Float, String };
    struct Value {
        Type type = Type::Int;
        int64_t integer = 0;
        float real = 0.0f;
        std::string text;
    };
    using Key = std::array<unsigned char, 32>;

    ProtectedStore(std::string path, std::string_view secret, engine::Log& log,
                   TamperDetector* detector);

    void Load();
    bool IsValidDocument(std::string_view bytes) const;
    // The entry's value when its tag verifies under this store's key; nullopt otherwise.
    std::optional<Value> Unseal(const std::string& name, const nlohmann::json& entry) const;
    nlohmann::json Seal(const std::string& name, const Value& value) const;
    std::string Tag(const std::string& name, const std::string& type, const std::string& nonce,
                    const std::string& obscured) const;
    // The entry under `key` when it holds `want` (an int also serves a long); else null, with
    // a warning when the key holds another type.
    const Value* Find(std::string_view key, Type want) const;
    void Put(std::string_view key, Value value);
    static nlohmann::json Plain(const Value& value);

    std::string path_;
    engine::Log* log_;
    TamperDetector* detector_;
    bool ready_ = false;  // libsodium started
    Key streamKey_{};
    Key macKey_{};
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changed_;
    WriteListener listener_;
};

}  // namespace platform
