/*
 * Keeps typed entries as JSON in memory in the same shape they have on disk, under a header with
 * format and version. Load must follow construction; it takes in a document whose entries all pass
 * IsValidEntry, or what Salvage keeps of one, and the getters rely on that shape. Changes go to
 * values_ first, then through Commit, which rewrites the whole file and informs the listener. Keys
 * whose write failed wait in unwritten_ until a later write succeeds.
 */
#include "platform/store/TypedValueFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/util/JsonLimits.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/IsoDateTime.h"

namespace platform {

using nlohmann::json;

namespace {

// ParseDocument refuses a document with any other number, and Salvage cannot help there, as it
// needs the same header.
constexpr int kVersion = 1;

// Searches this list by tag, so a new type must be added here too or its entries count as damaged.
std::optional<TypedValueFile::Type> TypeFromTag(const std::string& tag) {
    using Type = TypedValueFile::Type;
    for (Type t : {Type::Int, Type::Long, Type::Float, Type::Bool, Type::String, Type::DateTime,
                   Type::Record}) {
        if (tag == TypedValueFile::TypeTag(t)) {
            return t;
        }
    }
    return std::nullopt;
}

// The JSON library holds large positive integers as unsigned, and reading those as int64 would
// wrap. 9223372036854775807 passes, 9223372036854775808 does not, and neither does 5.0, which is
// not an integer.
bool FitsLong(const json& v) {
    return v.is_number_integer() &&
           (!v.is_number_unsigned() ||
            v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
}

// FitsLong goes first so that the read below cannot wrap. 2147483648 is refused here but is valid
// as a long.
bool FitsInt(const json& v) {
    if (!FitsLong(v)) {
        return false;
    }
    int64_t n = v.get<int64_t>();
    return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

// JSON has no NaN or infinities; those are kept as words.
json FloatToJson(float f) {
    if (std::isnan(f)) {
        return "nan";
    }
    if (std::isinf(f)) {
        return f > 0 ? "inf" : "-inf";
    }
    // Widening to double is exact, so the cast back in FloatFromJson restores the same float: 0.1f
    // is written as 0.10000000149011612.
    return static_cast<double>(f);
}

// Accepts whole numbers as well, so a hand-written 3 reads as 3.0. Any string but the three words
// gives nullopt, which makes the entry invalid.
std::optional<float> FloatFromJson(const json& v) {
    if (v.is_number()) {
        return static_cast<float>(v.get<double>());
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (s == "inf") {
            return std::numeric_limits<float>::infinity();
        }
        if (s == "-inf") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    return std::nullopt;
}

template <typename T>
constexpr TypedValueFile::Type TypeOf() {
    using Type = TypedValueFile::Type;
    if constexpr (std::is_same_v<T, int32_t>) {
        return Type::Int;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return Type::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return Type::Float;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Type::Bool;
    } else {
        // Catches whatever is left over, so it is the kSupported assertion in Put and Get that
        // keeps other types from being labelled as strings.
        return Type::String;
    }
}

}  // namespace

// These words are stored in the file; renaming one would make existing entries of that type
// invalid.
const char* TypedValueFile::TypeTag(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Long:
            return "long";
        case Type::Float:
            return "float";
        case Type::Bool:
            return "bool";
        case Type::String:
            return "string";
        case Type::DateTime:
            return "datetime";
        case Type::Record:
            return "json";
    }
    return "?";
}

// Reads nothing from disk. The log is kept as a pointer and must outlive this object.
TypedValueFile::TypedValueFile(std::string path, std::string format, std::vector<Type> allowed,
                               engine::Log& log)
    : path_(std::move(path)),
      format_(std::move(format)),
      allowed_(std::move(allowed)),
      log_(&log) {}

// Sets the shape that Find, Get, GetDateTimeMicros and GetRecord count on when they read fields
// without checking them again.
bool TypedValueFile::IsValidEntry(const json& entry) const {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
        !entry.contains("value")) {
        return false;
    }
    auto type = TypeFromTag(entry["type"].get<std::string>());
    if (!type) {
        return false;
    }
    // A known type is not enough: PlainStore admits int, float and string, so a bool entry is
    // invalid in its file.
    bool allowed = false;
    for (Type t : allowed_) {
        allowed = allowed || t == *type;
    }
    if (!allowed) {
        return false;
    }
    const json& v = entry["value"];
    switch (*type) {
        case Type::Int:
            return FitsInt(v);
        case Type::Long:
            return FitsLong(v);
        case Type::Float:
            return FloatFromJson(v).has_value();
        case Type::Bool:
            return v.is_boolean();
        case Type::String:
            return v.is_string();
        case Type::DateTime:
            return v.is_string() && IsoDateTime::Parse(v.get<std::string>()).has_value();
        case Type::Record:
            // The record's value may be any JSON, null included; only its type name is checked.
            return entry.contains("typeName") && entry["typeName"].is_string();
    }
    return false;
}

namespace {

// The document of `bytes` when it keeps the size and depth bounds, parses and has the right
// header and a values object; its entries are not checked.
std::optional<json> ParseDocument(std::string_view bytes, const std::string& format) {
    // Runs before the parser, so text beyond the bounds is never parsed.
    if (engine::JsonLimits::Check(bytes)) {
        return std::nullopt;
    }
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::nullopt;
    }
    auto f = doc.find("format");
    auto version = doc.find("version");
    auto values = doc.find("values");
    // The end() tests come before the dereferences, and the short circuit depends on that order.
    if (f == doc.end() || *f != format || version == doc.end() || *version != kVersion ||
        values == doc.end() || !values->is_object()) {
        return std::nullopt;
    }
    return doc;
}

}  // namespace

// A single bad entry fails the whole document. An empty values object passes.
bool TypedValueFile::IsValidDocument(std::string_view bytes) const {
    std::optional<json> doc = ParseDocument(bytes, format_);
    if (!doc) {
        return false;
    }
    for (const auto& item : (*doc)["values"].items()) {
        if (!IsValidEntry(item.value())) {
            return false;
        }
    }
    return true;
}

// Keeps the header and the entries that pass: with three entries, one of them an int holding "x",
// two remain. Broken JSON or a wrong header leaves nothing to keep and gives nullopt.
std::optional<std::string> TypedValueFile::Salvage(std::string_view bytes) const {
    std::optional<json> doc = ParseDocument(bytes, format_);
    if (!doc) {
        return std::nullopt;
    }
    json kept = json::object();
    for (const auto& item : (*doc)["values"].items()) {
        if (IsValidEntry(item.value())) {
            kept[item.key()] = item.value();
        } else {
            log_->Warning("{}: '{}' is damaged; it takes its default", path_, item.key());
        }
    }
    (*doc)["values"] = std::move(kept);
    return Serialize(*doc);
}

// Replacement affects the written text alone; values_ keeps the original bytes until the file is
// loaded again.
std::string TypedValueFile::Serialize(const json& doc) {
    // Caller strings may not be valid UTF-8; replace bad bytes rather than throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void TypedValueFile::Load() {
    // Starting from an empty object means a file that cannot be read leaves a usable, empty store.
    values_ = json::object();
    auto bytes = AtomicFile::ReadWithRecovery(
        path_, [this](std::string_view b) { return IsValidDocument(b); }, *log_,
        [this](std::string_view b) { return Salvage(b); });
    if (!bytes) {
        return;
    }
    json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_object() && doc.contains("values")) {
        values_ = std::move(doc["values"]);
    }
}

bool TypedValueFile::Has(std::string_view key) const {
    return values_.contains(std::string(key));
}

// Returns copies, so EraseAll and RemoveFiles can still name the keys after values_ is emptied.
// The order is sorted, as the JSON library keeps objects in a std::map by default.
std::vector<std::string> TypedValueFile::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : values_.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Returns a pointer into values_, so it must not be kept across a change to the store.
const json* TypedValueFile::Find(std::string_view key, Type want) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) {
        return nullptr;
    }
    const std::string& held = (*it)["type"].get_ref<const std::string&>();
    // An int entry also serves a request for a long, since its number always fits; a long entry
    // does not serve an int.
    if (held == TypeTag(want) || (want == Type::Long && held == TypeTag(Type::Int))) {
        return &*it;
    }
    log_->Warning("{}: '{}' holds a {}, not a {}; using the default", path_, key, held,
                  TypeTag(want));
    return nullptr;
}

bool TypedValueFile::Flush() {
    json doc = {{"format", format_}, {"version", kVersion}, {"values", values_}};
    return AtomicFile::WriteAtomically(path_, Serialize(doc), *log_);
}

// Expects values_ to hold the change already; keys says which entries it touched. An empty list
// means a write for the sake of owed keys.
bool TypedValueFile::Commit(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        // Noted before the write, so a failure leaves the keys owed, and without duplicates when
        // the same key fails repeatedly.
        if (std::find(unwritten_.begin(), unwritten_.end(), key) == unwritten_.end()) {
            unwritten_.push_back(key);
        }
    }
    if (!Flush()) {
        return false;
    }
    // Owed changes went down with this write; the listener hears of the ones asked for now,
    // or, for a write of what was owed alone, of those.
    const std::vector<std::string> told = keys.empty() ? std::move(unwritten_) : keys;
    // Cleared before the listener runs. If writing a failed and writing b now succeeds, the file
    // holds both, the listener hears of b, and nothing stays owed.
    unwritten_.clear();
    if (listener_) {
        for (const std::string& key : told) {
            auto it = values_.find(key);
            // A key that is no longer in values_ was erased, and null tells the listener so.
            listener_(key, it != values_.end() ? *it : json());
        }
    }
    return true;
}

// With nothing owed it returns true without touching the disk.
bool TypedValueFile::WriteUnwritten() {
    return unwritten_.empty() || Commit({});
}

// Memory takes the entry before the write and keeps it on failure, so false means the disk is
// behind, not that the value was refused.
bool TypedValueFile::PutEntry(std::string_view key, json entry) {
    values_[std::string(key)] = std::move(entry);
    return Commit({std::string(key)});
}

template <typename T>
bool TypedValueFile::Put(std::string_view key, const T& value) {
    static_assert(kSupported<T>, "TypedValueFile holds int32, int64, float, bool and string");
    json v;
    // Floats need their own path because the JSON library would write NaN and infinities as null,
    // which would not load as a float.
    if constexpr (std::is_same_v<T, float>) {
        v = FloatToJson(value);
    } else {
        v = value;
    }
    return PutEntry(key, json{{"type", TypeTag(TypeOf<T>())}, {"value", std::move(v)}});
}

template <typename T>
T TypedValueFile::Get(std::string_view key, const T& fallback) const {
    static_assert(kSupported<T>, "TypedValueFile holds int32, int64, float, bool and string");
    const json* entry = Find(key, TypeOf<T>());
    if (entry == nullptr) {
        return fallback;
    }
    const json& v = (*entry)["value"];
    if constexpr (std::is_same_v<T, float>) {
        return FloatFromJson(v).value_or(fallback);
    } else {
        // Find has matched the tag, and the entry was validated on load or built by Put, so the
        // value has the right JSON kind.
        return v.get<T>();
    }
}

// The template bodies are in this source file, so other files can link only against the instances
// listed here. A newly supported type needs a Put and a Get line.
template bool TypedValueFile::Put<int32_t>(std::string_view, const int32_t&);
template bool TypedValueFile::Put<int64_t>(std::string_view, const int64_t&);
template bool TypedValueFile::Put<float>(std::string_view, const float&);
template bool TypedValueFile::Put<bool>(std::string_view, const bool&);
template bool TypedValueFile::Put<std::string>(std::string_view, const std::string&);
template int32_t TypedValueFile::Get<int32_t>(std::string_view, const int32_t&) const;
template int64_t TypedValueFile::Get<int64_t>(std::string_view, const int64_t&) const;
template float TypedValueFile::Get<float>(std::string_view, const float&) const;
template bool TypedValueFile::Get<bool>(std::string_view, const bool&) const;
template std::string TypedValueFile::Get<std::string>(std::string_view, const std::string&) const;

// Format clamps to years 1 to 9999, so the text written here always parses again; an instant
// outside that range reads back as the clamped one.
bool TypedValueFile::PutDateTimeMicros(std::string_view key, int64_t micros) {
    return PutEntry(
        key, json{{"type", TypeTag(Type::DateTime)}, {"value", IsoDateTime::Format(micros)}});
}

std::optional<int64_t> TypedValueFile::GetDateTimeMicros(std::string_view key) const {
    // The tag must be datetime: a plain string entry is refused even if its text is a valid date.
    const json* entry = Find(key, Type::DateTime);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return IsoDateTime::Parse((*entry)["value"].get_ref<const std::string&>());
}

bool TypedValueFile::PutRecord(std::string_view key, std::string_view typeName,
                               const json& record) {
    return PutEntry(key, json{{"type", TypeTag(Type::Record)},
                              {"typeName", std::string(typeName)},
                              {"value", record}});
}

std::optional<json> TypedValueFile::GetRecord(std::string_view key,
                                              std::string_view typeName) const {
    const json* entry = Find(key, Type::Record);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const std::string& held = (*entry)["typeName"].get_ref<const std::string&>();
    // The tag "json" is shared by all records, so the stored type name is what tells one kind from
    // another.
    if (held != typeName) {
        log_->Warning("{}: '{}' holds a {} record, not a {}; using the default", path_, key, held,
                      typeName);
        return std::nullopt;
    }
    return (*entry)["value"];
}

// RemoveFiles needs this because it writes no document and so does not pass through Commit.
void TypedValueFile::TellErased(const std::vector<std::string>& keys) const {
    if (!listener_) {
        return;
    }
    for (const std::string& key : keys) {
        listener_(key, json());
    }
}

// An absent key counts as success, with no write and no call to the listener.
bool TypedValueFile::Erase(std::string_view key) {
    if (values_.erase(std::string(key)) == 0) {
        return true;
    }
    return Commit({std::string(key)});
}

// Leaves a file with an empty values object, where RemoveFiles takes the file away. The names are
// gathered first, as Commit needs them for the listener.
bool TypedValueFile::EraseAll() {
    std::vector<std::string> keys = Keys();
    values_ = json::object();
    return Commit(keys);
}

bool TypedValueFile::RemoveFiles() {
    std::vector<std::string> keys = Keys();
    values_ = json::object();
    if (!AtomicFile::Remove(path_, *log_)) {
        return false;
    }
    // Nothing is owed to a file that is gone.
    for (std::string& key : unwritten_) {
        // An owed key may be missing from values_, for instance after an erase whose write failed.
        // With keys holding a and a, b owed, the listener is told of a and b once each.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(std::move(key));
        }
    }
    unwritten_.clear();
    TellErased(keys);
    return true;
}

}  // namespace platform
