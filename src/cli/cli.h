// The command-line driver: picks a command handler by the first word.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orlith::cli {

inline constexpr const char* kVersionText = "Orlith 1.0.0 (Marnstead)";

// Runs one command; the byte returned is the process exit status.
std::uint8_t run_cli(std::span<const std::string> arguments);

void print_help();
void print_version();

}  // namespace orlith::cli
