// The sound wrappers on a machine with an output sink: each call leaves its
// line there (`orlith run` has no sink, so nothing shows).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/pipeline.h"
#include "module_support.h"
#include "vm/machine.h"

using namespace orlith;
using namespace stdlib_modules_test;

namespace {

TEST_F(ModuleProgramTest, AudioWrappersLeaveTheirLinesInTheOutputSink) {
    const auto path = write("main.ol",
                            "include \"std:audio\"\n"
                            "fn main() -> Int:\n"
                            "    play_tone(880, 250)\n"
                            "    play_beep()\n"
                            "    play_sound(\"chime.wav\")\n"
                            "    stop_audio()\n"
                            "    return 0\n");
    const auto program = cli::load_and_check(path.string());
    ASSERT_TRUE(program);
    const auto image = cli::compile(*program);
    ASSERT_TRUE(image);
    auto sink = std::make_shared<std::vector<std::string>>();
    OrlithVM vm;
    vm.with_output_sink(sink);
    EXPECT_EQ(cli::run_on_machine(vm, *image), 0);
    const std::vector<std::string> expected = {"[AUDIO TONE: 880Hz, 250ms]", "[AUDIO TONE: 440Hz, 100ms]",
                                               "[AUDIO SOUND: chime.wav]", "[AUDIO STOP ALL]"};
    EXPECT_EQ(*sink, expected);
}

}  // namespace
