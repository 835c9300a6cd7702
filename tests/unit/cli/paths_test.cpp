#include <gtest/gtest.h>

#include "cli/cli.h"

namespace orlith::cli {
namespace {

TEST(BytecodeOutputPath, ReplacesOlOrOllOtherwiseAppends) {
    const std::pair<const char*, const char*> cases[] = {
        {"app.ol", "app.olbc"},           {"dir/lib.oll", "dir/lib.olbc"},
        {"notes.txt", "notes.txt.olbc"},  {"APP.OL", "APP.OL.olbc"},
        {".ol", ".olbc"},                 {"x.ol.ol", "x.ol.olbc"},
        {"", ".olbc"},                    {"a.olbc", "a.olbc.olbc"},
    };
    for (const auto& [source, image] : cases) EXPECT_EQ(bytecode_output_path(source), image) << source;
}

TEST(ResolveInput, AnExplicitPathIsReturnedUnchanged) {
    for (const char* given : {"app.ol", "", "-v", "does/not/exist.ol"}) {
        auto r = resolve_target_or_entrypoint(std::string_view(given));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value(), given);
    }
}

}  // namespace
}  // namespace orlith::cli
