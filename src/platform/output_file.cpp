#include "platform/output_file.h"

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

Result<ScratchFile> ScratchFile::create(const fs::path& folder, std::string_view name, std::string_view suffix) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string file = "." + std::string(name) + ".build-";
        for (int i = 0; i < 16; ++i) file += alphabet[device() % (sizeof alphabet - 1)];
        file += suffix;
        const fs::path candidate = folder / path_from_utf8(file);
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
