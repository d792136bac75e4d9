#include "platform/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace platform {

namespace {

AtomicFile::FaultHook& Hook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

// The errno a test wants `step` to fail with, else 0.
int Injected(AtomicFile::Step step) {
    const auto& hook = Hook();
    return hook ? hook(step) : 0;
}

std::string Reason(int errorNumber) {
    return std::strerror(errorNumber);
}

// Writes and syncs a whole new file; 0 or the errno of the first failure. A partial file is
// removed so that nothing half-written is left behind.
int WriteSynced(const std::string& path, std::string_view bytes, bool injectFaults) {
    int injected = injectFaults ? Injected(AtomicFile::Step::OpenTemp) : 0;
    if (injected != 0) {
        return injected;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    int failure = injectFaults ? Injected(AtomicFile::Step::WriteTemp) : 0;
    size_t done = 0;
    while (failure == 0 && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failure = errno;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (failure == 0) {
        failure = injectFaults ? Injected(AtomicFile::Step::SyncTemp) : 0;
    }
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(path.c_str());
    }
    return failure;
}

// Keeps the current file as the backup without ever removing the current file: a hard link
// when the file system has them, a copy otherwise. 0 or an errno.
int KeepBackup(const std::string& path) {
    if (int injected = Injected(AtomicFile::Step::Backup); injected != 0) {
        return injected;
    }
    const std::string backup = AtomicFile::BackupPath(path);
    const std::string staging = backup + ".tmp";
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        int readError = 0;
        auto current = AtomicFile::ReadAll(path, &readError);
        if (!current) {
            return readError;
        }
        if (int e = WriteSynced(staging, *current, false); e != 0) {
            return e;
        }
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        int e = errno;
        ::unlink(staging.c_str());
        return e;
    }
    return 0;
}

// Makes the renames durable. Some file systems cannot sync a directory; that is not a failure.
void SyncDirectoryOf(const std::string& path, engine::Log& log) {
    // Built in one expression: assigning "." afterwards trips GCC 12's -Wrestrict at -O3.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string dir = parent.empty() ? std::string(1, '.') : parent.string();
    int fd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        log.Warning("could not sync directory {} after writing {}: {}", dir, path, Reason(errno));
    }
    ::close(fd);
}

// Only a regular file is worth keeping as the last good copy: a FIFO or a device in its place
// is simply replaced.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void AtomicFile::SetFaultHookForTesting(FaultHook hook) {
    Hook() = std::move(hook);
}

std::optional<std::string> AtomicFile::ReadAll(const std::string& path, int* errorNumber,
                                               size_t maxBytes) {
    auto fail = [errorNumber](int e) -> std::optional<std::string> {
        if (errorNumber != nullptr) {
            *errorNumber = e;
        }
        return std::nullopt;
    };
    // Non-blocking, so a FIFO in a file's place does not wait for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return fail(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(EINVAL);
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(EFBIG);
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int e = errno;
            ::close(fd);
            return fail(e);
        }
        if (n == 0) {
            break;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(EFBIG);
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::string AtomicFile::ReadError(int errorNumber, size_t maxBytes) {
    if (errorNumber == EINVAL) {
        return "not a regular file";
    }
    if (errorNumber == EFBIG) {
        return fmt::format("larger than {} bytes", maxBytes);
    }
    return Reason(errorNumber);
}

bool AtomicFile::WriteAtomically(const std::string& path, std::string_view bytes,
                                 engine::Log& log) {
    return Write(path, bytes, true, log);
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, bool keepBackup,
                       engine::Log& log) {
    const std::string temp = TempPath(path);
    if (int e = WriteSynced(temp, bytes, true); e != 0) {
        log.Error("could not write {}: {} (the previous file is kept)", path, Reason(e));
        return false;
    }
    if (keepBackup && IsRegularFile(path)) {
        if (int e = KeepBackup(path); e != 0) {
            // The new bytes are safe in the temp file; a stale backup beats losing them.
            log.Warning("could not keep {} as last good copy {}: {}", path, BackupPath(path),
                        Reason(e));
        }
    }
    int replaceError = Injected(Step::Replace);
    if (replaceError == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        replaceError = errno;
    }
    if (replaceError != 0) {
        ::unlink(temp.c_str());
        log.Error("could not write {}: {} (the previous file is kept)", path, Reason(replaceError));
        return false;
    }
    SyncDirectoryOf(path, log);
    return true;
}

std::optional<std::string> AtomicFile::ReadWithRecovery(const std::string& path,
                                                        const Validator& validate, engine::Log& log,
                                                        const Salvager& salvage) {
    int mainError = 0;
    std::optional<std::string> main = ReadAll(path, &mainError);
    if (main && validate(*main)) {
        return main;
    }
    const std::string backup = BackupPath(path);
    if (main) {
        log.Warning("{} is damaged; looking for its last good copy {}", path, backup);
    } else if (mainError != ENOENT) {
        log.Warning("could not read {}: {}; looking for its last good copy {}", path,
                    ReadError(mainError), backup);
    }

    std::optional<std::string> good = ReadAll(backup);
    if (good && !validate(*good)) {
        good.reset();
    }
    // The damaged bytes are the player's; keep them where someone can look at them. A file
    // refused unread (too large, not a regular file) goes aside too, so no write replaces it.
    const bool refused = !main && (mainError == EFBIG || mainError == EINVAL);
    if ((main || refused) && ::rename(path.c_str(), CorruptPath(path).c_str()) != 0) {
        log.Error("could not move damaged {} aside to {}: {}", path, CorruptPath(path),
                  Reason(errno));
    }
    if (!good && main && salvage) {
        if (std::optional<std::string> kept = salvage(*main); kept && validate(*kept)) {
            log.Warning("{} has no good copy; kept its readable entries (damaged file kept as {})",
                        path, CorruptPath(path));
            Write(path, *kept, false, log);
            return kept;
        }
    }
    if (!good) {
        if (main || refused) {
            log.Warning("{} has no good copy; moved the damaged file to {} and starting afresh",
                        path, CorruptPath(path));
        }
        return std::nullopt;
    }
    log.Warning("recovered {} from its last good copy {}{}", path, backup,
                main ? fmt::format(" (damaged file kept as {})", CorruptPath(path)) : "");
    // Rewrite without touching the backup: it is the only good copy until this lands.
    Write(path, *good, false, log);
    return good;
}

bool AtomicFile::KeepAside(const std::string& path, std::string_view bytes, engine::Log& log) {
    return Write(CorruptPath(path), bytes, false, log);
}

bool AtomicFile::Remove(const std::string& path, engine::Log& log) {
    bool ok = true;
    for (const std::string& p : {path, BackupPath(path), TempPath(path)}) {
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
            log.Error("could not delete {}: {}", p, Reason(errno));
            ok = false;
        }
    }
    return ok;
}

}  // namespace platform
