// Address texts "host:port" as the network built-ins build them, resolved
// and connected the same way for sockets and HTTP.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/socket.h"

namespace orlith::net {

// A decimal port number 0..65535 with an optional leading "+"; nothing else
// (no blanks, no "-", no empty text).
std::optional<std::uint16_t> parse_port(std::string_view text);

// "{host}:{port}", the port in signed decimal, so a port out of range gives
// a text that resolves to nothing.
std::string address_text(std::string_view host, std::int64_t port);

// Resolves "host:port": the port is the text after the last ":", the host
// the text before it, brackets around an IPv6 host removed.
Result<std::vector<platform::SocketAddress>> resolve_address_text(
    std::string_view text, platform::Transport transport,
    platform::AddressFamily family = platform::AddressFamily::any);

// Connects a TCP stream to the addresses `text` resolves to, trying each in
// turn until one accepts.
Result<platform::Socket> connect_address_text(std::string_view text);

}  // namespace orlith::net
