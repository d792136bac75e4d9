// TraceCapture: collects an engine's trace in a temporary file, for tests to read back.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// Collects the trace of an engine in a temporary file.
class TraceCapture {
  public:
    // tmpfile gives an unnamed file that disappears when closed, so there is no path to clean up.
    explicit TraceCapture(engine::Engine& e) : engine_(e), file_(std::tmpfile()) {
        engine_.trace().SetOutput(file_);
    }
    ~TraceCapture() {
        // The engine must let go of the file before it is closed, or later trace output would go
        // to a dead handle. The capture therefore has to be destroyed before its engine.
        engine_.trace().SetOutput(nullptr);
        if (file_)
            std::fclose(file_);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<nlohmann::json> Events(const std::string& kind) {
        std::vector<nlohmann::json> out;
        // Flush the trace first, then the C stream. The stream is also used for writing, and C
        // requires a flush or a reposition before switching to reading.
        engine_.trace().Flush();
        std::fflush(file_);
        std::rewind(file_);
        std::string line;
        for (int ch = std::fgetc(file_); ch != EOF; ch = std::fgetc(file_)) {
            if (ch != '\n') {
                line.push_back(static_cast<char>(ch));
                continue;
            }
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("ev", std::string()) == kind)
                out.push_back(j);
            line.clear();
        }
        // Returns to the end so that later trace lines are appended, not written over the earlier
        // ones, and Events can be called again.
        std::fseek(file_, 0, SEEK_END);
        return out;
    }

  private:
    engine::Engine& engine_;
    std::FILE* file_;
};
