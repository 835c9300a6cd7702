/*
 * Checks, reads and writes a project's manifest and lock file, and supplies the unpacking,
 * checksum and cleanup helpers that add and install use. A manifest edit is made on its text, then
 * parsed back and accepted only if it equals the intended manifest; prepare_record first screens
 * every value for characters the writers cannot quote. store then saves that text, updates the
 * caller's manifest and lock, and writes the lock file. Rollback collects trees to delete and
 * folders to delete when empty, acting on destruction unless kept. unpack_to_staging and
 * download_and_unpack register their targets with it, so a failure leaves no partial tree.
 */
#include "package_manager/project_files.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "bundler/bundler.h"
#include "bundler/package_name.h"
#include "cache/cache.h"
#include "checksum/sha256.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "registry/api.h"

namespace orlith::package_manager::detail {

namespace {

// A C0 or C1 control character, or DEL.
bool has_control(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x00–0x1F and DEL (0x7F) are the single-byte controls.
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    // C1 control characters in their UTF-8 form.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

// The first part of `reread` that differs from `intended`, as a message
// naming the entry being written or the one it would damage.
std::string first_difference(const OrlithManifest& intended, const OrlithManifest& reread, const std::string& name,
                             std::string_view verb) {
    const std::string shown = "Cannot " + std::string(verb) + " dependency '" + bundler::escape_controls(name) + "': ";
    // Lost or changed entries are reported before gained ones. The entry being written is skipped,
    // because its change is the intended one. When only that entry or non-dependency fields
    // differ, the generic message at the end is returned.
    for (const auto& [other, entry] : intended.dependencies) {
        const auto found = reread.dependencies.find(other);
        if (other != name && (found == reread.dependencies.end() || !(found->second == entry))) {
            return shown + "orlith.toml would not keep dependency '" + bundler::escape_controls(other) + "'";
        }
    }
    for (const auto& [other, entry] : reread.dependencies) {
        if (other != name && intended.dependencies.find(other) == intended.dependencies.end()) {
            return shown + "orlith.toml would gain dependency '" + bundler::escape_controls(other) + "'";
        }
    }
    return shown + "orlith.toml would not read it back";
}

// What in a value the manifest's and lock file's writers cannot hold, or
// nothing. Their readers know no escapes, and TOML reads a backslash
// between double quotes as the start of one, so a value holding a
// backslash is written between single quotes: one holding a single quote
// as well has no form that both read alike.
std::optional<std::string_view> unrecordable(std::string_view text) {
    if (has_control(text)) return "a control character";
    // A double quote is always refused, since a value that might also hold a backslash must be
    // single-quoted. A backslash alone passes ("C:\pkgs"), and so does a single quote alone
    // ("it's"). Both together ("it's\x") are refused.
    if (text.find('"') != std::string_view::npos) return "a double quote";
    if (text.find('\\') != std::string_view::npos && text.find('\'') != std::string_view::npos) {
        return "both a backslash and a single quote";
    }
    return std::nullopt;
}

// What in a value the lock file's writer alone cannot hold (it quotes as
// the manifest's writer does), or nothing.
std::optional<std::string_view> unlockable(std::string_view text) {
    if (has_control(text)) return "a control character";
    // This is looser than unrecordable. A double quote or a backslash alone passes, and only a
    // single quote together with either of them is refused, as is any control character.
    if (text.find('\'') == std::string_view::npos) return std::nullopt;
    if (text.find('"') != std::string_view::npos) return "both a double quote and a single quote";
    if (text.find('\\') != std::string_view::npos) return "both a backslash and a single quote";
    return std::nullopt;
}

std::string unrecordable_value(const std::string& name, std::string_view what, std::string_view value,
                               std::string_view fault) {
    // For name "foo", what "tag" and fault "a double quote", the result reads "Cannot record
    // dependency 'foo': its tag '<value>' holds a double quote". Name and value are escaped first.
    return "Cannot record dependency '" + bundler::escape_controls(name) + "': its " + std::string(what) + " '" +
           bundler::escape_controls(value) + "' holds " + std::string(fault);
}

// Values the manifest's and lock file's writers cannot hold, named.
Result<void> check_texts(const std::string& name, const DependencyConfig& entry,
                         const lockfile::LockedPackage& locked) {
    // The form that will actually be written is checked, not the entry as given.
    const DependencyConfig recorded = manifest::recorded_form(entry);
    const std::optional<std::string> path =
        recorded.path ? std::optional<std::string>(platform::path_to_utf8(*recorded.path)) : std::nullopt;
    // The lock source is copied into an optional so it fits the table of optional pointers.
    const std::optional<std::string> source = locked.source;
    // "tag" and "branch" appear twice: once for the manifest entry and once for the lock entry.
    // Lock values are held to the stricter manifest rule here.
    const std::pair<std::string_view, const std::optional<std::string>*> values[] = {
        {"version", &recorded.version}, {"path", &path},      {"Git source", &recorded.git},
        {"tag", &recorded.tag},         {"branch", &recorded.branch}, {"source", &source},
        {"commit", &locked.commit},     {"tag", &locked.tag}, {"branch", &locked.branch},
    };
    for (const auto& [what, value] : values) {
        // Absent values are skipped; present empty strings are still checked.
        if (!*value) continue;
        if (const auto fault = unrecordable(**value)) return err(unrecordable_value(name, what, **value, *fault));
    }
    return Ok{};
}

}  // namespace

Result<void> check_dependency_name(const std::string& name, std::string_view hint) {
    if (bundler::is_plain_package_name(name)) return Ok{};
    // The hint is appended as it stands, right after the rule text.
    return err("Cannot record dependency '" + bundler::escape_controls(name) + "': a dependency name " +
               std::string(bundler::kPlainNameRule) + std::string(hint));
}

Result<void> check_installable(const std::string& name, const lockfile::LockedPackage& locked) {
    // The package-name rule is checked first, then the plain-name rule. Only the lock entry's
    // values are screened, with the lock writer's rule alone, since install writes no manifest.
    if (auto valid = bundler::check_package_name(name); !valid) return valid;
    if (auto valid = check_dependency_name(name, ""); !valid) return valid;
    const std::pair<std::string_view, const std::optional<std::string>*> values[] = {
        {"commit", &locked.commit}, {"tag", &locked.tag}, {"branch", &locked.branch}};
    // The source is always present, so it is checked without an optional test.
    if (const auto fault = unlockable(locked.source)) return err(unrecordable_value(name, "source", locked.source, *fault));
    for (const auto& [what, value] : values) {
        if (!*value) continue;
        if (const auto fault = unlockable(**value)) return err(unrecordable_value(name, what, **value, *fault));
    }
    return Ok{};
}

Result<platform::FolderLock> lock_project(const fs::path& project, const WaitNotice& on_wait) {
    // on_wait is passed through to the folder lock; a failure is reported with the project path.
    auto lock = platform::FolderLock::acquire(project, on_wait);
    if (!lock) {
        return err("Could not lock the project folder '" + platform::path_to_utf8(project) + "': " + lock.error());
    }
    return lock;
}

Result<lockfile::OrlithLockfile> read_lockfile_or_empty(const fs::path& project) {
    const fs::path path = project / "orlith.lock";
    auto lock = lockfile::OrlithLockfile::from_file(path);
    if (lock) return lock;
    std::error_code ec;
    // Any failed read, including a missing file, yields an empty lock file. The one exception is
    // an orlith.lock that is a link whose target is missing: its read error is returned instead.
    if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec)) return err(std::move(lock).error());
    return lockfile::OrlithLockfile{};
}

Result<ManifestFile> read_manifest_file(const fs::path& project) {
    auto text = OrlithManifest::read_text(project / "orlith.toml");
    if (!text) return err(std::move(text).error());
    auto manifest = OrlithManifest::parse(*text);
    if (!manifest) return err(std::move(manifest).error());
    // The raw text is kept beside the parse so edits rewrite the existing text rather than
    // regenerate it.
    return ManifestFile{std::move(*text), std::move(*manifest)};
}

DependencyConfig keeping_other_keys(const OrlithManifest& manifest, const std::string& name, DependencyConfig entry) {
    const auto earlier = manifest.dependencies.find(name);
    // Extra keys of an earlier entry carry over only when the new entry brings none of its own.
    // Extra keys it does bring replace them all.
    if (earlier != manifest.dependencies.end() && entry.other_keys.empty()) entry.other_keys = earlier->second.other_keys;
    return entry;
}

Result<std::string> edit_manifest(const ManifestFile& file, const std::string& name,
                                  const std::optional<DependencyConfig>& entry) {
    // The intended result is built on the parsed manifest, independently of the text edit it is
    // compared with.
    OrlithManifest intended = file.manifest;
    std::string text;
    if (entry) {
        const DependencyConfig kept = keeping_other_keys(file.manifest, name, *entry);
        intended.dependencies[name] = manifest::recorded_form(kept);
        text = manifest::with_dependency(file.text, name, kept);
    } else {
        intended.dependencies.erase(name);
        text = manifest::without_dependency(file.text, name);
    }
    auto reread = OrlithManifest::parse(text);
    // Equality with the intended manifest is the acceptance test, so a text edit that would
    // disturb another entry is refused before anything is written.
    if (reread && *reread == intended) return text;
    const std::string_view verb = entry ? "record" : "remove";
    if (!reread) {
        return err("Cannot " + std::string(verb) + " dependency '" + bundler::escape_controls(name) +
                   "': orlith.toml would not read it back");
    }
    return err(first_difference(intended, *reread, name, verb));
}

Result<void> save_manifest_text(const fs::path& project, std::string_view text) {
    // A manifest kept elsewhere behind a link is edited where it is.
    if (auto written = platform::rewrite_output_file(project / "orlith.toml", text); !written) {
        return err("Could not update orlith.toml: " + written.error());
    }
    return Ok{};
}

namespace {

// The manifest as it is now and its text with the entry set, once the
// entry's texts can be written and the text reads back.
Result<std::pair<ManifestFile, std::string>> prepare_record(const fs::path& project, const std::string& name,
                                                            const DependencyConfig& entry,
                                                            const lockfile::LockedPackage& locked) {
    // Values are screened before the manifest is read, so an unwritable value is reported without
    // touching the files.
    if (auto texts = check_texts(name, entry, locked); !texts) return err(std::move(texts).error());
    auto file = read_manifest_file(project);
    if (!file) return err(std::move(file).error());
    auto edited = edit_manifest(*file, name, entry);
    if (!edited) return err(std::move(edited).error());
    return std::pair<ManifestFile, std::string>(std::move(*file), std::move(*edited));
}

}  // namespace

Result<void> check_recordable(const fs::path& project, const std::string& name, const DependencyConfig& entry,
                              const lockfile::LockedPackage& locked) {
    // The whole preparation runs but nothing is written, so a caller learns whether store would
    // accept the entry.
    auto prepared = prepare_record(project, name, entry, locked);
    if (!prepared) return err(std::move(prepared).error());
    return Ok{};
}

Result<void> store(const fs::path& project, OrlithManifest& manifest, const std::string& name,
                   const DependencyConfig& entry, lockfile::OrlithLockfile& lock, lockfile::LockedPackage locked) {
    // Unlike check_installable, a bad name here gets the kChooseWithAs hint.
    if (auto valid = check_dependency_name(name, kChooseWithAs); !valid) return valid;
    auto prepared = prepare_record(project, name, entry, locked);
    if (!prepared) return err(std::move(prepared).error());
    // The manifest is saved first; the caller's manifest and lock change only after that succeeds.
    if (auto saved = save_manifest_text(project, prepared->second); !saved) return saved;
    // The caller's manifest is replaced by the one just read from disk. Setting the entry below
    // makes it match the saved text, since this is the same recorded form edit_manifest compared
    // against.
    manifest = std::move(prepared->first.manifest);
    DependencyConfig recorded = manifest::recorded_form(keeping_other_keys(manifest, name, entry));
    manifest.dependencies[name] = std::move(recorded);
    lock.upsert_package(std::move(locked));
    (void)lock.save_to_file(project / "orlith.lock");
    return Ok{};
}

Result<std::string> unpack_to_staging(const fs::path& archive, const fs::path& staging, std::string_view shown,
                                      Rollback& undo) {
    std::error_code ec;
    // Leftovers from an earlier run are cleared before the archive is read.
    fs::remove_all(staging, ec);
    auto file = bundler::read_archive_file(archive);
    if (!file) return err(std::move(file).error());
    // The tree is registered before unpacking, so the owner's Rollback removes a partial unpack on
    // failure.
    undo.remove_tree(staging);
    if (auto unpacked = bundler::unpack_dependency_bytes(file->bytes(), staging, shown); !unpacked) {
        return err(unpacked.error());
    }
    // The digest is of the archive bytes, not of the unpacked files.
    return checksum::sha256_hex(file->bytes());
}

std::string locked_checksum(const lockfile::OrlithLockfile& lock, std::string_view name, std::string_view version) {
    const lockfile::LockedPackage* entry = lock.find_package(name);
    // The lock entry must carry a commit and a tag equal to "v" plus the version: version "1.2.0"
    // needs tag "v1.2.0". Otherwise the result is empty, meaning no check.
    if (entry == nullptr || !entry->commit || entry->tag != "v" + std::string(version)) return {};
    const std::string& commit = *entry->commit;
    // Only a 64-character hex string, the length of a SHA-256 digest, is taken as a checksum. A
    // stored "cached" or a Git hash yields empty.
    const bool hex = commit.size() == 64 && std::all_of(commit.begin(), commit.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                     });
    return hex ? commit : std::string();
}

bool same_digest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Only ASCII letters are folded, so "AB12" equals "ab12". Lengths must match first.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string checksum_mismatch(const std::string& name, std::string_view version, std::string_view expected,
                              std::string_view got) {
    // got is not escaped; it comes from sha256_hex.
    return "Checksum mismatch for package '" + name + "' v" + utf8::escape_controls(version) + "! Expected " +
           utf8::escape_controls(expected) + ", got " + std::string(got);
}

Rollback::~Rollback() {
    std::error_code ec;
    // Trees go first, then folders, each only if empty. A missing folder makes is_empty set ec, so
    // it is skipped. All errors are ignored.
    for (const fs::path& tree : trees_) fs::remove_all(tree, ec);
    for (const fs::path& folder : folders_) {
        if (fs::is_empty(folder, ec) && !ec) fs::remove(folder, ec);
    }
}

Result<std::string> download_and_unpack(std::string_view registry, const std::string& name,
                                        const std::string& version, const fs::path& temporary,
                                        const fs::path& target, std::string_view expected,
                                        bool* download_failed) {
    // The download goes on every way out, success included.
    Rollback download;
    // This Rollback is never kept, so the downloaded archive file is deleted on every return.
    download.remove_tree(temporary);
    auto downloaded = registry::download_package(registry, name, std::string_view(version), temporary);
    // The flag reflects only the download step, letting the caller tell a registry failure from a
    // later one.
    if (download_failed != nullptr) *download_failed = !downloaded;
    if (!downloaded) return err(std::move(downloaded).error());
    auto bytes = platform::read_file(temporary);
    if (!bytes) return err("Could not read downloaded package archive: " + bytes.error());
    const std::string digest = checksum::sha256_hex(*bytes);
    // An empty expected digest skips the check; otherwise a mismatch stops before the target is
    // touched.
    if (!expected.empty() && !same_digest(expected, digest)) {
        return err(checksum_mismatch(name, version, expected, digest));
    }
    Rollback unpacking;
    std::error_code ec;
    // The old target is deleted and the new one registered, so a failed unpack leaves no target at
    // all.
    fs::remove_all(target, ec);
    unpacking.remove_tree(target);
    auto unpacked = bundler::unpack_dependency_bytes(*bytes, target, name + " v" + version);
    if (!unpacked) return err(unpacked.error());
    unpacking.keep();
    (void)cache::save_archive_to_cache(name, version, digest, *bytes);
    (void)cache::save_unpacked_bytes_to_cache(name, version, *bytes);
    // The returned digest is of the downloaded archive bytes; the cache writes just before it
    // cannot change the result.
    return digest;
}

}  // namespace orlith::package_manager::detail
