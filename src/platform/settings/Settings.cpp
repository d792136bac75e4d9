/*
 * Builds one JSON tree from the defaults and the user file, then answers typed lookups in it. Load
 * reads both files, strips the protected groups from the user's and merges the rest. Lookups go
 * through Find, which walks the dotted path; the getters add a strict type test, and the Require
 * methods add a log entry when a getter returns nothing.
 */
#include "platform/settings/Settings.h"

#include <limits>

#include "engine/core/Log.h"
#include "platform/settings/JsonText.h"

namespace platform {

using nlohmann::json;

std::optional<Settings> Settings::Load(const std::string& defaultsPath, const std::string& userPath,
                                       std::string* error) {
    auto defaults = JsonText::ReadFile(defaultsPath, error);
    if (!defaults) {
        return std::nullopt;
    }
    if (!defaults->is_object()) {
        if (error != nullptr) {
            *error = fmt::format("{}: settings must be a JSON object", defaultsPath);
        }
        return std::nullopt;
    }
    std::string source = defaultsPath;
    std::vector<std::string> notices;
    if (!userPath.empty()) {
        bool missing = false;
        // Kept apart from the caller's error, because ReadFile also reports a missing file, which
        // is acceptable here.
        std::string userError;
        auto user = JsonText::ReadFile(userPath, &userError, &missing);
        // A user file that exists but is unusable stops the load; an absent one leaves the
        // defaults as they are.
        if (!user && !missing) {
            if (error != nullptr) {
                *error = userError;
            }
            return std::nullopt;
        }
        if (user) {
            // A merge patch that is not an object replaces its whole target, so a user file
            // holding just 5 would wipe out every default.
            if (!user->is_object()) {
                if (error != nullptr) {
                    *error = fmt::format("{}: settings must be a JSON object", userPath);
                }
                return std::nullopt;
            }
            // This must come before the merge; afterwards the user's values could not be told from
            // the shipped ones, and a null would already have removed the group. erase returns how
            // many keys it removed, so a notice appears only when the group was present.
            for (const char* group : kShippedOnly) {
                if (user->erase(group) != 0) {
                    notices.push_back(fmt::format(
                        "{}: \"{}\" belongs to the game and cannot be changed here; ignored",
                        userPath, group));
                }
            }
            // For example, {"a":{"x":1,"y":2}} patched with {"a":{"y":null,"z":3}} becomes
            // {"a":{"x":1,"z":3}}.
            defaults->merge_patch(*user);
            source += " + " + userPath;
        }
    }
    Settings settings(std::move(*defaults), std::move(source));
    settings.notices_ = std::move(notices);
    return settings;
}

// The values are not checked to be an object; if they are not, every lookup finds nothing.
Settings Settings::FromJson(json values, std::string source) {
    return Settings(std::move(values), std::move(source));
}

// The result points into values_, so it must not outlive this object. For "gif.hostKey" the first
// pass looks up "gif" and sets start to 4; the second finds no further dot and returns the node
// under "hostKey".
const json* Settings::Find(std::string_view path) const {
    const json* node = &values_;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string part(
            path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
        // A path that leads through a number, string or array ends here. Array elements cannot be
        // addressed, nor can keys that contain a dot themselves.
        if (!node->is_object()) {
            return nullptr;
        }
        auto it = node->find(part);
        if (it == node->end()) {
            return nullptr;
        }
        node = &*it;
        if (dot == std::string_view::npos) {
            return node;
        }
        start = dot + 1;
    }
}

std::optional<std::string> Settings::GetString(std::string_view path) const {
    const json* v = Find(path);
    if (v == nullptr || !v->is_string()) {
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<int64_t> Settings::GetInt(std::string_view path) const {
    const json* v = Find(path);
    // The test is on the stored type, so 3.0 is refused although its value is whole.
    if (v == nullptr || !v->is_number_integer()) {
        return std::nullopt;
    }
    // The library stores non-negative parsed integers as unsigned. One above 9223372036854775807
    // would turn negative in the conversion below, so it is treated as absent.
    if (v->is_number_unsigned() &&
        v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return std::nullopt;
    }
    return v->get<int64_t>();
}

std::optional<double> Settings::GetFloat(std::string_view path) const {
    const json* v = Find(path);
    // Integers qualify too: 2 is returned as 2.0.
    if (v == nullptr || !v->is_number()) {
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<bool> Settings::GetBool(std::string_view path) const {
    const json* v = Find(path);
    // Only true and false qualify; 0, 1 and "true" do not.
    if (v == nullptr || !v->is_boolean()) {
        return std::nullopt;
    }
    return v->get<bool>();
}

// One message covers both cases because the getters do not tell them apart. After a merge, source_
// names both files.
void Settings::ReportMissing(std::string_view path, const char* type, engine::Log& log) const {
    log.Error("settings: '{}' is missing or is not {} (in {})", path, type, source_);
}

std::optional<std::string> Settings::RequireString(std::string_view path, engine::Log& log) const {
    auto v = GetString(path);
    if (!v) {
        ReportMissing(path, "a string", log);
    }
    return v;
}

// An integer too large for int64_t is reported here as well, since GetInt returns nothing for it.
std::optional<int64_t> Settings::RequireInt(std::string_view path, engine::Log& log) const {
    auto v = GetInt(path);
    if (!v) {
        ReportMissing(path, "an integer", log);
    }
    return v;
}

std::optional<double> Settings::RequireFloat(std::string_view path, engine::Log& log) const {
    auto v = GetFloat(path);
    if (!v) {
        ReportMissing(path, "a number", log);
    }
    return v;
}

std::optional<bool> Settings::RequireBool(std::string_view path, engine::Log& log) const {
    auto v = GetBool(path);
    // This tests whether a value is present, not the value itself, so a stored false is returned
    // without an error.
    if (!v) {
        ReportMissing(path, "true or false", log);
    }
    return v;
}

}  // namespace platform
