// What `add` does to an entry that is already there: it is replaced, and the
// keys of it this version does not know stay, in a [dependencies] line and
// in a table of its own.
#include <gtest/gtest.h>

#include <string>

#include "package_manager/package_manager.h"
#include "peers/peer_support.h"
#include "platform/fs.h"

using namespace orlith;
namespace pm = orlith::package_manager;

namespace {

TEST(AddAgain, KeepsTheKeysThisVersionDoesNotKnow) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    const std::string head = "[package]\nname = \"app\"\n\n";
    const Case cases[] = {
        {"inline path entry", "[dependencies]\ngeom = { path = \"../old\", features = [\"fast\", \"gpu\"] }\n",
         "[dependencies]\ngeom = { path = \"../geom\", features = [\"fast\", \"gpu\"] }\n"},
        {"registry entry becomes a path entry",
         "[dependencies]\ngeom = { version = \"1.0\", features = [\"a\"], optional = true }\nz = \"1\"\n",
         "[dependencies]\ngeom = { path = \"../geom\", features = [\"a\"], optional = true }\nz = \"1\"\n"},
        {"table of its own", "[dependencies.geom]\n# kept\npath = \"../old\"\nfeatures = [\"net\", \"tls\"]\n",
         "[dependencies.geom]\n# kept\npath = \"../geom\"\nfeatures = [\"net\", \"tls\"]\n"},
        {"nothing to keep", "[dependencies]\ngeom = \"1.0\"\n", "[dependencies]\ngeom = { path = \"../geom\" }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir("add_again");
        ASSERT_TRUE(platform::write_file(dir / "orlith.toml", head + c.before).ok());
        pm::AddOptions options;
        options.path = true;
        options.alias = "geom";
        auto added = pm::add_dependency(dir.path(), "../geom", options);
        ASSERT_TRUE(added.ok()) << added.error();
        EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), head + c.after);
        // The same again changes nothing.
        ASSERT_TRUE(pm::add_dependency(dir.path(), "../geom", options).ok());
        EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), head + c.after);
    }
}

}  // namespace
