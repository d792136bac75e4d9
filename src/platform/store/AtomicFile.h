// AtomicFile: whole-file writes that never leave a half-written or missing file behind, and
// reads that fall back to the last good copy. After a successful write `path` holds the new
// bytes and `path.bak` the bytes it held before; after a failed write `path` is untouched.
// A corrupt file is never deleted: when nothing better exists it is moved to `path.corrupt`.
// Reads take regular files only (a FIFO or a device in a file's place is refused, never waited
// on) and refuse files larger than a cap, so no file can hang or exhaust the game at start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace platform {

class AtomicFile {
  public:
    using Validator = std::function<bool(std::string_view bytes)>;
    // Makes what can be saved of a damaged file into valid bytes, or nullopt when nothing can.
    using Salvager = std::function<std::optional<std::string>(std::string_view bytes)>;
    // The largest file any reader takes: far above anything the game writes.
    static constexpr size_t kMaxReadBytes = 4u << 20;

    // The points at which a write can fail; tests inject failures at each of them.
    enum class Step { OpenTemp, WriteTemp, SyncTemp, Backup, Replace };
    // Returns the errno to fail `step` with, or 0 to let it run.
    using FaultHook = std::function<int(Step step)>;

    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
    static std::string CorruptPath(const std::string& path) { return path + ".corrupt"; }

    // Writes `bytes` to `path.tmp`, syncs it, keeps the current `path` as `path.bak`, renames
    // the temp file over `path` and syncs the directory. False (and an error logged naming the
    // path and the system's reason) when any step fails; `path` then still holds its old bytes.
    static bool WriteAtomically(const std::string& path, std::string_view bytes, engine::Log& log);

    // The bytes of `path` when they pass `validate`, else those of `path.bak` (then `path` is
    // rewritten from them and a warning logged). When neither is usable, what `salvage` (if
    // given) keeps of the damaged `path`; the damaged bytes go to `path.corrupt` either way.
    // nullopt when nothing is usable.
    static std::optional<std::string> ReadWithRecovery(const std::string& path,
                                                       const Validator& validate, engine::Log& log,
                                                       const Salvager& salvage = nullptr);

    // Reads a whole regular file of at most `maxBytes`; nullopt when it cannot be read.
    // `errorNumber` gets errno then (EINVAL: not a regular file, EFBIG: larger than the cap).
    static std::optional<std::string> ReadAll(const std::string& path, int* errorNumber = nullptr,
                                              size_t maxBytes = kMaxReadBytes);
    // The reason ReadAll failed with `errorNumber`, in words.
    static std::string ReadError(int errorNumber, size_t maxBytes = kMaxReadBytes);

    // Keeps `bytes` (a damaged or distrusted state of `path`) as `path.corrupt`, written
    // atomically; false with an error logged when that fails.
    static bool KeepAside(const std::string& path, std::string_view bytes, engine::Log& log);

    // Removes `path` and `path.bak`; false when either exists and cannot be removed.
    static bool Remove(const std::string& path, engine::Log& log);

    // Test seam: every write consults the hook before each step. Pass nullptr to clear.
    static void SetFaultHookForTesting(FaultHook hook);

  private:
    static bool Write(const std::string& path, std::string_view bytes, bool keepBackup,
                      engine::Log& log);
};

}  // namespace platform
