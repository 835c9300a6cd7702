#include "platform/output_file.h"

#include <chrono>
#include <random>
#include <string>
#include <system_error>

#include "platform/atomic_write.h"
#include "platform/fs.h"

namespace orlith::platform {

namespace fs = std::filesystem;

Result<void> create_parent_folders(const fs::path& target) {
    const fs::path parent = target.parent_path();
    if (parent.empty()) return Ok{};
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return err(ec.message());
    return Ok{};
}

Result<void> write_output_file(const fs::path& target, std::string_view bytes, OutputMode mode) {
    if (writes_through(target)) return detail::write_through(target, bytes);
    if (auto made = create_parent_folders(target); !made) return made;
    return mode == OutputMode::program ? write_executable_atomic(target, bytes) : write_file_atomic(target, bytes);
}

Result<void> rewrite_output_file(const fs::path& target, std::string_view bytes) {
    if (writes_through(target)) return detail::write_through(target, bytes);
    return rewrite_file_atomic(target, bytes);
}

namespace {

constexpr char kScratchAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kScratchRandomLength = 16;

// The hidden build files of `name` an earlier build left behind (one killed
// outright, whose compiler wrote on): regular files whose last write is an
// hour old, which no build still running writes, are removed. A younger
// one may belong to a build of the same output running now: it stays.
void remove_stale_scratch_files(const fs::path& folder, std::string_view name, std::string_view suffix) {
    const std::string prefix = "." + std::string(name) + ".build-";
    const auto stale_before = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = path_to_utf8(it->path().filename());
        if (file.size() != prefix.size() + kScratchRandomLength + suffix.size() || !file.starts_with(prefix) ||
            !file.ends_with(suffix)) {
            continue;
        }
        const std::string_view random = std::string_view(file).substr(prefix.size(), kScratchRandomLength);
        if (random.find_first_not_of(kScratchAlphabet) != std::string_view::npos) continue;
        std::error_code entry_ec;
        if (it->symlink_status(entry_ec).type() != fs::file_type::regular) continue;
        const auto written = it->last_write_time(entry_ec);
        if (!entry_ec && written < stale_before) fs::remove(it->path(), entry_ec);
    }
}

}  // namespace

Result<ScratchFile> ScratchFile::create(const fs::path& folder, std::string_view name, std::string_view suffix) {
    remove_stale_scratch_files(folder, name, suffix);
    std::random_device device;
    std::string reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string file = "." + std::string(name) + ".build-";
        for (std::size_t i = 0; i < kScratchRandomLength; ++i) {
            file += kScratchAlphabet[device() % (sizeof kScratchAlphabet - 1)];
        }
        file += suffix;
        const fs::path candidate = folder / path_from_utf8(file);
        // An interruption waits until the file is registered for removal,
        // so none can come between its making and the handler hearing of it.
        const HoldInterrupts held;
        Result<void> created = write_new_file(candidate, "");
        if (created) return ScratchFile(candidate, RemoveOnInterrupt(candidate, RemoveOnInterrupt::What::file));
        reason = created.error();
    }
    return err(reason);
}

ScratchFile::~ScratchFile() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
}

}  // namespace orlith::platform
