/*
 * Drives the setup window's state machine through render_ui on a SetupContext, with no real
 * window. Each call paints the whole frame into c.pixels and reads the pointer fields. It returns
 * a UiAction asking the caller to install, quit or open a shell, and finish_install feeds the
 * install result back. The tests check colours at fixed pixels, the edges of hit boxes, and the
 * screen, progress and status fields across paints.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "bin/setup/setup.h"

using namespace orlith::setup;

namespace {

// pixels is row-major with kWidth entries per row, so (x, y) sits at y * kWidth + x.
std::uint32_t at(const SetupContext& c, std::int64_t x, std::int64_t y) { return c.pixels[y * kWidth + x]; }

// A click at (x, y) as the window delivers it: press, then the next paint.
UiAction click(SetupContext& c, std::int64_t x, std::int64_t y) {
    c.mouse_x = x;
    c.mouse_y = y;
    // render_ui consumes mouse_clicked, so one press is handled by at most one paint.
    c.mouse_clicked = true;
    return render_ui(c);
}

}  // namespace

TEST(SetupRender, WelcomeFramePixels) {
    SetupContext c;
    // A default context paints the welcome screen with both boxes checked and asks for nothing.
    EXPECT_EQ(render_ui(c), UiAction::None);
    const std::tuple<int, int, std::uint32_t, const char*> table[] = {
        {5, 5, 0xFF161B2E, "header"},
        {300, 96, 0xFF312E81, "header rule"},
        {300, 97, 0xFF1E243D, "second rule"},
        {300, 110, 0xFF0B0F19, "background"},
        {63, 30, 0xFF6366F1, "logo tile"},
        {300, 400, 0xFF1E293B, "footer rule"},
        {45, 227, 0xFF6366F1, "first box checked"},
        {45, 287, 0xFF6366F1, "second box checked"},
        {410, 455, 0xFF6366F1, "install button"},
    };
    for (const auto& [x, y, colour, what] : table) EXPECT_EQ(at(c, x, y), colour) << what;
}

// Each pair shows the last pixel inside a box and the first outside on one edge. The path box ends
// at x = 580 and the install button at x = 583.
TEST(SetupRender, HitBoundaries) {
    EXPECT_TRUE(in_path_box(580, 216));
    EXPECT_FALSE(in_path_box(581, 216));
    EXPECT_FALSE(in_path_box(40, 265));
    EXPECT_TRUE(in_assoc_box(40, 324));
    EXPECT_TRUE(in_install(583, 461));
    EXPECT_FALSE(in_install(584, 461));
    EXPECT_FALSE(in_install(404, 462));
    EXPECT_TRUE(in_cancel(136, 420));
    EXPECT_FALSE(in_cancel(137, 420));
    EXPECT_FALSE(in_cancel(36, 461));
    EXPECT_TRUE(in_finish(579, 418));
    EXPECT_FALSE(in_finish(580, 418));
    EXPECT_TRUE(in_powershell(199, 461));
    EXPECT_FALSE(in_powershell(200, 461));
}

TEST(SetupRender, HoverFollowsThePointer) {
    SetupContext c;
    // hover is recomputed on each paint from the pointer alone. (100, 240) is over the path box
    // and (300, 380) over nothing.
    c.mouse_x = 100, c.mouse_y = 240;
    render_ui(c);
    EXPECT_TRUE(c.hover);
    c.mouse_x = 300, c.mouse_y = 380;
    render_ui(c);
    EXPECT_FALSE(c.hover);
}

TEST(SetupRender, ABoxTogglesOncePerPress) {
    SetupContext c;
    click(c, 100, 240);  // pressed and released between two paints: acts once
    EXPECT_FALSE(c.add_to_path);
    EXPECT_FALSE(c.mouse_clicked);
    c.mouse_down = true;  // still held: later paints do nothing
    render_ui(c);
    render_ui(c);
    EXPECT_FALSE(c.add_to_path);
    EXPECT_EQ(at(c, 45, 227), 0xFF1E293B);  // drawn unchecked
    // Both boxes start checked, so a click on the second one clears associate_files.
    click(c, 100, 300);
    EXPECT_FALSE(c.associate_files);
}

TEST(SetupRender, CancelQuits) {
    SetupContext c;
    EXPECT_EQ(click(c, 136, 430), UiAction::Quit);
}

TEST(SetupRender, InstallRunsAfterTheTwentyFifthPaint) {
    SetupContext c;
    // The install button moves to Installing at once. The 24 paints that follow keep progress
    // below 1.0, and the 25th sets it to 1.0 and returns Install exactly once.
    EXPECT_EQ(click(c, 500, 440), UiAction::None);
    EXPECT_EQ(c.screen, SetupScreen::Installing);
    EXPECT_EQ(c.status, "Preparing installation directory...");
    for (int paint = 1; paint < 25; ++paint) {
        ASSERT_EQ(render_ui(c), UiAction::None) << paint;
        ASSERT_LT(c.progress, 1.0f);
    }
    EXPECT_EQ(c.status, "Registering .ol source file associations...");
    EXPECT_EQ(render_ui(c), UiAction::Install);
    EXPECT_EQ(c.progress, 1.0f);
    EXPECT_EQ(at(c, 575, 232), 0xFF6366F1);  // full bar
    // A paint while the installation runs asks for nothing more.
    EXPECT_EQ(render_ui(c), UiAction::None);
    // A success result moves the window to Completed and sets the success status.
    finish_install(c, orlith::Ok{});
    EXPECT_EQ(c.screen, SetupScreen::Completed);
    EXPECT_EQ(c.status, "Orlith installed successfully!");
}

TEST(SetupRender, CompletedButtons) {
    SetupContext c;
    c.screen = SetupScreen::Completed;
    render_ui(c);
    EXPECT_EQ(at(c, 66, 140), 0xFF10B981);  // success badge
    // The completed screen reuses the two footer positions: the left one asks for a shell and the
    // right one quits.
    EXPECT_EQ(click(c, 100, 440), UiAction::OpenPowerShell);
    EXPECT_EQ(click(c, 500, 440), UiAction::Quit);
}

TEST(SetupRender, RetryKeepsTheOptions) {
    SetupContext c;
    click(c, 100, 240);  // path off
    click(c, 500, 440);
    // Paints until the one that returns Install.
    while (render_ui(c) != UiAction::Install) {
    }
    finish_install(c, orlith::err("Cannot create folder X: denied"));
    EXPECT_EQ(c.screen, SetupScreen::Failed);
    render_ui(c);
    EXPECT_EQ(at(c, 66, 140), 0xFFEF4444);
    // After a failure, the right-hand button goes back to Welcome. Progress resets, the error
    // stays as the status, and the box choices are kept.
    click(c, 500, 440);
    EXPECT_EQ(c.screen, SetupScreen::Welcome);
    EXPECT_EQ(c.progress, 0.0f);
    EXPECT_EQ(c.status, "Cannot create folder X: denied");
    EXPECT_FALSE(c.add_to_path);
    EXPECT_TRUE(c.associate_files);
}

TEST(SetupRender, FolderLabelKeepsWholeCharacters) {
    // Texts of up to 58 bytes are kept whole. Longer ones become "..." plus the last 54 bytes, 57
    // bytes in all.
    EXPECT_EQ(folder_label("C:\\Orlith\\bin"), "C:\\Orlith\\bin");
    const std::string at58(58, 'a');
    EXPECT_EQ(folder_label(at58), at58);
    EXPECT_EQ(folder_label(std::string(59, 'a')), "..." + std::string(54, 'a'));
    // A two-byte character straddling the cut is dropped whole.
    const std::string text = std::string(10, 'a') + "\xC3\xA9" + std::string(53, 'b');
    // This text is 65 bytes, so the last 54 begin with the second byte of the two-byte character,
    // and that byte is dropped as well.
    EXPECT_EQ(folder_label(text), "..." + std::string(53, 'b'));
}
