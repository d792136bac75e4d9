// Settings, the localization table, leaderboard records and the headless script: text a player,
// a tool or a server hands the game.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "app/ScriptCommands.h"
#include "engine/core/Log.h"
#include "engine/headless/Script.h"
#include "game/ZuLeaderboardUserData.h"
#include "platform/localization/Localization.h"
#include "platform/settings/Settings.h"

namespace qbfuzz {

namespace {

// A mix of paths: some name single values in the defaults below, "ads" names a whole object, and
// the last three have empty segments.
const char* const kPaths[] = {"app.targetFrameRate",
                              "gif.hostKey",
                              "obscured.intKey",
                              "protectedStore.secret",
                              "ads",
                              "",
                              ".",
                              "a..b"};

// Asks for each path as each type, so most reads meet a value of the wrong kind or none. The
// results are dropped: only a crash or sanitizer report matters.
void ReadAll(const platform::Settings& s) {
    for (const char* p : kPaths) {
        (void)s.GetString(p);
        (void)s.GetInt(p);
        (void)s.GetFloat(p);
        (void)s.GetBool(p);
    }
}

}  // namespace

int SettingsInput(const uint8_t* data, size_t size) {
    // The input is the player's override merged over a small defaults file, and then the
    // defaults themselves.
    static const std::string defaults = [] {
        // Written once per process; later inputs replace only settings.json, so the defaults stay
        // the same for each run.
        const std::string text =
            R"({"app":{"targetFrameRate":50},"gif":{"hostKey":"k"},"obscured":{"intKey":7},)"
            R"("protectedStore":{"secret":"s"},"ads":{"on":true}})";
        return WriteScratch("defaults.json", reinterpret_cast<const uint8_t*>(text.data()),
                            text.size());
    }();
    const std::string user = WriteScratch("settings.json", data, size);
    std::string error;
    // Input that Load rejects is a normal outcome, so the reads are just skipped.
    if (auto s = platform::Settings::Load(defaults, user, &error))
        ReadAll(*s);
    if (auto s = platform::Settings::Load(user, "", &error))
        ReadAll(*s);
    return 0;
}

int LocalizationInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratch("terms.json", data, size);
    engine::Log log;
    std::string error;
    auto table = platform::Localization::Load(path, log, &error);
    if (!table)
        return 0;
    // The loop walks its own copy of the list, so it does not depend on what SetLanguage does to
    // the table.
    const std::vector<std::string> languages = table->Languages();
    for (const std::string& language : languages) {
        table->SetLanguage(language);
        (void)table->Get("Rate/Title");
        (void)table->Get("");
    }
    // Unless the input itself defines "zz", this asks for a language the table does not have.
    table->SetLanguage("zz");
    return 0;
}

int LeaderboardInput(const uint8_t* data, size_t size) {
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value. A thrown exception would escape the entry and count as a fault.
    const auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded())
        return 0;
    // The check is that ToJson writes something FromJson accepts again; the field values of the
    // two records are not compared.
    if (auto d = ZuLeaderboardUserData::FromJson(j)) {
        // What was accepted must survive its own round trip.
        if (!ZuLeaderboardUserData::FromJson(d->ToJson()))
            __builtin_trap();
    }
    return 0;
}

int ScriptInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = engine::Script::Parse(text, ScriptCommands::Table(), "fuzz", &error);
    if (script) {
        // Starts far below ordinary script times so the first command passes. Equal times are
        // allowed: 1.0, 1.0, 2.5 passes, while 2.0 followed by 1.5 traps.
        double last = -1e300;
        for (const engine::ScriptCommand& c : script->commands()) {
            // Accepted times never go back.
            if (c.time < last)
                __builtin_trap();
            last = c.time;
        }
    }
    return 0;
}

}  // namespace qbfuzz
