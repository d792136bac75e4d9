// ScoreImportFile: other players' scores read from a text file (see docs/formats.md, "Score
// import file"). Every line is checked on its own: good lines are kept, each bad line is
// reported as "file:line: reason" and skipped, so one typo never loses a whole file. A reason
// quotes the field it is about escaped and cut short, so a file can never write control
// sequences or megabytes to the terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/DateTime.h"
#include "platform/gameservices/PlayerName.h"
#include "platform/gameservices/ServiceId.h"

namespace platform {

struct ImportedScore {
    std::string leaderboardId;
    std::string playerId;
    std::string alias;
    int64_t value = 0;
    engine::DateTime date;
    int line = 0;
};

class ScoreImportFile {
  public:
    static constexpr size_t kMaxIdLength = ServiceId::kMaxLength;
    static constexpr size_t kMaxAliasLength = PlayerName::kMaxLength;
    // Ids of this device's own player begin so; nobody else may claim them.
    static constexpr const char* kLocalPlayerPrefix = "local:";

    struct Result {
        std::vector<ImportedScore> scores;
        std::vector<std::string> errors;  // "file:line: reason"
        bool readable = true;             // false: the file could not be read at all
    };

    // Characters of a field quoted in a reason; a longer field is cut there.
    static constexpr size_t kQuotedLength = 40;

    // True when the service has this leaderboard; a line for any other board is a bad line.
    using BoardCheck = std::function<bool(std::string_view)>;

    static Result Read(const std::string& path, const BoardCheck& knowsBoard = {});
    // `name` stands for the file in messages.
    static Result Parse(std::string_view text, std::string_view name,
                        const BoardCheck& knowsBoard = {});
};

}  // namespace platform
