/*
 * Builds one trace line at a time in a shared buffer and writes it out in a single call. Event
 * clears the buffer, writes the opening fields and hands back a Line; the chained field calls
 * append to the same buffer, and the Line's destructor has Finish close the object and write it.
 * Since the buffer is shared, one Line must be gone before the next Event starts. With no output
 * the Line holds a null trace and its field calls do nothing.
 */
#include "engine/trace/Trace.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

// The move constructor nulls its source, so a Line that is handed on is finished once, by its last
// holder.
Trace::Line::~Line() {
    if (trace_)
        trace_->Finish();
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
    if (trace_) {
        trace_->Key(key);
        AppendJsonString(trace_->buf_, value);
    }
    return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, int64_t value) {
    if (trace_) {
        trace_->Key(key);
        fmt::format_to(std::back_inserter(trace_->buf_), "{}", value);
    }
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
    if (trace_) {
        trace_->Key(key);
        AppendNumber(trace_->buf_, value);
    }
    return *this;
}

Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
    if (trace_) {
        trace_->Key(key);
        trace_->buf_.append(value ? std::string_view("true") : std::string_view("false"));
    }
    return *this;
}

Trace::Line& Trace::Line::Null(std::string_view key) {
    if (trace_) {
        trace_->Key(key);
        trace_->buf_.append(std::string_view("null"));
    }
    return *this;
}

// The text goes in unchecked, so it must be one complete JSON value or the whole line stops
// parsing.
Trace::Line& Trace::Line::Raw(std::string_view key, std::string_view json) {
    if (trace_) {
        trace_->Key(key);
        trace_->buf_.append(json);
    }
    return *this;
}

Trace::Line& Trace::Line::Json(std::string_view key, const nlohmann::json& value) {
    if (trace_) {
        trace_->Key(key);
        AppendJson(trace_->buf_, value);
    }
    return *this;
}

// A count of 0 gives [] and reads nothing from values.
Trace::Line& Trace::Line::Ints(std::string_view key, const int* values, size_t count) {
    if (trace_) {
        trace_->Key(key);
        trace_->buf_.push_back('[');
        for (size_t i = 0; i < count; ++i) {
            if (i)
                trace_->buf_.push_back(',');
            fmt::format_to(std::back_inserter(trace_->buf_), "{}", values[i]);
        }
        trace_->buf_.push_back(']');
    }
    return *this;
}

Trace::Line Trace::Event(std::string_view kind) {
    if (!out_)
        return Line(nullptr);
    buf_.clear();
    const double t = time_ ? time_->unscaledTime : 0.0;
    const double gt = time_ ? time_->time : 0.0;
    const int64_t f = time_ ? time_->frameCount : 0;
    // The object is left open for the fields to come: t 1.5, gt 0.75, f 90 and kind save give
    // {"t":1.5000,"gt":0.7500,"f":90,"ev":"save" with no closing brace.
    fmt::format_to(std::back_inserter(buf_), "{{\"t\":{:.4f},\"gt\":{:.4f},\"f\":{},\"ev\":", t, gt,
                   f);
    AppendJsonString(buf_, kind);
    // A save line marks a write that reached the disk; it must survive a kill right after.
    flushLine_ = kind == "save";
    return Line(this);
}

// The leading comma needs no first-field case, because Event has already written four fields.
void Trace::Key(std::string_view key) {
    buf_.push_back(',');
    AppendJsonString(buf_, key);
    buf_.push_back(':');
}

// Writes to out_ without a null check, so the output must stay set while a Line is open.
void Trace::Finish() {
    buf_.append(std::string_view("}\n"));
    std::fwrite(buf_.data(), 1, buf_.size(), out_);
    if (flushLine_)
        std::fflush(out_);
}

void Trace::Flush() {
    if (out_)
        std::fflush(out_);
}

void Trace::AppendJson(fmt::memory_buffer& buf, const nlohmann::json& value) {
    // The one writer of JSON values in the trace: a stray byte is replaced, never thrown at.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    buf.append(std::string_view(text));
}

void Trace::AppendJsonString(fmt::memory_buffer& buf, std::string_view s) {
    for (const char ch : s) {
        // The cast matters where char is signed: byte 0xC3 would read as -61 and miss this test.
        if (static_cast<unsigned char>(ch) >= 0x80) {
            // Text beyond ASCII goes through the JSON library, which checks its UTF-8.
            AppendJson(buf, nlohmann::json(std::string(s)));
            return;
        }
    }
    buf.push_back('"');
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                buf.append(std::string_view("\\\""));
                break;
            case '\\':
                buf.append(std::string_view("\\\\"));
                break;
            case '\n':
                buf.append(std::string_view("\\n"));
                break;
            case '\r':
                buf.append(std::string_view("\\r"));
                break;
            case '\t':
                buf.append(std::string_view("\\t"));
                break;
            default:
                if (c < 0x20) {
                    fmt::format_to(std::back_inserter(buf), "\\u{:04x}", c);
                } else {
                    buf.push_back(ch);
                }
        }
    }
    buf.push_back('"');
}

void Trace::AppendNumber(fmt::memory_buffer& buf, double value) {
    // JSON has no form for NaN or infinity; null keeps the line parseable.
    if (!std::isfinite(value)) {
        buf.append(std::string_view("null"));
        return;
    }
    // Below 1e15 a whole double is exact and fits int64_t, so 3.0 prints as 3; 1e15 itself falls
    // through and prints as 1e+15.
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        fmt::format_to(std::back_inserter(buf), "{}", static_cast<int64_t>(value));
        return;
    }
    // Six significant decimals are plenty for a trace and hide float noise.
    fmt::format_to(std::back_inserter(buf), "{:.6g}", value);
}

}  // namespace engine
