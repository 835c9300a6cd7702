// The registry API: JSON readers and writer, endpoints, and the operations
// against the test registry on both transports.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peers/peer_support.h"
#include "peers/registry_server.h"
#include "checksum/sha256.h"
#include "platform/fs.h"
#include "registry/api.h"
#include "registry/transport.h"

using namespace orlith;
using registry::RegistryPackage;
namespace fs = std::filesystem;

namespace {

// One parse case. A null name means the parse must fail with the metadata message; authors holds
// the expected list joined by commas.
struct SingleCase {
    const char* json;
    const char* name;  // nullptr: an error is expected
    const char* authors;
    const char* description;
};

TEST(RegistryJson, SinglePackageObjects) {
    // From the cases: non-string entries in authors are skipped, and author is used only when
    // authors is not an array. A non-string description reads as empty, and for a repeated key the
    // first one wins. An empty name, a missing or non-string version, an empty object or a
    // non-object rejects the whole input.
    const SingleCase cases[] = {
        {R"({"name":"a","version":"1.0.0"})", "a", "", ""},
        {R"(  {"name":"a","version":"1","description":"d","authors":["x",3,"y"]}  )", "a", "x,y", "d"},
        {R"({"name":"a","version":"1","authors":5,"author":"solo"})", "a", "solo", ""},
        {R"({"name":"a","version":"1","authors":["x"],"author":"solo"})", "a", "x", ""},
        {R"({"name":"a","version":"1","description":7})", "a", "", ""},
        {R"({"name":"a","name":"b","version":"1"})", "a", "", ""},
        {R"({"name":"","version":"1"})", nullptr, "", ""},
        {R"({"name":"a"})", nullptr, "", ""},
        {R"({"name":"a","version":2})", nullptr, "", ""},
        {R"({})", nullptr, "", ""},
        {R"([1])", nullptr, "", ""},
    };
    for (const SingleCase& c : cases) {
        auto package = registry::parse_single_package_json(c.json);
        if (c.name == nullptr) {
            ASSERT_FALSE(package.ok()) << c.json;
            EXPECT_EQ(package.error(),
                      "Invalid package metadata or missing required fields in JSON: '" + std::string(c.json) + "'");
            continue;
        }
        ASSERT_TRUE(package.ok()) << c.json << ": " << package.error();
        EXPECT_EQ(package->name, c.name);
        std::string authors;
        // Joins the parsed authors with commas to match the flat expected string; an empty list
        // gives "".
        for (const std::string& a : package->authors) authors += (authors.empty() ? "" : ",") + a;
        EXPECT_EQ(authors, c.authors) << c.json;
        EXPECT_EQ(package->description, c.description) << c.json;
    }
}

TEST(RegistryJson, SinglePackageFaults) {
    // Input whose first non-blank character is '<' is reported as HTML, as this case and the "<b>"
    // case below both show. The quote drops the surrounding white space.
    auto html = registry::parse_single_package_json("  <html>x</html>\n");
    ASSERT_FALSE(html.ok());
    EXPECT_EQ(html.error(), "Received HTML response instead of JSON: '<html>x</html>'");
    auto broken = registry::parse_single_package_json("{oops");
    ASSERT_FALSE(broken.ok());
    // Text that is not JSON at all gets its own message with the parser's error appended. Only the
    // fixed start is checked, because the parser's own wording follows it.
    EXPECT_TRUE(broken.error().starts_with("Invalid package JSON object: '{oops' (error: ")) << broken.error();
}

// A registry's answer is outside text: the messages that quote it show its
// control characters escaped.
TEST(RegistryText, MessagesQuotingAnswersEscapeControls) {
    struct Case {
        Result<std::string> got;
        std::string message;
    };
    // error_of turns any Result into a Result<std::string> that fails with the same message, so
    // results of different value types fit in one table. A success becomes the text "no error",
    // which the ASSERT_FALSE below then rejects.
    auto error_of = [](const auto& result) -> Result<std::string> {
        if (result.ok()) return std::string("no error");
        return err(result.error());
    };
    const Case cases[] = {
        {error_of(registry::parse_single_package_json("<b>\x1b[2J</b>")),
         "Received HTML response instead of JSON: '<b>\\u001b[2J</b>'"},
        {error_of(registry::parse_single_package_json("{\"name\": \"\x1b]0;t\x07\"}")),
         "Invalid package metadata or missing required fields in JSON: '{\"name\": \"\\u001b]0;t\\u0007\"}'"},
        {error_of(registry::check_http_response("HTTP/1.1 404 \x1b[31mNo\r\n\r\n\x1b[2Jgone")),
         "Registry request failed: HTTP/1.1 404 \\u001b[31mNo: \\u001b[2Jgone"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.got.ok()) << c.message;
        EXPECT_EQ(c.got.error(), c.message);
    }
    // The parser-error message also quotes the input with its control character escaped.
    const auto list = registry::parse_package_list_json("[\x1b");
    ASSERT_FALSE(list.ok());
    EXPECT_TRUE(list.error().starts_with("Invalid package list JSON: '[\\u001b' (error: ")) << list.error();
}

TEST(RegistryJson, PackageLists) {
    // From the cases: empty or blank text, and any JSON that is not an array, give an empty list
    // rather than an error. Array items missing a required field are dropped, so three items give
    // 2. Only malformed JSON fails.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"   \n", 0},
        {R"({"name":"a","version":"1"})", 0},
        {"42", 0},
        {R"([{"name":"a","version":"1"},{"name":"b"},{"name":"c","version":"2"}])", 2},
    };
    for (const auto& [text, count] : cases) {
        auto list = registry::parse_package_list_json(text);
        ASSERT_TRUE(list.ok()) << text;
        EXPECT_EQ(list->size(), count) << text;
    }
    auto broken = registry::parse_package_list_json("[1,");
    ASSERT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().starts_with("Invalid package list JSON: '[1,' (error: ")) << broken.error();
}

TEST(RegistryJson, ToJsonWritesSixMembersInOrder) {
    // to_json writes no authors, so the round trip compares equal only after authors is cleared.
    // The quotes in the description come out backslash-escaped, and license, checksum and
    // download_url all read back.
    RegistryPackage p{"n", "1.0", "say \"hi\"", {"x"}, "MIT", "ab", "http://h/d"};
    EXPECT_EQ(p.to_json(),
              R"({"name":"n","version":"1.0","description":"say \"hi\"","license":"MIT","checksum":"ab","download_url":"http://h/d"})");
    auto back = registry::parse_single_package_json(p.to_json());
    ASSERT_TRUE(back.ok());
    p.authors.clear();
    EXPECT_EQ(*back, p);
}

TEST(RegistryEndpoints, TrailingSlashesAndEncoding) {
    // base_address drops any number of trailing slashes, and every endpoint builds on that base.
    // The search query is percent-encoded but not trimmed, so CR and LF become %0D%0A. Slashes in
    // a version become %2F, so "../../x" stays one path segment. No version means latest.
    EXPECT_EQ(registry::base_address("http://h:1///"), "http://h:1");
    EXPECT_EQ(registry::publish_endpoint("http://h/"), "http://h/api/v1/packages/publish");
    EXPECT_EQ(registry::search_endpoint("http://h//", "Two Words\r\n"),
              "http://h/api/v1/packages/search?q=Two%20Words%0D%0A");
    EXPECT_EQ(registry::info_endpoint("http://h", "my lib"), "http://h/api/v1/packages/my%20lib");
    EXPECT_EQ(registry::download_endpoint("http://h", "a", std::string_view("../../x")),
              "http://h/api/v1/packages/a/..%2F..%2Fx/download");
    EXPECT_EQ(registry::download_endpoint("http://h", "a", std::nullopt), "http://h/api/v1/packages/a/latest/download");
}

TEST(RegistryText, PrintableReplacesControlCharacters) {
    EXPECT_EQ(registry::printable("a\tb\nc"), "a\tb\nc");
    EXPECT_EQ(registry::printable("a\x1b[31mb\r"), "a\xEF\xBF\xBD[31mb\xEF\xBF\xBD");
    EXPECT_EQ(registry::printable("x\xC2\x85y"), "x\xEF\xBF\xBDy");
}

// Fixture for a registry with two packages. demo has two versions and a .json metadata file only
// for 1.2.0; other has an archive that begins like an HTML page. The suite runs once per host so
// that each transport serves the same calls.
struct RegistryApi : ::testing::TestWithParam<const char*> {
    test::ScratchDir dir{"registry_api"};
    void SetUp() override {
        fs::create_directories(dir / "root/demo");
        fs::create_directories(dir / "root/other");
        ASSERT_TRUE(platform::write_file(dir / "root/demo/1.0.0.olpkg", "archive one").ok());
        ASSERT_TRUE(platform::write_file(dir / "root/demo/1.2.0.olpkg", "archive two").ok());
        ASSERT_TRUE(platform::write_file(dir / "root/demo/1.2.0.json",
                                         R"({"description":"Demo Tools","license":"MIT"})")
                        .ok());
        ASSERT_TRUE(platform::write_file(dir / "root/other/0.1.0.olpkg", "<!DOCTYPE html> not really").ok());
    }
    // The server gets the fixture's root, the token the publish checks use, and a request log the
    // test reads back.
    test::RegistryServer::Options options() {
        test::RegistryServer::Options o;
        o.host = GetParam();
        o.root = dir / "root";
        o.token = "s3cret";
        o.log = dir / "requests.log";
        return o;
    }
    // Reads the whole request log, so a test can search it for a header the client sent.
    std::string log() {
        std::ifstream in(dir / "requests.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_P(RegistryApi, InfoSearchDownloadPublish) {
    test::RegistryServer server(options());
    ASSERT_TRUE(server.running());
    // The trailing slash on the base is dropped. info gives the newest version, 1.2.0, with the
    // description from that version's .json file.
    auto info = registry::get_package_info(server.url() + "/", "demo");
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_EQ(info->version, "1.2.0");
    EXPECT_EQ(info->description, "Demo Tools");

    // The query is sent as given, neither trimmed nor case-folded, so "  TOOLS " matches nothing,
    // while an empty query lists both packages.
    auto found = registry::search_packages(server.url(), "  TOOLS ");
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(found->size(), 0u);  // the server filters by name with the raw query
    auto all = registry::search_packages(server.url(), "");
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->size(), 2u);

    const fs::path target = dir / "deep/down/a.olpkg";
    // The folders above the target do not exist yet; the download makes them.
    auto saved = registry::download_package(server.url(), "demo", std::string_view("1.0.0"), target);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*platform::read_file(target), "archive one");
    // An archive that starts with an HTML doctype is reported as not found at the full
    // latest-download URL, and no file is left at the target.
    auto html = registry::download_package(server.url(), "other", std::nullopt, dir / "b.olpkg");
    ASSERT_FALSE(html.ok());
    EXPECT_EQ(html.error(), "Package 'other' not found at '" + server.url() +
                                "/api/v1/packages/other/latest/download' (received HTML page instead of archive)");
    EXPECT_FALSE(fs::exists(dir / "b.olpkg"));

    ASSERT_TRUE(platform::write_file(dir / "up.olpkg", "new bytes").ok());
    PackageConfig package;
    package.name = "fresh";
    package.version = "2.0.0";
    const std::string sum = "d6b8a2a0fd1c4b95c5ec2f0e9b4fe7c52f4d1d3e44ab3ebc0b45b1c7a6b0e7d5";
    // A wrong token is refused, and the error carries the server's "invalid token" text.
    auto refused = registry::publish_package(server.url(), "wrong", dir / "up.olpkg", package, sum);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("invalid token"), std::string::npos) << refused.error();
    // A missing archive is reported by its path. The log check after it shows the earlier request
    // sent the token as a Bearer Authorization header; the log writes CR LF as the text \r\n.
    auto missing = registry::publish_package(server.url(), "s3cret", dir / "none.olpkg", package, sum);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Archive file '" + (dir / "none.olpkg").string() + "' not found");
    EXPECT_NE(log().find("Authorization: Bearer wrong\\r\\n"), std::string::npos);

    // The token is used with its surrounding white space trimmed, and with the archive's true
    // checksum the upload lands in root/fresh/2.0.0.olpkg.
    auto published = registry::publish_package(server.url(), " s3cret\n", dir / "up.olpkg", package,
                                               checksum::sha256_hex("new bytes"));
    ASSERT_TRUE(published.ok()) << published.error();
    EXPECT_EQ(*published, "Published fresh 2.0.0");
    EXPECT_EQ(*platform::read_file(dir / "root/fresh/2.0.0.olpkg"), "new bytes");

    // Through curl an answer without end stops at the download ceiling,
    // announced here, so curl refuses it before the body.
    if (registry::choose_transport(server.url()) != registry::Transport::curl) return;
    // Fetching /__mode/endless switches the running server, so its later answers do not end.
    ASSERT_TRUE(registry::fetch_url_bytes(server.url() + "/__mode/endless").ok());
    auto endless = registry::publish_package(server.url(), "s3cret", dir / "up.olpkg", package,
                                             checksum::sha256_hex("new bytes"));
    ASSERT_FALSE(endless.ok());
    // 1073741824 is 2^30 bytes, the download ceiling named in the comment above.
    EXPECT_EQ(endless.error(), "Publish failed: response larger than 1073741824 bytes");
}

INSTANTIATE_TEST_SUITE_P(BothTransports, RegistryApi, ::testing::Values("127.0.0.1", "127.0.0.2"));

}  // namespace
