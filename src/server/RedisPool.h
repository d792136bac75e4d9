// RedisPool: connections to one Redis server shared by the request threads. Every command is
// sent as an argument vector (RESP bulk strings), never as formatted text, so nothing a request
// carries can change which command runs. A connection that fails is dropped and the next lease
// dials again; a failed call answers with `ok` false and the reason.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace server {

// One reply, owned; the fields of nested replies are read through `elements`.
struct RedisValue {
    enum class Type { Nil, Integer, String, Status, Error, Array };
    Type type = Type::Nil;
    long long integer = 0;
    std::string text;  // String, Status and Error
    std::vector<RedisValue> elements;

    bool IsNil() const { return type == Type::Nil; }
};

struct RedisResult {
    bool ok = false;    // every command of the call was sent and answered
    std::string error;  // when not ok: the connection's or the first error reply's reason
    std::vector<RedisValue> replies;  // one per command
};

using RedisCommand = std::vector<std::string>;

class RedisPool {
  public:
    RedisPool(std::string host, int port);
    ~RedisPool();
    RedisPool(const RedisPool&) = delete;
    RedisPool& operator=(const RedisPool&) = delete;

    // Sends the commands in one round trip and waits for all replies. An error reply of one
    // command makes the result not ok; the others still ran.
    RedisResult Run(const std::vector<RedisCommand>& commands);
    RedisResult Run(const RedisCommand& command) { return Run(std::vector<RedisCommand>{command}); }

    const std::string& host() const { return host_; }
    int port() const { return port_; }

  private:
    redisContext* Lease(std::string* error);
    void Return(redisContext* c);

    std::string host_;
    int port_;
    std::mutex mutex_;
    std::vector<redisContext*> idle_;
};

}  // namespace server
