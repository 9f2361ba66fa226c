/*
 * Does whole-file reads, writes, renames and deletes on top of standard streams and POSIX calls.
 * Before the real work each of these operations consults a process-wide table of failures planted
 * by tests, and a hit uses up one planted failure and returns an error. Writers create the parent
 * folder before that check, so even an injected write failure can leave a new folder behind. The
 * atomic write passes through a neighbouring temporary file and asks the table twice, once for the
 * write and once for the rename.
 */
#include "engine/Files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kInjected = "injected failure";

// Failures still owed to tests, keyed by operation and normalised path. `remaining` is touched
// only with `mutex` held, since file operations may run on several threads. A stored count is at
// least 1, because entries are erased on reaching 0.
struct Injection {
    std::mutex mutex;
    std::map<std::pair<FileOp, std::string>, int> remaining;
};

Injection& Injected() {
    // Built on first use, which the language makes thread-safe, so the table exists whichever
    // thread gets here first.
    static Injection state;
    return state;
}

// "a/./b" and "a//b" name the same file as "a/b" for injection.
std::string Key(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// Uses up one planted failure if there is one. With a count of 2, the first call leaves 1, the
// second reaches 0 and erases the entry, and the third returns false so the real operation runs.
bool TakeInjected(FileOp op, const std::string& path) {
    Injection& s = Injected();
    std::lock_guard lock(s.mutex);
    auto it = s.remaining.find({op, Key(path)});
    if (it == s.remaining.end()) return false;
    if (--it->second <= 0) s.remaining.erase(it);
    return true;
}

// A rename fails when either of its ends was injected; one count is used.
bool TakeInjectedMove(const std::string& from, const std::string& to) {
    // The short circuit keeps it to one count: when `from` matches, the count held for `to` is not
    // touched.
    return TakeInjected(FileOp::Move, from) || TakeInjected(FileOp::Move, to);
}

FileResult Fail(std::string error) { return FileResult{false, std::move(error)}; }

// Zero means the failing call left errno unset; strerror(0) would put a success text into an error
// message.
std::string Reason(int err) { return err != 0 ? std::strerror(err) : "unknown error"; }

FileResult EnsureParent(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name such as "save.dat" has no parent part, and asking for an empty folder path
    // to be created would be an error.
    if (parent.empty()) return {};
    std::error_code ec;
    fs::create_directories(parent, ec);
    // Tests `ec` and not the return value, which is also false when the folder already exists.
    if (ec) return Fail(fmt::format("write {}: cannot create folder {}: {}", path, parent.string(), ec.message()));
    return {};
}

// Writes all of `bytes` to `fd`, riding out short writes and signals.
bool WriteFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // Interrupted before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // Advances by what was accepted: if 10 bytes are asked for and 4 taken, the next call
        // starts at byte 4 with 6 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable; a failure here loses nothing already
// visible, so it is not reported.
void SyncFolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A path without a folder part lives in the working directory, so that is the folder to flush.
    if (parent.empty()) parent = ".";
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::string& path, std::string* error, uint64_t maxBytes) {
    auto fail = [&](std::string_view reason) -> std::optional<std::string> {
        if (error) *error = fmt::format("read {}: {}", path, reason);
        return std::nullopt;
    };
    auto tooLarge = [&](uint64_t size) {
        return fail(fmt::format("too large: {} bytes, the limit for this file is {}", size, maxBytes));
    };
    if (TakeInjected(FileOp::Read, path)) return fail(kInjected);

    std::error_code ec;
    // Checked up front because opening a directory for reading can succeed on Linux, with the
    // failure showing up only in the later read.
    if (fs::is_directory(path, ec)) return fail(Reason(EISDIR));
    if (maxBytes != kNoLimit) {
        const uintmax_t size = fs::file_size(path, ec);
        // If the size cannot be taken, carry on: the open below reports the reason, or the chunked
        // read enforces the limit.
        if (!ec && size > maxBytes) return tooLarge(size);
    }
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(Reason(errno));
    if (maxBytes == kNoLimit) {
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return fail(Reason(errno));
        return bytes;
    }
    // In chunks, so a file that grew after its size was taken is still
    // refused before it fills memory.
    std::string bytes;
    // Memory use stays within the limit plus one chunk, apart from string growth. With a limit of
    // 100000 and a file grown to 200000, the first chunk gives 65536 and passes, the second gives
    // 131072 and is refused; the message then names the bytes read so far.
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the fail state, yet gcount still tells how
        // many bytes arrived, so they are appended before the loop condition is tested.
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > maxBytes) return tooLarge(bytes.size());
    }
    // Only `bad` counts as an error here, since reaching the end of the file also sets the fail
    // bit.
    if (in.bad()) return fail(Reason(errno));
    return bytes;
}

FileResult Files::WriteAll(const std::string& path, std::string_view bytes) {
    if (FileResult made = EnsureParent(path); !made) return made;
    if (TakeInjected(FileOp::Write, path)) {
        // A torn write: the file was emptied and only part of the new bytes landed.
        std::ofstream torn(path, std::ios::binary | std::ios::trunc);
        torn.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
        return Fail(fmt::format("write {}: {}", path, kInjected));
    }

    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(fmt::format("write {}: {}", path, Reason(errno)));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may reach the system only now, so a full disk
    // can first show here.
    out.close();
    if (!out) return Fail(fmt::format("write {}: {}", path, Reason(errno)));
    return {};
}

FileResult Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    if (FileResult made = EnsureParent(path); !made) return made;
    if (TakeInjected(FileOp::Write, path)) return Fail(fmt::format("write {}: {}", path, kInjected));

    // Sits in the same folder as the target, because rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(fmt::format("write {}: {}", tmp, Reason(errno)));
    // Takes the error code as a parameter because the unlink inside may overwrite errno.
    auto abandon = [&](std::string_view step, int err) {
        ::unlink(tmp.c_str());
        return Fail(fmt::format("{} {}: {}", step, tmp, Reason(err)));
    };
    // The data is flushed before the rename. Otherwise a power loss could leave the new name
    // pointing at incomplete content.
    if (!WriteFully(fd, bytes) || ::fsync(fd) != 0) {
        // Saved before close, which may change errno.
        const int err = errno;
        ::close(fd);
        return abandon("write", err);
    }
    if (::close(fd) != 0) return abandon("write", errno);

    if (TakeInjectedMove(tmp, path)) {
        ::unlink(tmp.c_str());
        return Fail(fmt::format("move {} to {}: {}", tmp, path, kInjected));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return Fail(fmt::format("move {} to {}: {}", tmp, path, Reason(err)));
    }
    SyncFolderOf(path);
    return {};
}

FileResult Files::Delete(const std::string& path) {
    if (TakeInjected(FileOp::Delete, path)) return Fail(fmt::format("delete {}: {}", path, kInjected));
    std::error_code ec;
    fs::remove(path, ec);
    // Removing a missing file returns false without setting `ec`, which is why only `ec` decides.
    if (ec) return Fail(fmt::format("delete {}: {}", path, ec.message()));
    return {};
}

// Creates no parent folder for `to`, unlike the writes; a missing one makes the rename fail.
FileResult Files::Move(const std::string& from, const std::string& to) {
    if (TakeInjectedMove(from, to)) return Fail(fmt::format("move {} to {}: {}", from, to, kInjected));
    // rename(2) replaces an existing target in one step, so there is no
    // moment at which neither the old nor the new file sits at `to`.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Fail(fmt::format("move {} to {}: {}", from, to, Reason(errno)));
    return {};
}

FileResult Files::MoveAside(const std::string& path, std::string* sidePath) {
    std::string side = path + ".unreadable";
    // Takes the first free name: with ".unreadable" and ".unreadable.1" present, the file goes to
    // ".unreadable.2". On a failed move `sidePath` is left as it was.
    for (int n = 1; Exists(side); ++n) side = path + ".unreadable." + std::to_string(n);
    FileResult moved = Move(path, side);
    if (moved && sidePath) *sidePath = side;
    return moved;
}

void Files::InjectFailure(FileOp op, const std::string& path, int count) {
    Injection& s = Injected();
    std::lock_guard lock(s.mutex);
    if (count <= 0)
        s.remaining.erase({op, Key(path)});
    else
        s.remaining[{op, Key(path)}] = count;
}

void Files::ClearInjectedFailures() {
    Injection& s = Injected();
    std::lock_guard lock(s.mutex);
    s.remaining.clear();
}

}  // namespace engine
