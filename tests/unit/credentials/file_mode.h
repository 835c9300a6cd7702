// Permission bits of the files the credentials store writes, where the
// system has them.
#pragma once

#include <filesystem>
#include <optional>

namespace orlith::test {

// Makes new files group- and world-readable by default (umask 022), so a
// test sees whether the code restricts them itself; nothing on Windows.
void use_permissive_default_mode();

// The path's permission bits (0777 mask); nullopt on Windows, whose files
// carry access lists instead.
std::optional<unsigned> mode_bits(const std::filesystem::path& path);

}  // namespace orlith::test
