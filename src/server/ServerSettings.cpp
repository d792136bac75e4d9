/*
 * Builds one settings value in layers: the defaults, then the JSON file, then the environment's
 * secret and proxies, with the addresses and web directory taken from a flag or else its variable.
 * Flags and variables are gathered before the file is read, because they may name that file. The
 * merged result must pass Check before a caller gets it, and the first problem found ends the run
 * with its reason.
 */
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/gameservices/ServiceId.h"
#include "server/TokenSigner.h"
#include "server/TrustedProxies.h"

namespace server {

namespace {

// Goes to stdout for --help and is appended to the error for an unknown option.
const char* kUsage =
    "usage: quillbop-server [--listen HOST:PORT] [--redis HOST:PORT] [--settings FILE]\n"
    "                       [--web DIR]\n"
    "  --listen    where to answer (QUILLBOP_LISTEN; default 127.0.0.1:8080; port 0: any)\n"
    "  --redis     the Redis server (QUILLBOP_REDIS; default 127.0.0.1:6379)\n"
    "  --settings  JSON settings: secret, allowedOrigins, boards, achievements,\n"
    "              reportsPerMinute, signInsPerMinute, trustedProxies, workerThreads,\n"
    "              keepAliveSeconds, keepAliveRequests, readTimeoutSeconds,\n"
    "              writeTimeoutSeconds, queuedConnections (QUILLBOP_SERVER_SETTINGS)\n"
    "  --web       serve the built browser game from DIR (QUILLBOP_WEB)\n"
    "  The token secret comes from the settings file or QUILLBOP_SERVER_SECRET (32+ bytes);\n"
    "  QUILLBOP_TRUSTED_PROXIES (addresses or CIDR ranges, comma-separated) stands for\n"
    "  the file's trustedProxies.\n";

// An empty variable counts as unset, so it cannot blank out a value from the file or a default.
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v)
        return std::nullopt;
    return std::string(v);
}

}  // namespace

bool ServerSettings::ParseAddress(const std::string& text, std::string* host, int* port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    int p = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(begin, end, p);
    // from_chars stops at the first character that is not a digit, so "80x" parses as 80 but
    // leaves `at` short of `end` and is refused. It also accepts a minus sign, hence the lower
    // bound.
    if (ec != std::errc() || at != end || p < 0 || p > 65535)
        return false;
    *host = text.substr(0, colon);
    *port = p;
    return true;
}

// Overwrites only what the file names; other fields keep what `s` already held. On failure `s` may
// be partly changed, so the caller must drop it.
bool ServerSettings::ReadFile(const std::string& path, ServerSettings* s, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot read the settings file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so one test catches both cases.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        *error = path + ": not a JSON object";
        return false;
    }
    // An array replaces the defaults rather than adding to them, even when it is empty: "boards":
    // [] leaves no board, which Check then refuses.
    auto strings = [&j](const char* key, std::vector<std::string>* out) {
        if (!j.contains(key) || !j[key].is_array())
            return;
        out->clear();
        for (const auto& v : j[key])
            if (v.is_string())
                out->push_back(v.get<std::string>());
    };
    if (j.contains("secret") && j["secret"].is_string())
        s->secret = j["secret"].get<std::string>();
    strings("allowedOrigins", &s->allowedOrigins);
    strings("boards", &s->boards);
    strings("achievements", &s->achievements);
    if (j.contains("reportsPerMinute") && j["reportsPerMinute"].is_number_integer())
        s->reportsPerMinute = j["reportsPerMinute"].get<int>();
    if (j.contains("signInsPerMinute") && j["signInsPerMinute"].is_number_integer())
        s->signInsPerMinute = j["signInsPerMinute"].get<int>();
    // One entry that is not text fails the whole file, since the list decides whose forwarded
    // client address is believed. An empty list passes and means no proxies.
    if (j.contains("trustedProxies")) {
        const nlohmann::json& list = j["trustedProxies"];
        const bool strings = list.is_array() && std::all_of(list.begin(), list.end(),
                                                            [](auto& v) { return v.is_string(); });
        if (!strings) {
            *error = path + ": trustedProxies must be a list of addresses or CIDR ranges as text";
            return false;
        }
        s->trustedProxies = list.get<std::vector<std::string>>();
    }
    // Each row points into `s`, so a new whole-number setting needs a row here and its range in
    // Check.
    const struct {
        const char* key;
        int* value;
    } kWhole[] = {{"workerThreads", &s->workerThreads},
                  {"keepAliveSeconds", &s->keepAliveSeconds},
                  {"keepAliveRequests", &s->keepAliveRequests},
                  {"readTimeoutSeconds", &s->readTimeoutSeconds},
                  {"writeTimeoutSeconds", &s->writeTimeoutSeconds},
                  {"queuedConnections", &s->queuedConnections}};
    for (const auto& w : kWhole) {
        if (!j.contains(w.key))
            continue;
        const nlohmann::json& v = j[w.key];
        // Compared in 64 bits before narrowing: 4294967297 would otherwise become 1 and pass as a
        // valid count.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN ||
            v.get<int64_t>() > INT32_MAX) {
            *error = path + ": " + w.key + " must be a whole number";
            return false;
        }
        *w.value = v.get<int>();
    }
    return true;
}

// The exit code is set to 2 up front, so each failing return carries it and only --help changes it
// to 0. It still reads 2 on success, so it means something only when the result is nullopt.
std::optional<ServerSettings> ServerSettings::FromCommandLine(int argc, char** argv,
                                                              std::string* error, int* exitCode) {
    *exitCode = 2;
    // The variables fill these first and the flags below overwrite them, which is what makes a
    // flag win. A repeated flag keeps its last value.
    std::optional<std::string> listen = Env("QUILLBOP_LISTEN");
    std::optional<std::string> redis = Env("QUILLBOP_REDIS");
    std::optional<std::string> file = Env("QUILLBOP_SERVER_SETTINGS");
    std::optional<std::string> web = Env("QUILLBOP_WEB");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            *exitCode = 0;
            return std::nullopt;
        }
        // Points at the optional the flag fills, so the four flags share the code that takes their
        // value.
        std::optional<std::string>* target = a == "--listen"     ? &listen
                                             : a == "--redis"    ? &redis
                                             : a == "--settings" ? &file
                                             : a == "--web"      ? &web
                                                                 : nullptr;
        if (!target) {
            *error = "unknown option " + a + "\n" + kUsage;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            *error = a + " needs a value";
            return std::nullopt;
        }
        *target = argv[++i];
    }
    ServerSettings s;
    if (file && !ReadFile(*file, &s, error))
        return std::nullopt;
    // Must come after ReadFile, or the file's secret would replace the variable's.
    if (auto secret = Env("QUILLBOP_SERVER_SECRET"))
        s.secret = *secret;
    // Replaces the file's list and does not extend it. A value of just "," splits into no entries
    // and so switches the file's proxies off.
    if (auto proxies = Env("QUILLBOP_TRUSTED_PROXIES"))
        s.trustedProxies = SplitList(*proxies);
    if (listen && !ParseAddress(*listen, &s.listenHost, &s.listenPort)) {
        *error = "--listen: expected HOST:PORT, got " + *listen;
        return std::nullopt;
    }
    if (redis && !ParseAddress(*redis, &s.redisHost, &s.redisPort)) {
        *error = "--redis: expected HOST:PORT, got " + *redis;
        return std::nullopt;
    }
    s.webDir = web;
    if (const std::string why = s.Check(); !why.empty()) {
        *error = why;
        return std::nullopt;
    }
    return s;
}

// Returns the first problem found, and expects the fully merged settings: the secret may come from
// either the file or the environment.
std::string ServerSettings::Check() const {
    if (secret.size() < TokenSigner::kMinSecretLength)
        return "no token secret of at least 32 bytes: set \"secret\" in the settings file or "
               "QUILLBOP_SERVER_SECRET";
    if (reportsPerMinute < 1)
        return "reportsPerMinute must be at least 1";
    if (signInsPerMinute < 1)
        return "signInsPerMinute must be at least 1";
    if (boards.empty())
        return "no leaderboard in the settings";
    // An id a request path cannot name, or a store key should not hold, would never serve.
    for (const auto* ids : {&boards, &achievements})
        for (const std::string& id : *ids)
            if (const std::string why = platform::ServiceId::Check(id, "id \"" + id + "\"");
                !why.empty())
                return std::string(ids == &boards ? "boards" : "achievements") + ": " + why;
    std::string why;
    // Parsed only to learn whether the entries are valid; the result is not kept.
    if (!TrustedProxies::Parse(trustedProxies, &why))
        return why;
    const struct {
        const char* name;
        int value, least, most;
    } kBounds[] = {{"workerThreads", workerThreads, 1, 1024},
                   {"keepAliveSeconds", keepAliveSeconds, 1, 300},
                   {"keepAliveRequests", keepAliveRequests, 1, 100000},
                   {"readTimeoutSeconds", readTimeoutSeconds, 1, 300},
                   {"writeTimeoutSeconds", writeTimeoutSeconds, 1, 300},
                   {"queuedConnections", queuedConnections, 1, 100000}};
    // Both ends are allowed: keepAliveSeconds may be 1 or 300, but 0 and 301 are refused.
    for (const auto& b : kBounds)
        if (b.value < b.least || b.value > b.most)
            return std::string(b.name) + " must be from " + std::to_string(b.least) + " to " +
                   std::to_string(b.most);
    return {};
}

std::vector<std::string> ServerSettings::SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string entry;
    // The added comma ends the last entry, which would otherwise be lost.
    for (const char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!entry.empty())
                out.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return out;
}

}  // namespace server
