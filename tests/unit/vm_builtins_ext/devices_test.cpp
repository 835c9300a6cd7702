// The sound and message-box stand-ins leave their lines in the output sink,
// in order with the program's other output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace orlith::test {
namespace {

// One program text and the exact lines its run must leave in the sink, in order; name only labels
// the case.
struct SinkCase {
    const char* name;
    const char* source;
    std::vector<std::string> sink;
};

// gtest calls this to show a parameter, so a failing case is reported by its name rather than by
// its bytes.
void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.name; }

class DeviceLines : public testing::TestWithParam<SinkCase> {};

TEST_P(DeviceLines, AppearInTheOutputSink) {
    // Each case gets its own machine and sink through run_program, so no lines carry over between
    // cases.
    const RunOutcome outcome = run_program(GetParam().source);
    // Cases with missing or wrongly typed arguments must still run without error.
    EXPECT_EQ(outcome.error, "");
    // The whole vector is compared, so an extra, missing or reordered line fails the case.
    EXPECT_EQ(outcome.sink, GetParam().sink);
}

// In the cases, a Float duration falls back to 100ms, and a missing or non-String sound name or
// caption shows as empty. MessageBoxA writes the caption before the text and returns 1, which
// print adds after the box line. Beep adds only the printed 1. outb(1016, 67) appends C to "ab",
// outb(233, 10) ends that line, and 68 begins "D".
INSTANTIATE_TEST_SUITE_P(
    Programs, DeviceLines,
    testing::Values(
        SinkCase{"ToneDefaults",
                 "extern fn audio_play_tone() -> Unit\naudio_play_tone()\n",
                 {"[AUDIO TONE: 440Hz, 100ms]"}},
        SinkCase{"ToneWithAFloatDurationTakesTheDefault",
                 "extern fn audio_play_tone(f: Int, d: Float) -> Unit\naudio_play_tone(880, 2.5)\n",
                 {"[AUDIO TONE: 880Hz, 100ms]"}},
        SinkCase{"ToneWithBothArguments", "audio_play_tone(-5, 0)\n", {"[AUDIO TONE: -5Hz, 0ms]"}},
        SinkCase{"SoundByNameAndStopAll",
                 "print(\"before\")\naudio_play_sound(\"chime.wav\")\naudio_stop_all()\nprint(\"after\")\n",
                 {"before", "[AUDIO SOUND: chime.wav]", "[AUDIO STOP ALL]", "after"}},
        SinkCase{"SoundWithoutAStringName",
                 "extern fn audio_play_sound(n: Int) -> Unit\naudio_play_sound(3)\n",
                 {"[AUDIO SOUND: ]"}},
        SinkCase{"MessageBoxShowsCaptionThenText",
                 "extern fn MessageBoxA(w: Int, t: String, c: String, k: Int) -> Int\n"
                 "print(MessageBoxA(0, \"Saved\", \"Info\", 0))\n",
                 {"[MessageBox: Info - Saved]", "1"}},
        SinkCase{"MessageBoxDisplaysAnyKindAndMissingCaptionIsEmpty",
                 "extern fn MessageBoxA(w: Int, t: Int) -> Int\nMessageBoxA(0, 42)\n",
                 {"[MessageBox:  - 42]"}},
        SinkCase{"MessageBoxWithOnlyAWindow",
                 "extern fn MessageBoxA(w: Int) -> Int\nMessageBoxA(0)\n",
                 {"[MessageBox:  - ]"}},
        SinkCase{"BeepLeavesNoLine", "extern fn Beep(f: Int, d: Int) -> Int\nprint(Beep(440, 5))\n", {"1"}},
        SinkCase{"CharacterPortsContinueTheLastLine",
                 "print(\"ab\")\noutb(1016, 67)\noutb(233, 10)\noutb(233, 68)\ncpu_halt()\nprint(\"end\")\n",
                 {"abC", "D", "end"}}));

}  // namespace
}  // namespace orlith::test
