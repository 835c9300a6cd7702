// The off-screen window state that the drawing, input and widget built-ins
// keep in each engine: the frame buffer, frame timing, the mouse and the
// widget layout cursor. The engines only own it; runtime/window.h and
// runtime/widgets.h read and change it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orlith::runtime {

struct WindowState {
    using Clock = std::chrono::steady_clock;

    WindowState() : created(Clock::now()), last_frame(created), fps_window_start(created) {}

    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major, `width` per row
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string title;
    bool window_open = false;

    Clock::time_point created;
    Clock::time_point last_frame;
    Clock::time_point fps_window_start;
    double delta_seconds = 0.0166667;
    std::int64_t fps = 60;
    std::int64_t frame_count = 0;

    std::int64_t mouse_x = 0;
    std::int64_t mouse_y = 0;
    std::int64_t mouse_wheel = 0;
    std::array<bool, 8> mouse_buttons{};
    bool mouse_clicked = false;

    std::int64_t layout_x = 0;
    std::int64_t layout_y = 0;
    std::int64_t layout_spacing = 10;
    bool layout_vertical = true;
};

}  // namespace orlith::runtime
