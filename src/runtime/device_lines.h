// The lines the sound and message-box stand-ins leave in an engine's output
// sink (no sound is played and no box is shown). Both engines write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orlith::runtime {

// audio_play_tone's defaults.
inline constexpr std::int64_t kToneFrequency = 440;
inline constexpr std::int64_t kToneDurationMs = 100;

// "[AUDIO TONE: {}Hz, {}ms]"
inline std::string audio_tone_line(std::int64_t frequency, std::int64_t duration_ms) {
    return "[AUDIO TONE: " + std::to_string(frequency) + "Hz, " + std::to_string(duration_ms) + "ms]";
}

// "[AUDIO SOUND: {}]"
inline std::string audio_sound_line(std::string_view name) {
    std::string line = "[AUDIO SOUND: ";
    line += name;
    line += ']';
    return line;
}

inline std::string audio_stop_all_line() { return "[AUDIO STOP ALL]"; }

// "[MessageBox: {} - {}]": the caption first, then the text.
inline std::string message_box_line(std::string_view caption, std::string_view text) {
    std::string line = "[MessageBox: ";
    line += caption;
    line += " - ";
    line += text;
    line += ']';
    return line;
}

}  // namespace orlith::runtime
