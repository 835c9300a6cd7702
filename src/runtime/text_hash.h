// The hash of texts for every table keyed by text a program reads (both
// engines' maps): SipHash-1-3 under a key drawn once per process from the
// system's random source, so that nobody who writes a program's input can
// choose texts that share a hash. What a program prints never shows a hash
// (a map's order is its pairs' order), so the key changes no output.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/siphash.h"

namespace orlith::runtime {

// The process's key, drawn on first use.
const siphash::Key& text_hash_key() noexcept;

// SipHash-1-3 of `text` under the process's key.
std::uint64_t hash_text(std::string_view text) noexcept;

}  // namespace orlith::runtime
