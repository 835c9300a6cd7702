/*
 * Writes files on Windows so that a reader sees either the old contents or the new, never a
 * partial file. The bytes go into a freshly created temporary beside the target, which is then
 * moved over it. Executables and rewrites of an existing file take the same path; a rewrite first
 * resolves links to the real file. write_new_file instead writes straight into a file that must
 * not exist yet, and deletes it again if the write fails.
 */
#include <windows.h>
#include <bcrypt.h>

#include <string>

#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/output_file.h"
#include "platform/wide_text_win32.h"

namespace orlith::platform {
namespace {

// Each of the 16 random bytes picks a letter or digit by its remainder modulo 36; a byte of 40,
// say, gives index 4, which is 'e'.
std::string random_suffix() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[16] = {};
    BCryptGenRandom(nullptr, raw, sizeof raw, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    std::string suffix;
    for (unsigned char byte : raw) suffix += alphabet[byte % (sizeof alphabet - 1)];
    return suffix;
}

}  // namespace

Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                               bool owner_only, Durability durability) {
    (void)owner_only;  // a file in the user's own folders inherits the owner's access list
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string base = path_to_utf8(target.filename());

    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    // The temporary sits in the target's own folder, so the final move stays on one volume; for
    // notes.txt it is named .notes.txt.tmp- followed by the suffix. Only a name collision tries
    // again, up to 100 times, and any other error returns at once.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = folder / path_from_utf8("." + base + ".tmp-" + random_suffix());
        // CREATE_NEW fails on any existing name, links included.
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return err(system_error_text(GetLastError()));
    }
    if (file == INVALID_HANDLE_VALUE) return err(system_error_text(ERROR_FILE_EXISTS));
    const RemoveOnInterrupt interrupted(temp, RemoveOnInterrupt::What::file);

    DWORD failure = 0;
    std::string_view rest = bytes;
    while (failure == 0 && !rest.empty()) {
        // Each call writes at most 1 GiB so the count fits a DWORD; 3 GiB takes three calls, and a
        // failed call ends the loop.
        const DWORD chunk = rest.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(rest.size());
        DWORD written = 0;
        if (!WriteFile(file, rest.data(), chunk, &written, nullptr)) failure = GetLastError();
        rest.remove_prefix(written);
    }
    if (failure == 0 && durability == Durability::flushed && !FlushFileBuffers(file)) failure = GetLastError();
    // The handle is closed before the move because the file was opened with no sharing, so it
    // could not be renamed while this handle stayed open.
    CloseHandle(file);
    if (failure == 0 &&
        !MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | (durability == Durability::flushed ? MOVEFILE_WRITE_THROUGH : 0)))
        failure = GetLastError();
    if (failure != 0) {
        // On any failure the target is left as it was and the temporary is deleted.
        DeleteFileW(temp.c_str());
        return err(system_error_text(failure));
    }
    return Ok{};
}

Result<void> write_executable_atomic(const std::filesystem::path& target, std::string_view bytes) {
    return write_file_atomic(target, bytes);
}

Result<void> rewrite_file_atomic(const std::filesystem::path& existing, std::string_view bytes) {
    // Through a link to the file it names; the new file inherits the folder's
    // access list like the one it replaces.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(existing, error);
    if (error) return err(error.message());
    return write_file_atomic(real, bytes);
}

Result<void> write_new_file(const std::filesystem::path& target, std::string_view bytes) {
    // CREATE_NEW fails on any existing name, links included.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return err(system_error_text(GetLastError()));
    DWORD failure = 0;
    std::string_view rest = bytes;
    while (failure == 0 && !rest.empty()) {
        const DWORD chunk = rest.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(rest.size());
        DWORD written = 0;
        if (!WriteFile(file, rest.data(), chunk, &written, nullptr)) failure = GetLastError();
        rest.remove_prefix(written);
    }
    CloseHandle(file);
    if (failure != 0) {
        DeleteFileW(target.c_str());
        return err(system_error_text(failure));
    }
    return Ok{};
}

}  // namespace orlith::platform
