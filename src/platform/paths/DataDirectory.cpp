/*
 * Works out the per-user folders for data, configuration and state by the XDG convention, and
 * tests that a folder can be written. The three public resolvers differ only in the variable and
 * the default under the home folder that they give to Resolve, which reads the environment through
 * the lookup passed in, so a caller can supply its own values. Resolving doesn't touch the disk;
 * EnsureWritable creates the folder and tries it with a probe file.
 */
#include "platform/paths/DataDirectory.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

DataDirectory::EnvLookup DataDirectory::ProcessEnvironment() {
    // The value is copied because getenv's memory can change with a later change of the
    // environment. A variable set to nothing comes back as an empty string, which Resolve treats
    // like an unset one.
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::optional<std::string> DataDirectory::Resolve(const std::optional<std::string>& override,
                                                  const EnvLookup& env, std::string_view variable,
                                                  std::string_view homeRelative) {
    // An override is taken as it stands, without kAppDirName added.
    if (override && !override->empty()) {
        return *override;
    }
    // XDG paths must be absolute, so a relative one is ignored: "data" with HOME "/home/u" leads
    // to the default under /home/u.
    if (auto base = env(variable); base && !base->empty() && base->front() == '/') {
        return (fs::path(*base) / kAppDirName).string();
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return (fs::path(*home) / fs::path(homeRelative) / kAppDirName).string();
    }
    return std::nullopt;
}

std::optional<std::string> DataDirectory::ResolveDataDir(const std::optional<std::string>& override,
                                                         const EnvLookup& env) {
    return Resolve(override, env, "XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> DataDirectory::ResolveConfigDir(
    const std::optional<std::string>& override, const EnvLookup& env) {
    return Resolve(override, env, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> DataDirectory::ResolveStateDir(
    const std::optional<std::string>& override, const EnvLookup& env) {
    return Resolve(override, env, "XDG_STATE_HOME", ".local/state");
}

namespace {
constexpr std::string_view kProbePrefix = ".write-probe-";
}  // namespace

bool DataDirectory::EnsureWritable(const std::string& dir, std::string* error) {
    auto fail = [error](std::string message) {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    if (dir.empty()) {
        return fail("no directory given");
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(dir, ec);
    if (ec) {
        return fail(fmt::format("cannot create directory {}: {}", dir, ec.message()));
    }
    if (!fs::is_directory(dir, ec)) {
        return fail(fmt::format("{} exists but is not a directory", dir));
    }
    // A kill between the probe's creation and its removal leaves it behind; the next start
    // clears such leftovers (only regular files of exactly the probe's name form).
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // The 6 is the length of the XXXXXX part that mkstemp fills in below.
        if (name.size() == kProbePrefix.size() + 6 &&
            name.compare(0, kProbePrefix.size(), kProbePrefix) == 0 && entry.is_regular_file(ec)) {
            fs::remove(entry.path(), ec);
        }
    }
    std::string probe = (fs::path(dir) / (std::string(kProbePrefix) + "XXXXXX")).string();
    // mkstemp writes the final name into probe, which the unlink below relies on.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return fail(fmt::format("directory {} is not writable: {}", dir, std::strerror(errno)));
    }
    // Creating a file can succeed where writing fails, for instance on a full disk, so two bytes
    // are written. errno is saved at once because close and unlink may overwrite it.
    bool wrote = ::write(fd, "ok", 2) == 2;
    int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) {
        return fail(
            fmt::format("directory {} is not writable: {}", dir, std::strerror(writeError)));
    }
    return true;
}

}  // namespace platform
