// The parts of Socket that only build on the operating-system twins.
#include "platform/socket.h"

namespace orlith::platform {

Socket::Socket(Socket&& other) noexcept : native_(other.native_) { other.native_ = kInvalid; }

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        native_ = other.native_;
        other.native_ = kInvalid;
    }
    return *this;
}

Socket::~Socket() { close(); }

Result<void> Socket::send_all(std::string_view data) {
    while (!data.empty()) {
        auto sent = send_some(data);
        if (!sent) return err(std::move(sent).error());
        data.remove_prefix(*sent);
    }
    return Ok{};
}

}  // namespace orlith::platform
