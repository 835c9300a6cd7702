/*
 * One mutex, created on the first call, is shared by every caller, and the returned lock already
 * holds it.
 */
#include "platform/env.h"

namespace orlith::platform {

std::unique_lock<std::mutex> lock_environment() {
    static std::mutex environment_mutex;
    return std::unique_lock<std::mutex>(environment_mutex);
}

bool is_valid_env_name(std::string_view name) {
    return !name.empty() && name.find('=') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace orlith::platform
