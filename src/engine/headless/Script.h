// Script: timed input for a headless game, one command per line:
//   <real seconds> <command> [arguments]      # comments run to the end of a line
// Parsing checks every line against the table of commands the app knows before the run
// starts, so a typo fails at once with the line that holds it instead of midway through.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
    int line = 0;
    double time = 0.0;
    std::string name;
    std::vector<std::string> args;
};

class Script {
  public:
    // Checks a command's arguments; returns an error text, or nullopt when they are fine.
    using Validator = std::function<std::optional<std::string>(const std::vector<std::string>&)>;
    using CommandTable = std::map<std::string, Validator, std::less<>>;

    // Parses `text`; on failure returns nullopt and sets `error` to "<source>:<line>: <why>".
    static std::optional<Script> Parse(std::string_view text, const CommandTable& commands,
                                       std::string_view source, std::string* error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // The commands due at real time `now` that have not run yet, in order.
    template <typename F>
    void RunDue(double now, F&& run) {
        while (next_ < commands_.size() && commands_[next_].time <= now + 1e-9) {
            run(commands_[next_++]);
        }
    }
    bool finished() const { return next_ >= commands_.size(); }

  private:
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};

}  // namespace engine
