// DataDirectory: where the game keeps its files, following the XDG base directory rules:
// an explicit override wins, then an absolute $XDG_*_HOME (a relative one is ignored, as the
// rules require), then the usual place under $HOME. The environment is a function so that
// nothing here reads the real one unless asked to.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DataDirectory {
  public:
    static constexpr const char* kAppDirName = "quillbop";
    using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

    // The process environment, for the game itself.
    static EnvLookup ProcessEnvironment();

    // nullopt only when there is no override, no usable XDG variable and no $HOME.
    static std::optional<std::string> ResolveDataDir(const std::optional<std::string>& override,
                                                     const EnvLookup& env);
    static std::optional<std::string> ResolveConfigDir(const std::optional<std::string>& override,
                                                       const EnvLookup& env);
    static std::optional<std::string> ResolveStateDir(const std::optional<std::string>& override,
                                                      const EnvLookup& env);

    // Creates `dir` (and its parents) when missing and proves it writable by creating and
    // removing a file in it (probe files a killed start left behind are removed first). False
    // with a reason in `error` otherwise.
    static bool EnsureWritable(const std::string& dir, std::string* error);

  private:
    static std::optional<std::string> Resolve(const std::optional<std::string>& override,
                                              const EnvLookup& env, std::string_view variable,
                                              std::string_view homeRelative);
};

}  // namespace platform
