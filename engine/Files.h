#pragma once
// Files of the persistent data folder, by full path. Every operation reports
// failure with a message ("write <path>: <reason>") instead of throwing, and
// may be called from any thread. Writes create missing parent folders.
// Tests inject failures per operation and path to simulate full disks, torn
// writes and failed renames; damaged files are simply written as such.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileResult {
    bool ok = true;
    std::string error;  // what failed, for the log
    explicit operator bool() const { return ok; }
};

enum class FileOp { Read, Write, Delete, Move };

class Files {
public:
    static constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

    static bool Exists(const std::string& path);
    // Read the whole file; nullopt with `error` set on failure. A file longer
    // than `maxBytes` is not read at all (its size is checked first, and the
    // read stops past the limit should the file grow meanwhile): the error
    // then names its size and the limit.
    static std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr,
                                              uint64_t maxBytes = kNoLimit);
    // Replace the file's content (not atomic: the caller rotates names for
    // safety). An injected failure tears the write: the file is left holding
    // the first half of the new bytes.
    static FileResult WriteAll(const std::string& path, std::string_view bytes);
    // Write to `path` + ".tmp", flush to disk, then rename over `path`. On any
    // failure `path` keeps its old content and the temporary file is removed.
    // Injection: (Write, path) fails before anything is written; (Move, path)
    // fails the final rename.
    static FileResult WriteAtomic(const std::string& path, std::string_view bytes);
    // Deleting a file that is not there succeeds.
    static FileResult Delete(const std::string& path);
    // Rename `from` to `to`, deleting `to` first when it exists (done as one
    // rename, which replaces the target in a single step).
    static FileResult Move(const std::string& from, const std::string& to);
    // Moves a file that could not be read out of the way of the next write,
    // to "<path>.unreadable", or "<path>.unreadable.<n>" when earlier ones
    // are kept, so nothing the player had is overwritten. `sidePath` gets
    // where it went.
    static FileResult MoveAside(const std::string& path, std::string* sidePath = nullptr);

    // Failure injection: the next `count` operations of `op` on `path` fail
    // (replacing any count left for that pair; 0 removes it). Read is ReadAll,
    // Write is WriteAll and WriteAtomic, Move matches either end of a rename.
    // Paths are compared after lexical normalisation. Injections are global
    // to the process: a test clears them when it ends.
    static void InjectFailure(FileOp op, const std::string& path, int count = 1);
    static void ClearInjectedFailures();
};

}  // namespace engine
