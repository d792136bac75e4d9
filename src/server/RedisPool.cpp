/*
 * Runs each batch of commands on a connection no other thread holds: it queues them all, then
 * reads one reply per command in the same order and copies each into owned values. Idle
 * connections wait in a stack shared under the mutex, which is held only to push or pop, not while
 * dialing or waiting for Redis. A connection goes back on the stack only once all its replies have
 * been read; after a failed read it is freed instead.
 */
#include "server/RedisPool.h"

#include <hiredis.h>

namespace server {

namespace {

// Copies the reply, nested arrays included, so the result outlives freeReplyObject. A nil reply,
// and a type not listed here, stays Nil.
RedisValue Convert(const redisReply* r) {
    RedisValue v;
    switch (r->type) {
        case REDIS_REPLY_INTEGER:
            v.type = RedisValue::Type::Integer;
            v.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
            v.type = RedisValue::Type::String;
            v.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            v.type = RedisValue::Type::Status;
            v.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            v.type = RedisValue::Type::Error;
            v.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            v.type = RedisValue::Type::Array;
            for (size_t i = 0; i < r->elements; ++i)
                v.elements.push_back(Convert(r->element[i]));
            break;
        default:
            break;
    }
    return v;
}

}  // namespace

RedisPool::RedisPool(std::string host, int port) : host_(std::move(host)), port_(port) {}

RedisPool::~RedisPool() {
    for (redisContext* c : idle_)
        redisFree(c);
}

// The caller holds the connection alone and must either give it to Return or free it.
redisContext* RedisPool::Lease(std::string* error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            redisContext* c = idle_.back();
            idle_.pop_back();
            return c;
        }
    }
    const timeval timeout{2, 0};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (!c || c->err) {
        *error = c ? c->errstr : "cannot allocate a Redis connection";
        if (c)
            redisFree(c);
        return nullptr;
    }
    // The connect timeout covers only dialing; this one bounds later reads and writes, so a silent
    // Redis cannot hold a thread forever.
    redisSetTimeout(c, timeout);
    return c;
}

void RedisPool::Return(redisContext* c) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(c);
}

RedisResult RedisPool::Run(const std::vector<RedisCommand>& commands) {
    RedisResult result;
    redisContext* c = Lease(&result.error);
    if (!c)
        return result;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const RedisCommand& command : commands) {
        argv.clear();
        lengths.clear();
        for (const std::string& a : command) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        // hiredis copies the arguments into its output buffer, so both vectors can be reused for
        // the next command.
        redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    bool broken = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(c, &raw) != REDIS_OK || !raw) {
            result.error = c->errstr[0] ? c->errstr : "the Redis connection broke";
            broken = true;
            break;
        }
        auto* reply = static_cast<redisReply*>(raw);
        result.replies.push_back(Convert(reply));
        freeReplyObject(reply);
        // An error reply does not end the loop: a reply left unread would be taken as the answer
        // to the next lease's command.
        if (result.replies.back().type == RedisValue::Type::Error && result.error.empty())
            result.error = result.replies.back().text;
    }
    if (broken) {
        // Replies may still be on their way: the connection cannot be trusted again.
        redisFree(c);
        return result;
    }
    Return(c);
    result.ok = result.error.empty();
    return result;
}

}  // namespace server
