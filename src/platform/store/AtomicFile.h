// AtomicFile: whole-file writes that never leave a half-written or missing file behind, and
// reads that fall back to the last good copy. After a successful write `path` holds the new
// bytes and `path.bak` the bytes it held before; after a failed write `path` is untouched.
// A corrupt file is never deleted: when nothing better exists it is moved to `path.corrupt`.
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
    // rewritten from them and a warning logged). nullopt when neither is usable.
    static std::optional<std::string> ReadWithRecovery(const std::string& path,
                                                       const Validator& validate, engine::Log& log);

    // Reads a whole file; nullopt when it cannot be read. `errorNumber` gets errno then.
    static std::optional<std::string> ReadAll(const std::string& path, int* errorNumber = nullptr);

    // Removes `path` and `path.bak`; false when either exists and cannot be removed.
    static bool Remove(const std::string& path, engine::Log& log);

    // Test seam: every write consults the hook before each step. Pass nullptr to clear.
    static void SetFaultHookForTesting(FaultHook hook);

  private:
    static bool Write(const std::string& path, std::string_view bytes, bool keepBackup,
                      engine::Log& log);
};

}  // namespace platform
