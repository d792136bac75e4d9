/*
 * Holds typed values in the clear in memory and obscures and tags them for the disk. Open builds
 * the store, which derives two keys from the secret, then Load unseals the file entry by entry and
 * falls back to the backup for those that fail. Setters and deletes touch values_ and note the key
 * in changed_; nothing reaches the disk until Save, which seals all values again, writes the
 * document and reports the noted keys to the listener. When libsodium cannot start, ready_ stays
 * false and Load and Save do nothing to the disk.
 */
#include "platform/store/ProtectedStore.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/util/JsonLimits.h"
#include "platform/anticheat/TamperDetector.h"
#include "platform/store/AtomicFile.h"

namespace platform {

using nlohmann::json;

namespace {

// Save writes this number and IsValidDocument demands it, so raising it makes existing files be
// refused whole.
constexpr int kVersion = 1;
constexpr size_t kNonceBytes = crypto_stream_xchacha20_NONCEBYTES;
// Derive fills a 32-byte array for either key, so both key sizes must be exactly that.
static_assert(crypto_stream_xchacha20_KEYBYTES == 32 && crypto_auth_KEYBYTES == 32);

// Domain labels keep the two derived keys apart; they are not secrets.
constexpr std::string_view kStreamLabel = "quillbop/protected-store/stream/v1";
// Changing this label makes stored tags fail. Changing the stream label is harder to notice: the
// tags still verify, but the bytes decode to wrong values.
constexpr std::string_view kMacLabel = "quillbop/protected-store/mac/v1";

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Hashes the secret with the label as the hash key, which turns one secret into two unrelated
// 32-byte keys. libsodium accepts hash keys of at most 64 bytes, so a label must not grow past
// that.
void Derive(std::string_view secret, std::string_view label, std::array<unsigned char, 32>& out) {
    crypto_generichash(out.data(), out.size(), Bytes(secret), secret.size(), Bytes(label),
                       label.size());
}

std::string ToBase64(std::string_view bin) {
    // This length counts the closing NUL: a 24-byte nonce encodes to 32 characters, size is 33,
    // and the resize below leaves 32.
    const size_t size = sodium_base64_ENCODED_LEN(bin.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string out(size, '\0');
    sodium_bin2base64(out.data(), out.size(), Bytes(bin), bin.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(size - 1);  // the terminator
    return out;
}

std::optional<std::string> FromBase64(const std::string& text) {
    // Four characters decode to three bytes; the extra 3 leaves room when the length is not a
    // multiple of four.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    const char* end = nullptr;
    // Because an end pointer is passed, libsodium reports leftover characters through it instead
    // of failing. Comparing it with the end of the text is what rejects trailing junk.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

// Shifting fixes the byte order whatever the processor, so a file reads the same on another
// machine. A 32-bit 258 becomes the bytes 02 01 00 00.
template <typename U>
std::string LittleEndian(U value) {
    std::string out(sizeof(U), '\0');
    for (size_t i = 0; i < sizeof(U); ++i) {
        out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return out;
}

// Reads sizeof(U) bytes without looking at the length; Unseal compares the size with 4 or 8 before
// it calls this.
template <typename U>
U FromLittleEndian(std::string_view bytes) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) {
        // Going through unsigned char matters: where char is signed, a byte of 0xff would
        // otherwise widen to all ones and spoil the higher bytes.
        value |= static_cast<U>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

// The fields "ab", "c" start with length 2 and the fields "a", "bc" with length 1, so the two
// messages differ although the joined text is the same.
void AppendField(std::string& message, std::string_view field) {
    message += LittleEndian(static_cast<uint32_t>(field.size()));
    message += field;
}

// What the tag covers. Lengths go first so that no two field lists make the same message,
// and the key name is in it so that an entry cannot be moved to another key.
std::string MacMessage(std::string_view name, std::string_view type, std::string_view nonce,
                       std::string_view obscured) {
    // Tag and Unseal both build their message here. Changing the fields or their order makes the
    // tags already on disk fail.
    std::string message;
    AppendField(message, name);
    AppendField(message, type);
    AppendField(message, nonce);
    AppendField(message, obscured);
    return message;
}

// Indexed by the numeric value of Type, so the names must stay in the order of that enum. They are
// also stored, covered by the tag and compared as text in Unseal.
const char* TagName(int type) {
    static constexpr const char* kNames[] = {"int", "long", "float", "string"};
    return kNames[type];
}

}  // namespace

// Load runs before the store is returned, so the detector may be called while Open is still at
// work.
ProtectedStore ProtectedStore::Open(const std::string& dir, std::string_view secret,
                                    engine::Log& log, TamperDetector* detector) {
    ProtectedStore store((std::filesystem::path(dir) / kFileName).string(), secret, log, detector);
    store.Load();
    return store;
}

// Keeps plain pointers to the log and the detector, so both must outlive the store.
ProtectedStore::ProtectedStore(std::string path, std::string_view secret, engine::Log& log,
                               TamperDetector* detector)
    : path_(std::move(path)), log_(&log), detector_(detector) {
    // sodium_init is safe to call again; it only reports -1 when it cannot start at all.
    ready_ = sodium_init() >= 0;
    // The store then works in memory alone: setters and getters go on as usual, while Load returns
    // early and Save returns false.
    if (!ready_) {
        log_->Error("{}: the crypto library could not start; protected values are not kept", path_);
        return;
    }
    if (secret.empty()) {
        log_->Warning("{}: no protection secret configured; values are weakly protected", path_);
    }
    Derive(secret, kStreamLabel, streamKey_);
    Derive(secret, kMacLabel, macKey_);
}

// Used when sealing. Unseal builds the same message itself and leaves the comparison to
// crypto_auth_verify, which takes constant time.
std::string ProtectedStore::Tag(const std::string& name, const std::string& type,
                                const std::string& nonce, const std::string& obscured) const {
    const std::string message = MacMessage(name, type, nonce, obscured);
    std::string tag(crypto_auth_BYTES, '\0');
    crypto_auth(reinterpret_cast<unsigned char*>(tag.data()), Bytes(message), message.size(),
                macKey_.data());
    return tag;
}

// Turns the value into bytes, XORs them with the keystream and tags the result. The nonce is new
// on each call, so sealing an unchanged value twice gives different text.
json ProtectedStore::Seal(const std::string& name, const Value& value) const {
    std::string plain;
    switch (value.type) {
        case Type::Int:
            // The casts keep the two's complement bits: -1 is stored as ff ff ff ff and Unseal
            // turns it back into -1.
            plain = LittleEndian(static_cast<uint32_t>(static_cast<int32_t>(value.integer)));
            break;
        case Type::Long:
            plain = LittleEndian(static_cast<uint64_t>(value.integer));
            break;
        case Type::Float: {
            uint32_t bits;
            // Copies the bit pattern rather than converting the number, so negative zero and NaN
            // survive the round trip.
            std::memcpy(&bits, &value.real, sizeof bits);
            plain = LittleEndian(bits);
            break;
        }
        case Type::String:
            plain = value.text;
            break;
    }
    // The nonce must not repeat under one key: two values XOR-ed with the same keystream would
    // reveal the XOR of their plain bytes.
    std::string nonce(kNonceBytes, '\0');
    randombytes_buf(nonce.data(), nonce.size());
    // A stream cipher keeps the length, which is why Unseal can check for 4 or 8 bytes after
    // decoding.
    std::string obscured(plain.size(), '\0');
    crypto_stream_xchacha20_xor(reinterpret_cast<unsigned char*>(obscured.data()), Bytes(plain),
                                plain.size(), Bytes(nonce), streamKey_.data());
    sodium_memzero(plain.data(), plain.size());
    const std::string type = TagName(static_cast<int>(value.type));
    return json{{"t", type},
                {"n", ToBase64(nonce)},
                {"v", ToBase64(obscured)},
                {"mac", ToBase64(Tag(name, type, nonce, obscured))}};
}

// Checks shape, then sizes, then the tag, and decodes last. All failures give the same nullopt,
// and Load handles them alike.
std::optional<ProtectedStore::Value> ProtectedStore::Unseal(const std::string& name,
                                                            const json& entry) const {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    // The presence test must come first, since operator[] on a const json needs the key to exist.
    for (const char* field : {"t", "n", "v", "mac"}) {
        if (!entry.contains(field) || !entry[field].is_string()) {
            return std::nullopt;
        }
    }
    const std::string& type = entry["t"].get_ref<const std::string&>();
    auto nonce = FromBase64(entry["n"].get_ref<const std::string&>());
    auto obscured = FromBase64(entry["v"].get_ref<const std::string&>());
    auto tag = FromBase64(entry["mac"].get_ref<const std::string&>());
    // libsodium takes the nonce and tag as bare pointers and reads a fixed number of bytes, so
    // shorter ones must be turned away here.
    if (!nonce || !obscured || !tag || nonce->size() != kNonceBytes ||
        tag->size() != crypto_auth_BYTES) {
        return std::nullopt;
    }
    const std::string message = MacMessage(name, type, *nonce, *obscured);
    if (crypto_auth_verify(Bytes(*tag), Bytes(message), message.size(), macKey_.data()) != 0) {
        return std::nullopt;
    }
    std::string plain(obscured->size(), '\0');
    // XOR with the same keystream undoes what Seal did.
    crypto_stream_xchacha20_xor(reinterpret_cast<unsigned char*>(plain.data()), Bytes(*obscured),
                                obscured->size(), Bytes(*nonce), streamKey_.data());
    Value value;
    // The length test keeps FromLittleEndian within the buffer; a known type name with the wrong
    // length ends in the last branch.
    if (type == "int" && plain.size() == 4) {
        value.type = Type::Int;
        value.integer = static_cast<int32_t>(FromLittleEndian<uint32_t>(plain));
    } else if (type == "long" && plain.size() == 8) {
        value.type = Type::Long;
        value.integer = static_cast<int64_t>(FromLittleEndian<uint64_t>(plain));
    } else if (type == "float" && plain.size() == 4) {
        value.type = Type::Float;
        uint32_t bits = FromLittleEndian<uint32_t>(plain);
        std::memcpy(&value.real, &bits, sizeof bits);
    } else if (type == "string") {
        value.type = Type::String;
        value.text = plain;
    } else {
        return std::nullopt;
    }
    sodium_memzero(plain.data(), plain.size());
    return value;
}

// Judges the limits and the header, not the entries. One entry with a bad tag therefore does not
// void the document; Load deals with it alone.
bool ProtectedStore::IsValidDocument(std::string_view bytes) const {
    if (engine::JsonLimits::Check(bytes)) {
        return false;
    }
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return false;
    }
    auto format = doc.find("format");
    auto version = doc.find("version");
    auto entries = doc.find("entries");
    // Each lookup is compared with end() before it is dereferenced, so the order of these tests
    // matters.
    return format != doc.end() && *format == kFormat && version != doc.end() &&
           *version == kVersion && entries != doc.end() && entries->is_object();
}

// Fills values_ and leaves changed_ alone, so values that were merely loaded, or taken from the
// backup, do not count as unsaved and are not reported to the listener.
void ProtectedStore::Load() {
    if (!ready_) {
        return;
    }
    auto validate = [this](std::string_view b) { return IsValidDocument(b); };
    auto bytes = AtomicFile::ReadWithRecovery(path_, validate, *log_);
    if (!bytes) {
        return;
    }
    const json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    std::optional<json> backup;  // read only when an entry needs it
    bool distrusted = false;
    for (const auto& item : doc["entries"].items()) {
        const std::string& name = item.key();
        if (auto value = Unseal(name, item.value())) {
            values_[name] = std::move(*value);
            continue;
        }
        // Set even when the backup supplies a value, so the file as found is put aside in that
        // case too; the detector likewise hears of the entry either way.
        distrusted = true;
        if (detector_ != nullptr) {
            detector_->OnDetected(TamperKind::ProtectedStore,
                                  fmt::format("entry '{}' of {}", name, path_));
        }
        // An unusable backup becomes an empty object, so it is read at most once however many
        // entries fail.
        if (!backup) {
            auto old = AtomicFile::ReadAll(AtomicFile::BackupPath(path_));
            backup = old && IsValidDocument(*old)
                         ? json::parse(old->begin(), old->end(), nullptr, false)["entries"]
                         : json::object();
        }
        std::optional<Value> good;
        if (backup->contains(name)) {
            // The backup entry must pass the same tag check under the same key name.
            good = Unseal(name, (*backup)[name]);
        }
        if (good) {
            log_->Warning(
                "{}: '{}' was altered outside the game; kept its last trusted value "
                "from {}",
                path_, name, AtomicFile::BackupPath(path_));
            values_[name] = std::move(*good);
        } else {
            log_->Warning(
                "{}: '{}' was altered outside the game and has no trusted copy; "
                "treating it as absent",
                path_, name);
        }
    }
    // The next save seals what is left and its copy then replaces the last good one: the file
    // as it was found stays aside, so nothing it held is ever lost to a smaller value.
    if (distrusted && AtomicFile::KeepAside(path_, *bytes, *log_)) {
        log_->Warning("{}: kept the file as it was found as {}", path_,
                      AtomicFile::CorruptPath(path_));
    }
}

bool ProtectedStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// The returned pointer leads into values_ and holds until that key is erased.
const ProtectedStore::Value* ProtectedStore::Find(std::string_view key, Type want) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return nullptr;
    }
    const Type held = it->second.type;
    // A long may be read from an int because both live in the 64-bit integer field. The reverse is
    // refused, as a long may not fit 32 bits.
    if (held == want || (want == Type::Long && held == Type::Int)) {
        return &it->second;
    }
    log_->Warning("{}: '{}' holds a {}, not a {}; using the default", path_, key,
                  TagName(static_cast<int>(held)), TagName(static_cast<int>(want)));
    return nullptr;
}

int32_t ProtectedStore::GetInt(std::string_view key, int32_t fallback) const {
    const Value* v = Find(key, Type::Int);
    // The cast loses nothing: SetInt and Unseal put a 32-bit number into an Int value.
    return v != nullptr ? static_cast<int32_t>(v->integer) : fallback;
}

int64_t ProtectedStore::GetLong(std::string_view key, int64_t fallback) const {
    const Value* v = Find(key, Type::Long);
    return v != nullptr ? v->integer : fallback;
}

float ProtectedStore::GetFloat(std::string_view key, float fallback) const {
    const Value* v = Find(key, Type::Float);
    return v != nullptr ? v->real : fallback;
}

std::string ProtectedStore::GetString(std::string_view key, const std::string& fallback) const {
    const Value* v = Find(key, Type::String);
    return v != nullptr ? v->text : fallback;
}

// Replaces the type along with the value, so a key may change type. The key is noted even if the
// new value equals the old one.
void ProtectedStore::Put(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    changed_.emplace(key);
}

void ProtectedStore::SetInt(std::string_view key, int32_t value) {
    Value v;
    v.type = Type::Int;
    v.integer = value;
    Put(key, std::move(v));
}

void ProtectedStore::SetLong(std::string_view key, int64_t value) {
    Value v;
    v.type = Type::Long;
    v.integer = value;
    Put(key, std::move(v));
}

void ProtectedStore::SetFloat(std::string_view key, float value) {
    Value v;
    v.type = Type::Float;
    v.real = value;
    Put(key, std::move(v));
}

void ProtectedStore::SetString(std::string_view key, const std::string& value) {
    Value v;
    v.type = Type::String;
    v.text = value;
    Put(key, std::move(v));
}

// Deleting an absent key notes nothing, so it neither marks the store unsaved nor reaches the
// listener.
void ProtectedStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        changed_.emplace(key);
    }
}

void ProtectedStore::DeleteAll() {
    // The names must be collected before the map is cleared, or Save could not report these
    // deletions.
    for (const auto& [key, value] : values_) {
        changed_.insert(key);
    }
    values_.clear();
}

// Gives the listener the readable form; the file gets the output of Seal instead.
json ProtectedStore::Plain(const Value& value) {
    switch (value.type) {
        case Type::Int:
            return {{"type", "int"}, {"value", static_cast<int32_t>(value.integer)}};
        case Type::Long:
            return {{"type", "long"}, {"value", value.integer}};
        case Type::Float:
            return {{"type", "float"}, {"value", value.real}};
        case Type::String:
            return {{"type", "string"}, {"value", value.text}};
    }
    return nullptr;
}

bool ProtectedStore::Save() {
    if (!ready_) {
        log_->Error("{}: not saved, the crypto library did not start", path_);
        return false;
    }
    json entries = json::object();
    for (const auto& [key, value] : values_) {
        // Seals all values, changed or not, because the document is written whole.
        entries[key] = Seal(key, value);
    }
    const json doc = {{"format", kFormat}, {"version", kVersion}, {"entries", std::move(entries)}};
    // Key names come from the game, but never let a stray byte throw here.
    if (!AtomicFile::WriteAtomically(
            path_, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n", *log_)) {
        // changed_ is still intact here, so HasUnsavedChanges stays true and a later Save reports
        // the same keys.
        return false;
    }
    // Taken out before the listener runs, so a key it sets is noted for the next Save without
    // disturbing this loop.
    auto changed = std::move(changed_);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    changed_.clear();
    if (listener_) {
        for (const std::string& key : changed) {
            auto it = values_.find(key);
            // Looks the key up now, so the listener gets the latest state: a key set to 5 and then
            // to 7 is told once, with 7, and a key no longer present is told as null.
            listener_(key, it != values_.end() ? Plain(it->second) : json());
        }
    }
    return true;
}

}  // namespace platform
