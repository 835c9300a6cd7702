/*
 * Tests for the credentials store: where the tool home and credentials file live, which registry
 * address is active, and how tokens are saved to, loaded from and cleared in a small TOML-like
 * file. The fixture points ORLITH_HOME at a scratch folder and clears the other variables, so each
 * test controls every input the store reads from the environment.
 */
#include "credentials/credentials.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "file_mode.h"
#include "peers/peer_support.h"
#include "platform/env.h"
#include "platform/fs.h"

using namespace orlith;
namespace fs = std::filesystem;

namespace {

// These are the variables the store reads; SetUp records and unsets each one, and TearDown puts
// each back.
constexpr const char* kVariables[] = {"ORLITH_HOME", "ORLITH_TOKEN", "ORLITH_REGISTRY_URL", "USERPROFILE", "HOME"};

// Each test starts with a tool home in a scratch folder and none of the
// other variables set; the process's own values come back afterwards.
struct Credentials : ::testing::Test {
    test::ScratchDir dir{"credentials"};
    // nullopt marks a variable that was unset, so TearDown unsets it again instead of setting it
    // empty.
    std::map<std::string, std::optional<std::string>> saved;

    void SetUp() override {
        for (const char* name : kVariables) {
            saved[name] = platform::get_env(name);
            ASSERT_TRUE(platform::unset_env(name).ok());
        }
        set("ORLITH_HOME", platform::path_to_utf8(dir / "home"));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ASSERT_TRUE(platform::set_env(name, *value).ok());
            } else {
                ASSERT_TRUE(platform::unset_env(name).ok());
            }
        }
    }
    static void set(const char* name, const std::string& value) { ASSERT_TRUE(platform::set_env(name, value).ok()); }
    fs::path file() const { return dir / "home" / "credentials.toml"; }
    void write_file(const std::string& text) {
        fs::create_directories(dir / "home");
        ASSERT_TRUE(platform::write_file(file(), text).ok());
    }
};

TEST_F(Credentials, ToolHome) {
    EXPECT_EQ(credentials::get_orlith_home_dir(), dir / "home");
    EXPECT_EQ(credentials::get_credentials_path(), dir / "home/credentials.toml");
    ASSERT_TRUE(platform::unset_env("ORLITH_HOME").ok());
    // With none of the variables set, the home is the relative ".orlith"; HOME then supplies the
    // parent, and USERPROFILE is preferred when both are set.
    EXPECT_EQ(credentials::get_orlith_home_dir(), fs::path(".orlith"));
    set("HOME", "/home/someone");
    EXPECT_EQ(credentials::get_orlith_home_dir(), fs::path("/home/someone/.orlith"));
    set("USERPROFILE", "/profiles/someone");
    EXPECT_EQ(credentials::get_orlith_home_dir(), fs::path("/profiles/someone/.orlith"));
    // Not Unicode: never counts as set (Windows refuses to store it at all).
    (void)platform::set_env("ORLITH_HOME", "\xff");
    EXPECT_EQ(credentials::get_orlith_home_dir(), fs::path("/profiles/someone/.orlith"));
    set("ORLITH_HOME", " spaced ");
    // ORLITH_HOME is used exactly as given, spaces included.
    EXPECT_EQ(credentials::get_orlith_home_dir(), fs::path(" spaced "));
}

TEST_F(Credentials, RegistryAddress) {
    EXPECT_EQ(credentials::get_active_registry_url(), credentials::kDefaultRegistryUrl);
    EXPECT_TRUE(credentials::kDefaultRegistryUrl.starts_with("https://"));
    EXPECT_EQ(credentials::kDefaultRegistryUrl.substr(8).find('/'), std::string_view::npos);
    set("ORLITH_REGISTRY_URL", "http://127.0.0.1:9/ ");
    // The override is returned verbatim, with a trailing space or an empty value alike, without
    // trimming or falling back to the default.
    EXPECT_EQ(credentials::get_active_registry_url(), "http://127.0.0.1:9/ ");
    set("ORLITH_REGISTRY_URL", "");
    EXPECT_EQ(credentials::get_active_registry_url(), "");
}

TEST_F(Credentials, SaveWritesFourLinesOwnerOnly) {
    // With umask 022 alone the file would be 0644, so the 0600 file and 0700 folder must come from
    // the store itself; the token is trimmed of spaces and tabs before it is written.
    test::use_permissive_default_mode();
    ASSERT_TRUE(credentials::save_auth_token("  secret-token \t", "http://127.0.0.1:8080").ok());
    EXPECT_EQ(platform::read_file(file()).value(),
              "# Orlith Registry Credentials\n\n[http://127.0.0.1:8080]\ntoken = \"secret-token\"\n");
    if (const auto mode = test::mode_bits(file())) {
        EXPECT_EQ(*mode, 0600u);
    }
    if (const auto mode = test::mode_bits(dir / "home")) {
        EXPECT_EQ(*mode, 0700u);
    }
    EXPECT_EQ(credentials::load_auth_token("http://127.0.0.1:8080"), "secret-token");

    // A second registry replaces the first.
    ASSERT_TRUE(credentials::save_auth_token("other", "http://127.0.0.2").ok());
    // Saving for another registry rewrites the whole file, so the earlier section and its port are
    // gone.
    const std::string text = platform::read_file(file()).value();
    EXPECT_EQ(text.find("8080"), std::string::npos);
    EXPECT_EQ(credentials::load_auth_token("http://127.0.0.2"), "other");

    // With no registry given, the default address is used for both saving and loading.
    ASSERT_TRUE(credentials::save_auth_token("default-one").ok());
    EXPECT_EQ(credentials::load_auth_token(), "default-one");
    EXPECT_NE(platform::read_file(file()).value().find(std::string(credentials::kDefaultRegistryUrl)), std::string::npos);
}

TEST_F(Credentials, SaveRefusesWhatWouldNotReadBack) {
    struct Case {
        std::string token;
        std::string registry;
        const char* message;
    };
    // Refused: a control character, a quote at either end of the token, and a registry address
    // containing a line break or a leading space; each error names the problem, and none of them
    // writes a file.
    const Case cases[] = {
        {"abc\ndef", "http://r", "Token contains a control character"},
        {"\"quoted", "http://r", "Token must not start or end with a quote character"},
        {"quoted'", "http://r", "Token must not start or end with a quote character"},
        {"tok", "http://r\n[x]", "Registry address cannot be stored: 'http://r\n[x]'"},
        {"tok", " http://r", "Registry address cannot be stored: ' http://r'"},
    };
    for (const Case& c : cases) {
        const auto saved = credentials::save_auth_token(c.token, c.registry);
        ASSERT_FALSE(saved.ok()) << c.message;
        EXPECT_EQ(saved.error(), c.message);
    }
    EXPECT_FALSE(fs::exists(file()));
    // A quote inside the token is accepted and loads back unchanged.
    EXPECT_TRUE(credentials::save_auth_token("in\"side", "http://r").ok());
    EXPECT_EQ(credentials::load_auth_token("http://r"), "in\"side");
}

TEST_F(Credentials, SaveReportsFolderAndFileFailures) {
    // A regular file in the way makes creating blocker/home fail with the system's "Not a
    // directory".
    ASSERT_TRUE(platform::write_file(dir / "blocker", "x").ok());
    set("ORLITH_HOME", platform::path_to_utf8(dir / "blocker/home"));
    const auto no_folder = credentials::save_auth_token("t");
    ASSERT_FALSE(no_folder.ok());
    EXPECT_EQ(no_folder.error(),
              "Could not create config directory '" + platform::path_to_utf8(dir / "blocker/home") + "': Not a directory");

    // A directory at the credentials path makes the write fail; the error must not carry the
    // token's quoted text.
    fs::create_directories(dir / "home/credentials.toml");
    set("ORLITH_HOME", platform::path_to_utf8(dir / "home"));
    const auto no_file = credentials::save_auth_token("t");
    ASSERT_FALSE(no_file.ok());
    EXPECT_EQ(no_file.error().rfind("Could not write credentials to '" + platform::path_to_utf8(file()) + "': ", 0), 0u)
        << no_file.error();
    EXPECT_EQ(no_file.error().find("t\""), std::string::npos);
}

TEST_F(Credentials, LoadingSectionsAndQuotes) {
    struct Case {
        const char* text;
        const char* wanted;
        std::optional<std::string> token;
    };
    // An exact section wins; with none, the first token in the file is used; a [registry] section
    // matches any address; section names are trimmed, CR LF is accepted and either quote kind is
    // stripped; an empty token is returned as is; a token before any section counts; no token key
    // or an empty file gives nullopt.
    const Case cases[] = {
        {"[http://other]\ntoken = \"first\"\n[http://mine]\ntoken = \"mine\"\n", "http://mine", "mine"},
        {"[http://other]\ntoken = \"first\"\n[http://third]\ntoken = \"third\"\n", "http://mine", "first"},
        {"[registry]\ntoken = \"any\"\n", "http://whatever", "any"},
        {"[ http://mine ]\r\ntoken = 'single'\r\n", "http://mine", "single"},
        {"[http://mine]\ntoken = \"'both'\"\n", "http://mine", "both"},
        {"[http://mine]\ntoken = \"\"\n[registry]\ntoken = \"later\"\n", "http://mine", ""},
        {"token = \"before any section\"\n", "http://mine", "before any section"},
        {"# only a comment\nnot a pair\n[http://mine]\nuser = \"x\"\n", "http://mine", std::nullopt},
        {"", "http://mine", std::nullopt},
    };
    for (const Case& c : cases) {
        write_file(c.text);
        EXPECT_EQ(credentials::load_auth_token(c.wanted), c.token) << c.text;
    }
}

TEST_F(Credentials, EnvironmentTokenWins) {
    // ORLITH_TOKEN is trimmed and wins over the file, a value of only whitespace is ignored, and
    // with neither source the result is nullopt.
    write_file("[" + std::string(credentials::kDefaultRegistryUrl) + "]\ntoken = \"from-file\"\n");
    set("ORLITH_TOKEN", "  from-env ");
    EXPECT_EQ(credentials::load_auth_token(), "from-env");
    set("ORLITH_TOKEN", " \t ");
    EXPECT_EQ(credentials::load_auth_token(), "from-file");
    ASSERT_TRUE(platform::unset_env("ORLITH_TOKEN").ok());
    fs::remove(file());
    EXPECT_EQ(credentials::load_auth_token(), std::nullopt);
}

TEST_F(Credentials, Clearing) {
    // Clearing with nothing saved succeeds without creating the home folder; after a save it
    // removes the file but leaves the folder.
    EXPECT_TRUE(credentials::clear_auth_token().ok());
    EXPECT_FALSE(fs::exists(dir / "home"));
    ASSERT_TRUE(credentials::save_auth_token("t").ok());
    EXPECT_TRUE(credentials::clear_auth_token().ok());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(fs::exists(dir / "home"));
}

}  // namespace
