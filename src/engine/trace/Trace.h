// Trace: what happened in a game, as JSON lines. Each line opens with the real time, the game
// time and the frame number ({"t":..,"gt":..,"f":..,"ev":"kind", ...}); the writer formats
// numbers the same way on every run, so equal runs give byte-equal traces. Lines are built in
// one reused buffer; with no output set, writing a line costs almost nothing. Every text is
// written as valid UTF-8 whatever it holds (a stored name, a database row): a byte that is not
// part of a valid sequence becomes U+FFFD, so every line parses.
#pragma once

#include <fmt/format.h>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/time/GameTime.h"

namespace engine {

class Trace {
  public:
    class Line {
      public:
        explicit Line(Trace* trace) : trace_(trace) {}
        Line(Line&& other) noexcept : trace_(other.trace_) { other.trace_ = nullptr; }
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        ~Line();

        Line& Str(std::string_view key, std::string_view value);
        Line& Int(std::string_view key, int64_t value);
        Line& Num(std::string_view key, double value);
        Line& Bool(std::string_view key, bool value);
        Line& Null(std::string_view key);
        // A value that is already JSON text (built with AppendJsonString and AppendNumber).
        Line& Raw(std::string_view key, std::string_view json);
        // A JSON value, written compactly with its texts made valid UTF-8.
        Line& Json(std::string_view key, const nlohmann::json& value);
        Line& Ints(std::string_view key, const int* values, size_t count);

      private:
        Trace* trace_;
    };

    // Lines go to `out` (not owned); nullptr turns tracing off.
    void SetOutput(std::FILE* out) { out_ = out; }
    bool enabled() const { return out_ != nullptr; }
    void SetTime(const GameTime* time) { time_ = time; }

    Line Event(std::string_view kind);
    void Flush();

    // `s` as a JSON string; invalid UTF-8 becomes U+FFFD.
    static void AppendJsonString(fmt::memory_buffer& buf, std::string_view s);
    // `value` as compact JSON; invalid UTF-8 in its texts becomes U+FFFD.
    static void AppendJson(fmt::memory_buffer& buf, const nlohmann::json& value);
    // Numbers as the trace writes them: integers without a fraction, others shortest form.
    static void AppendNumber(fmt::memory_buffer& buf, double value);

  private:
    void Key(std::string_view key);
    void Finish();

    std::FILE* out_ = nullptr;
    const GameTime* time_ = nullptr;
    fmt::memory_buffer buf_;
    bool flushLine_ = false;
};

}  // namespace engine
