/*
 * Parses ports and splits "host:port" texts, then resolves and connects them through the platform
 * socket layer; connect_address_text builds on resolve_address_text, which uses parse_port.
 */
#include "net/address.h"

namespace orlith::net {

std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after each digit, so a long run of digits stops before the 32-bit value can
        // overflow: "65536" fails at its last digit.
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::string address_text(std::string_view host, std::int64_t port) {
    std::string text(host);
    text += ':';
    text += std::to_string(port);
    return text;
}

Result<std::vector<platform::SocketAddress>> resolve_address_text(std::string_view text,
                                                                  platform::Transport transport,
                                                                  platform::AddressFamily family) {
    // The last colon is taken, so an unbracketed "::1:80" still gives host "::1" and port "80".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return err("invalid socket address '" + std::string(text) + "'");
    const auto port = parse_port(text.substr(colon + 1));
    if (!port) return err("invalid port in '" + std::string(text) + "'");
    std::string_view host = text.substr(0, colon);
    // "[::1]" passes "::1" to the resolver; a host with only one bracket is passed as written.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return platform::resolve(host, *port, transport, family);
}

Result<platform::Socket> connect_address_text(std::string_view text) {
    auto addresses = resolve_address_text(text, platform::Transport::tcp);
    if (!addresses) return err(std::move(addresses).error());
    std::string last_error;
    for (const auto& address : *addresses) {
        auto socket = platform::tcp_connect(address);
        if (socket) return socket;
        // Only the last attempt's error is reported; with no addresses at all the error text is
        // empty.
        last_error = std::move(socket).error();
    }
    return err(std::move(last_error));
}

}  // namespace orlith::net
