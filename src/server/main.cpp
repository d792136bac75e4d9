// quillbop-server: the shared leaderboards and achievements; see docs/server.md.
#include <csignal>
#include <cstdio>

#include "server/GameServer.h"

namespace {
server::GameServer* running = nullptr;
void OnSignal(int) {
    if (running)
        running->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    int exitCode = 2;
    auto settings = server::ServerSettings::FromCommandLine(argc, argv, &error, &exitCode);
    if (!settings) {
        if (!error.empty())
            std::fprintf(stderr, "quillbop-server: %s\n", error.c_str());
        return exitCode;
    }
    server::GameServer game(*settings, server::GameServer::SystemClock());
    const int port = game.Bind(&error);
    if (port < 0) {
        std::fprintf(stderr, "quillbop-server: %s\n", error.c_str());
        return 1;
    }
    // The one line a script waits for; the port is the chosen one when 0 was asked for.
    std::printf("quillbop-server: listening on %s:%d (redis %s:%d)\n", settings->listenHost.c_str(),
                port, settings->redisHost.c_str(), settings->redisPort);
    std::fflush(stdout);
    running = &game;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const bool ok = game.Serve();
    running = nullptr;
    return ok ? 0 : 1;
}
