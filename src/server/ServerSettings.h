// ServerSettings: everything one run of the game server is told, from its command line, its
// environment (QUILLBOP_LISTEN, QUILLBOP_REDIS, QUILLBOP_SERVER_SECRET, QUILLBOP_WEB,
// QUILLBOP_SERVER_SETTINGS, QUILLBOP_TRUSTED_PROXIES) and its settings file, a flag winning over
// the variable and the variable over the file. The signing secret has no default: a server without
// one (or with a short one) does not start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerSettings {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8080;  // 0: any free port, printed at start
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    std::string secret;
    std::optional<std::string> webDir;        // serves the built page from here
    std::vector<std::string> allowedOrigins;  // cross-origin callers, exact "scheme://host[:port]"
    std::vector<std::string> boards = {"quillbop.score"};
    std::vector<std::string> achievements = {
        "quillbop.10points", "quillbop.20points",  "quillbop.30points", "quillbop.40points",
        "quillbop.50points", "quillbop.10times",   "quillbop.50times",  "quillbop.100times",
        "quillbop.500times", "quillbop.1000times", "quillbop.5000times"};
    int reportsPerMinute = 10;
    // Sign-ins from one client address (the connection's peer) a minute: enough for a
    // household or a school behind one address, too few to mint players in bulk.
    int signInsPerMinute = 30;
    // Proxies and load balancers (addresses or CIDR ranges) whose X-Forwarded-For names the
    // client; none by default, so the peer is the client.
    std::vector<std::string> trustedProxies;
    // Connections: each one holds a worker thread while it is open, so none may stay long.
    int workerThreads = 32;          // connections answered at once; the others wait their turn
    int keepAliveSeconds = 5;        // an open connection's wait for its next request
    int keepAliveRequests = 100;     // requests on one connection before the server closes it
    int readTimeoutSeconds = 5;      // a request's whole arrival, from its first byte
    int writeTimeoutSeconds = 5;     // an answer's whole delivery
    int queuedConnections = 512;     // connections waiting for a thread; more are refused (503)
    int64_t maxScore = 999'999'999;  // exact in a sorted set's double score
    size_t maxBodyBytes = 4096;
    int64_t tokenSeconds = 30 * 86400;
    int maxTop = 100;

    // Parses the command line and the environment; nullopt with `error` set (or with `exit`
    // set to 0 for --help) when the run should not go on.
    static std::optional<ServerSettings> FromCommandLine(int argc, char** argv, std::string* error,
                                                         int* exitCode);
    // Reads a JSON settings file over `base`; false with `error` set when it is unreadable or
    // a setting has the wrong type.
    static bool ReadFile(const std::string& path, ServerSettings* settings, std::string* error);
    // "host:port" into its parts; false when malformed.
    static bool ParseAddress(const std::string& text, std::string* host, int* port);
    // A list of trusted proxies as one text: entries separated by commas or spaces.
    static std::vector<std::string> SplitList(const std::string& text);
    // Empty when the settings can serve, else why not.
    std::string Check() const;
};

}  // namespace server
