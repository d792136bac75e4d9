// GameServer: the shared game service over HTTP and JSON, kept in Redis. Players sign in with
// the id and secret their device made; every other call needs the token that answers it. A
// player writes only their own scores and achievements, at most `reportsPerMinute` reports a
// minute; one client address (the peer, or the client a trusted proxy names) signs in at most
// `signInsPerMinute` times a minute; no connection holds a worker thread long; names follow the
// game's name rule; scores are whole numbers from 0 to `maxScore`; bodies above `maxBodyBytes` are
// refused. Each board is an all-time and a weekly sorted set (the week by the server's clock, its
// key expiring after the week). A report carrying a report id counts once however often it is sent.
// Every refusal is JSON
// {"error": code, "reason": text} with its HTTP status. Request data reaches Redis only as
// command arguments. Stateless apart from Redis: any number of servers may share one.
//
//   GameServer server(settings, [] { return time(nullptr); });
//   int port = server.Bind(&error);   // before Serve, so a caller knows the port
//   server.Serve();                   // until Stop() from another thread
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/ServerSettings.h"
#include "server/TrustedProxies.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class RedisPool;
class TokenSigner;

class GameServer {
  public:
    // Unix seconds; the server reads the time only from here.
    using Clock = std::function<int64_t()>;
    static Clock SystemClock();

    GameServer(ServerSettings settings, Clock clock);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listening socket; the port (the chosen one for port 0), or -1 with `error`.
    int Bind(std::string* error);
    // Answers requests until Stop(); false when it could not serve.
    bool Serve();
    void Stop();

  private:
    struct Call;
    void Route();
    // The address a request is counted under: its peer, or whom a trusted proxy forwarded.
    std::string ClientAddress(const httplib::Request& req) const;
    // Counts the sign-in against its client address's minute; refuses it past the limit.
    bool AdmitSignIn(Call& call);
    void SignIn(Call& call);
    void ReportScore(Call& call);
    void LoadBoard(Call& call);
    void ListAchievements(Call& call);
    void ReportAchievement(Call& call);
    bool Authenticate(Call& call);
    bool KnowsBoard(const std::string& id) const;
    bool KnowsAchievement(const std::string& id) const;
    void AddCors(const httplib::Request& req, httplib::Response& res) const;

    ServerSettings settings_;
    Clock clock_;
    std::unique_ptr<RedisPool> redis_;
    std::unique_ptr<TokenSigner> signer_;
    std::string proxyError_;  // settings are checked before a server is made; kept for Bind
    TrustedProxies proxies_;
    std::unique_ptr<httplib::Server> http_;
    std::atomic<bool> serving_{false};   // Serve has been entered
    std::atomic<bool> stopped_{false};   // Stop has been asked for
    std::atomic<bool> finished_{false};  // Serve has returned
};

}  // namespace server
