// The rules for a file a command writes under a name the user chose (a
// build's program and C file, a bundle's files), and for the temporaries
// such writes and the package manager leave while they work:
// - a regular file, a symbolic link or a free name is replaced whole (a link
//   itself is replaced; the file it names is left alone), after the missing
//   folders above it are created; a file edited in place is the exception:
//   there a link is followed (`rewrite_output_file`);
// - a device, a FIFO or a socket, or a link to one, is written through as
//   it stands, as a compiler writing to /dev/null does; so is a name of one
//   of the process's own descriptors (/dev/stdout sent to a file);
// - a temporary is removed when the process is interrupted (SIGINT, SIGTERM,
//   SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing the console) as well as
//   on every other way out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "common/result.h"

namespace orlith::platform {

enum class OutputMode {
    data,
    program,  // executable (POSIX: mode 0777 less the umask)
};

// Whether `target` is written through rather than replaced.
bool writes_through(const std::filesystem::path& target);

// Whether `target` names what this process's standard output is (the same
// file, device or pipe: /dev/stdout, or the file standard output was sent
// to), so that what a command writes there lands in that stream.
bool is_standard_output(const std::filesystem::path& target);

// Creates the folders above `target` that do not exist yet.
Result<void> create_parent_folders(const std::filesystem::path& target);

namespace detail {
// Opens the existing `target` for writing and writes `bytes` through it.
Result<void> write_through(const std::filesystem::path& target, std::string_view bytes);
}  // namespace detail

// Writes `bytes` to `target` by the rules above. The error text is the
// operating system's reason.
Result<void> write_output_file(const std::filesystem::path& target, std::string_view bytes,
                               OutputMode mode = OutputMode::data);

// Writes `bytes` over an existing file a command edits in place (a
// project's "orlith.toml"): a symbolic link is followed, so the link stays
// and the file it names gets the new contents, keeping its permission bits;
// that file is replaced whole, or written through when it is a device, FIFO
// or socket.
Result<void> rewrite_output_file(const std::filesystem::path& target, std::string_view bytes);

// While it lives, `path` is removed if the process is interrupted; it is
// never removed otherwise (that stays with the owner). A tree is removed
// whole, an empty folder only while it is still empty; files and trees go
// before folders. Paths longer than the system's limit are not covered.
class RemoveOnInterrupt {
public:
    enum class What { file, tree, empty_folder };

    RemoveOnInterrupt(const std::filesystem::path& path, What what);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(RemoveOnInterrupt&& other) noexcept : slot_(other.slot_) { other.slot_ = nullptr; }
    RemoveOnInterrupt& operator=(RemoveOnInterrupt&&) = delete;
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

private:
    void* slot_ = nullptr;
};

// While it lives, an interruption is caught and passed on to the child
// process `id` (with `group`, to the process group it leads, which no
// terminal signals for us) and its end awaited (with `group`, the end of
// every process of the group; after two seconds they are killed) before the
// temporaries are removed and the process ends by the signal, so that no
// child writes on after us. Windows delivers console events to the children
// itself: there this does nothing.
class ForwardInterrupt {
public:
    explicit ForwardInterrupt(std::int64_t id, bool group = false);
    ~ForwardInterrupt();
    ForwardInterrupt(const ForwardInterrupt&) = delete;
    ForwardInterrupt& operator=(const ForwardInterrupt&) = delete;

private:
    void* slot_ = nullptr;
};

// While it lives, an interruption waits: it takes effect (the temporaries
// removed, the process ended by the signal) once this goes, so that steps
// that belong together, such as recording a dependency in "orlith.toml" and
// "orlith.lock" and keeping its folder, or making a scratch file and
// registering it for removal, happen all or not at all. On Windows the
// console event's handler waits for the hold to end (a closed console
// still ends the process once the system's own wait runs out).
class HoldInterrupts {
public:
    HoldInterrupts();
    ~HoldInterrupts();
    HoldInterrupts(const HoldInterrupts&) = delete;
    HoldInterrupts& operator=(const HoldInterrupts&) = delete;

private:
    std::uint64_t saved_[16] = {};  // the signal mask to restore
};

// A fresh, empty file in `folder`, named "." + `name` + ".build-" and sixteen
// random letters and digits + `suffix`, created exclusively (never through a
// link) for a tool to write into; removed when this object goes and on
// interruption. Files of that form for the same name and suffix last
// written an hour or more ago, left by a build that was killed outright,
// are removed first; younger ones may be another build's, and stay.
class ScratchFile {
public:
    static Result<ScratchFile> create(const std::filesystem::path& folder, std::string_view name,
                                      std::string_view suffix);
    ~ScratchFile();
    ScratchFile(ScratchFile&& other) noexcept : path_(std::move(other.path_)), guard_(std::move(other.guard_)) {
        other.path_.clear();
    }
    ScratchFile& operator=(ScratchFile&&) = delete;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    ScratchFile(std::filesystem::path path, RemoveOnInterrupt guard) : path_(std::move(path)), guard_(std::move(guard)) {}
    std::filesystem::path path_;
    RemoveOnInterrupt guard_;
};

}  // namespace orlith::platform
