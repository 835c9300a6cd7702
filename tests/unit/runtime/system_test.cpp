/*
 * Exercises the platform-neutral system built-ins: reading and writing the process environment,
 * refusing names and values that hold a NUL or an '=', refusing commands that hold a NUL, the
 * names_something check, and environment access from several threads at once. os_get_env gives the
 * empty text both for an unset variable and for a name it cannot look up. After each refused set,
 * the tests read the name back to show that nothing was stored.
 */
#include "runtime/system.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/outside_names.h"

using namespace orlith;
using namespace orlith::runtime;

TEST(RuntimeSystem, EnvironmentGetAndSet) {
    EXPECT_EQ(os_get_env("ORLITH_RUNTIME_TEST_UNSET"), "");
    EXPECT_TRUE(os_set_env("ORLITH_RUNTIME_TEST_A", "1"));
    EXPECT_EQ(os_get_env("ORLITH_RUNTIME_TEST_A"), "1");
    EXPECT_TRUE(os_set_env("ORLITH_RUNTIME_TEST_A", "caf\xC3\xA9"));
    EXPECT_EQ(os_get_env("ORLITH_RUNTIME_TEST_A"), "caf\xC3\xA9");
    // Bytes that are not UTF-8: POSIX stores them and the reader gives each
    // as U+FFFD; Windows (UTF-16 environment) refuses to store them.
    const bool stored = os_set_env("ORLITH_RUNTIME_TEST_BAD", "x\xFF");
    // stored is false only where the platform refuses the bytes, and the read of the still-unset
    // name then gives the empty text.
    EXPECT_EQ(os_get_env("ORLITH_RUNTIME_TEST_BAD"), stored ? "x\xEF\xBF\xBD" : "");
}

TEST(RuntimeSystem, RejectedEnvironmentNamesChangeNothing) {
    EXPECT_FALSE(os_set_env("", "x"));
    EXPECT_FALSE(os_set_env("A=B", "x"));
    EXPECT_FALSE(os_set_env(std::string("A\0B", 3), "x"));
    EXPECT_FALSE(os_set_env("ORLITH_RUNTIME_TEST_NUL", std::string("a\0b", 3)));
    EXPECT_EQ(os_get_env("ORLITH_RUNTIME_TEST_NUL"), "");
    EXPECT_EQ(os_get_env("A=B"), "");
    EXPECT_EQ(os_get_env(""), "");
    // A name holding a NUL reads nothing, though the name before it is set.
    ASSERT_TRUE(os_set_env("ORLITH_RUNTIME_TEST_CUT", "v"));
    // The explicit length 25 keeps the NUL and the X after the 23-byte name, so the lookup must
    // refuse the whole name rather than stop at the NUL.
    EXPECT_EQ(os_get_env(std::string("ORLITH_RUNTIME_TEST_CUT\0X", 25)), "");
}

TEST(RuntimeSystem, ACommandHoldingANulRunsNothing) {
    // The explicit length keeps the bytes after the NUL; if the command were cut at the NUL, "exit
    // 0" would run and give 0, so -1 shows nothing ran at all.
    EXPECT_EQ(os_exec(std::string("exit 0\0; exit 3", 16)), -1);
}

TEST(RuntimeSystem, OnlyTextsWithoutNulNameSomething) {
    // The empty text counts as naming something; only a NUL anywhere in the text makes the answer
    // false.
    EXPECT_TRUE(names_something(""));
    EXPECT_TRUE(names_something("victim.bak"));
    EXPECT_FALSE(names_something(std::string("victim\0.bak", 11)));
    EXPECT_FALSE(names_something(std::string(1, '\0')));
}

TEST(RuntimeSystem, EnvironmentSurvivesConcurrentReadersAndWriters) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread writes only its own 50 names, so no two writers share a name, while
                // every thread reads the same one.
                const std::string name = "ORLITH_RUNTIME_RACE_" + std::to_string(t) + "_" + std::to_string(i % 50);
                os_set_env(name, std::to_string(i));
                os_get_env("ORLITH_RUNTIME_RACE_0_0");
            }
        });
    }
    for (auto& th : threads) th.join();
    // Thread 3's last pass has i = 1999, which writes name index 1999 % 50 = 49 with value "1999";
    // no other thread writes that name, so the final value is fixed.
    EXPECT_EQ(os_get_env("ORLITH_RUNTIME_RACE_3_49"), "1999");
}
