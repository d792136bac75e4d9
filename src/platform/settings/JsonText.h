// JsonText: parses JSON read from a file and, when it is malformed, says where: the error
// names the file, the line and the column of the fault. Never throws.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class JsonText {
  public:
    // `name` is the file the text came from; it opens every error.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view name,
                                               std::string* error);
    // Reads and parses a whole file. `missing` (optional) is set when the file does not exist,
    // which is not an error when the caller allows it.
    static std::optional<nlohmann::json> ReadFile(const std::string& path, std::string* error,
                                                  bool* missing = nullptr);
};

}  // namespace platform
