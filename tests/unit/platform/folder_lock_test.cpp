#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using orlith::platform::FolderLock;

namespace {

fs::path fresh_folder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

// A second holder (here another thread with its own handle, as another
// process would have) waits, is told once it has waited a while, and gets
// the lock as soon as the first lets it go.
TEST(FolderLock, SecondHolderWaitsUntilTheFirstReleases) {
    const fs::path folder = fresh_folder("orlith_folder_lock_test");
    auto first = FolderLock::acquire(folder);
    ASSERT_TRUE(first.ok()) << first.error();
    std::optional<FolderLock> held(std::move(*first));

    std::atomic<bool> told{false};
    std::atomic<bool> second_holds{false};
    std::thread other([&] {
        auto second = FolderLock::acquire(folder, [&] { told = true; });
        EXPECT_TRUE(second.ok());
        second_holds = true;
    });
    while (!told && !second_holds) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(second_holds) << "the lock was taken twice";
    held.reset();
    other.join();
    EXPECT_TRUE(second_holds);

    // Released by both, it is free again; released once more before the
    // folder goes (Windows removes no folder that holds an open file).
    {
        auto third = FolderLock::acquire(folder);
        EXPECT_TRUE(third.ok());
    }
    fs::remove_all(folder);
}

TEST(FolderLock, AMissingFolderIsAnError) {
    const fs::path folder = fresh_folder("orlith_folder_lock_missing");
    fs::remove_all(folder);
    auto lock = FolderLock::acquire(folder / "none");
    ASSERT_FALSE(lock.ok());
    EXPECT_FALSE(lock.error().empty());
}
