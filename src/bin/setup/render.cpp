// The installer's frame: header, the four screens, their hit tests and
// transitions. Every paint redraws the whole 620 × 480 frame.
#include <algorithm>
#include <string>

#include "bin/setup/setup.h"
#include "gui/draw.h"
#include "gui/text.h"

namespace orlith::setup {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kMuted = 0xFF94A3B8;

// The frame and the drawing calls on it, with the frame's size bound once.
struct Frame {
    // Drawing calls pass kWidth and kHeight, so px must hold kWidth × kHeight pixels; render_ui
    // resizes the buffer before building a Frame.
    gui::Pixels px;

    void rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::uint32_t c) {
        gui::draw_rect(px, kWidth, kHeight, x, y, w, h, c);
    }
    // A one-pixel, full-width horizontal line.
    void row(std::int64_t y, std::uint32_t c) { rect(0, y, kWidth, 1, c); }
    void shadow(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t r, std::int64_t blur,
                std::uint32_t c) {
        gui::draw_shadow(px, kWidth, kHeight, x, y, w, h, r, blur, c);
    }
    void rounded(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t r, std::uint32_t c) {
        gui::draw_rounded_rect(px, kWidth, kHeight, x, y, w, h, r, c);
    }
    void outline(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t r, std::uint32_t c) {
        gui::draw_rounded_rect_outline(px, kWidth, kHeight, x, y, w, h, r, 1, c);
    }
    void text(std::string_view s, std::int64_t x, std::int64_t y, std::int64_t scale, std::uint32_t c) {
        gui::draw_text(px, kWidth, kHeight, s, x, y, scale, c);
    }
    void line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint32_t c) {
        // Anti-aliased lines two pixels thick; the check marks are drawn with these.
        gui::draw_line_aa(px, kWidth, kHeight, x0, y0, x1, y1, 2, c);
    }
    void circle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::uint32_t c) {
        gui::draw_circle_aa(px, kWidth, kHeight, cx, cy, r, c);
    }
};

// Half-open range: inside(v, 40, 581) accepts 40 through 580.
bool inside(std::int64_t v, std::int64_t lo, std::int64_t hi) { return lo <= v && v < hi; }

void draw_header(Frame& f) {
    // Clearing first wipes whatever the previous screen drew, so each paint starts from blank. The
    // header band is 96 pixels tall, with two one-pixel rows under it.
    gui::clear(f.px, 0xFF0B0F19);
    f.rect(0, 0, kWidth, 96, 0xFF161B2E);
    f.row(96, 0xFF312E81);
    f.row(97, 0xFF1E243D);
    f.shadow(36, 22, 54, 54, 8, 4, 0x8C000000);
    f.rounded(36, 22, 54, 54, 14, 0xFF6366F1);
    f.outline(36, 22, 54, 54, 14, 0xFF818CF8);
    f.text("OR", 50, 38, 2, kWhite);
    f.text("Orlith Setup Wizard", 106, 28, 2, kWhite);
    f.text("Version 1.0.0 (64-bit) * Official Release by Marnstead", 106, 60, 1, kMuted);
}

// One option row of the Welcome screen; `top` is the box's top edge.
void draw_check_box(Frame& f, std::int64_t top, bool on, std::string_view label, std::string_view hint) {
    f.rounded(40, top, 22, 22, 6, 0xFF1E293B);
    f.outline(40, top, 22, 22, 6, 0xFF475569);
    // The tick is two strokes meeting at (50, top + 15), drawn only when the option is on.
    if (on) {
        f.rounded(42, top + 2, 18, 18, 4, 0xFF6366F1);
        f.line(46, top + 11, 50, top + 15, kWhite);
        f.line(50, top + 15, 57, top + 8, kWhite);
    }
    f.text(label, 76, top + 2, 1, 0xFFF1F5F9);
    f.text(hint, 76, top + 22, 1, 0xFF64748B);
}

UiAction welcome(Frame& f, SetupContext& c, bool clicked) {
    const std::int64_t x = c.mouse_x, y = c.mouse_y;
    f.shadow(36, 122, 548, 74, 8, 3, 0x5A000000);
    f.rounded(36, 122, 548, 74, 12, 0xFF161E31);
    f.outline(36, 122, 548, 74, 12, 0xFF2B3855);
    f.rounded(54, 140, 20, 14, 3, kMuted);
    f.rounded(56, 138, 8, 4, 2, kMuted);
    f.text("INSTALLATION TARGET DIRECTORY:", 82, 138, 1, kMuted);
    // Shows the default folder, shortened by folder_label to fit the card.
    f.text(folder_label(get_default_install_dir()), 54, 166, 1, 0xFF38BDF8);

    // The toggle happens before the box is drawn, so a click shows its new state in this same
    // paint.
    if (clicked && in_path_box(x, y)) c.add_to_path = !c.add_to_path;
    draw_check_box(f, 222, c.add_to_path, "Add orlith to User environment PATH (Recommended)",
                   "Enables running 'orlith run file.ol' from any terminal without configuration");
    if (clicked && in_assoc_box(x, y)) c.associate_files = !c.associate_files;
    draw_check_box(f, 282, c.associate_files, "Register .ol file extension with Orlith Runner",
                   "Double-clicking any .ol source code runs it directly on Windows");

    f.row(400, 0xFF1E293B);
    const bool cancel = in_cancel(x, y);
    f.text("Cancel", 46, 432, 1, cancel ? kWhite : kMuted);

    const bool install = in_install(x, y);
    f.shadow(404, 416, 180, 46, 10, 4, 0x506366F1);
    f.rounded(404, 416, 180, 46, 10, install ? 0xFF4F46E5 : 0xFF6366F1);
    f.outline(404, 416, 180, 46, 10, 0xFF818CF8);
    f.text("Install Now  ->", 440, 431, 1, kWhite);

    // hover is set whenever the pointer is over any clickable area on this screen.
    c.hover = in_path_box(x, y) || in_assoc_box(x, y) || cancel || install;
    if (clicked && cancel) return UiAction::Quit;
    // Install only switches screens and the returned action stays None, so the next paint draws
    // Installing.
    if (clicked && install) {
        c.screen = SetupScreen::Installing;
        c.status = "Preparing installation directory...";
    }
    return UiAction::None;
}

const char* step_text(float p) {
    // These are thresholds on the progress fraction: 0.5 falls below 0.65 and shows the extracting
    // message, and 0.9 shows the associations one.
    if (p < 0.3f) return "Creating directory structure...";
    if (p < 0.65f) return "Extracting Orlith compiler & Bytecode VM binaries...";
    if (p < 0.85f) return "Configuring User PATH environment variables...";
    if (p < 0.98f) return "Registering .ol source file associations...";
    return "Finalizing installation...";
}

UiAction installing(Frame& f, SetupContext& c) {
    f.text("Installing Orlith...", 40, 140, 2, kWhite);
    // The message is picked from progress before this paint's increment, so it lags one step
    // behind the bar.
    c.status = step_text(c.progress);
    f.text(c.status, 40, 180, 1, kMuted);
    // Each paint adds 0.04, so about 25 paints fill the bar; std::min stops float rounding from
    // going past 1.
    c.progress = std::min(c.progress + 0.04f, 1.0f);
    f.shadow(40, 224, 540, 18, 6, 2, 0x64000000);
    f.rounded(40, 224, 540, 18, 9, 0xFF161E31);
    f.outline(40, 224, 540, 18, 9, 0xFF2B3855);
    // The width truncates: at progress 0.5 the fill is 270 of 540 pixels, and nothing is drawn
    // while it is still 0.
    const auto filled = static_cast<std::int64_t>(540.0f * c.progress);
    if (filled > 0) f.rounded(40, 224, filled, 18, 9, 0xFF6366F1);
    // The percentage truncates, so 0.999 shows 99%.
    f.text(std::to_string(static_cast<std::int64_t>(c.progress * 100.0f)) + "%", 540, 252, 1, kMuted);
    c.hover = false;
    // install_requested makes this return Install only once while the bar sits at 100%;
    // finish_install clears it.
    if (c.progress >= 1.0f && !c.install_requested) {
        c.install_requested = true;
        return UiAction::Install;
    }
    return UiAction::None;
}

UiAction completed(Frame& f, SetupContext& c, bool clicked) {
    const std::int64_t x = c.mouse_x, y = c.mouse_y;
    f.shadow(40, 130, 52, 52, 10, 4, 0x3C10B981);
    f.circle(66, 156, 26, 0xFF10B981);
    f.line(61, 156, 65, 160, kWhite);
    f.line(65, 160, 72, 153, kWhite);
    f.text("Installation Completed Successfully! \xF0\x9F\x8E\x89", 110, 136, 2, kWhite);
    f.text("Orlith 1.0.0 is installed and ready to use on your Windows system.", 110, 168, 1, kMuted);

    f.shadow(40, 212, 540, 150, 8, 3, 0x64000000);
    f.rounded(40, 212, 540, 150, 12, 0xFF111827);
    f.outline(40, 212, 540, 150, 12, 0xFF2B3855);
    f.text("QUICK START VERIFICATION:", 60, 230, 1, 0xFF38BDF8);
    f.rounded(60, 252, 500, 58, 8, 0xFF030712);
    f.text("> orlith --version", 76, 262, 1, 0xFFFBBF24);
    f.text("> orlith run main.ol", 76, 284, 1, 0xFF10B981);
    f.text("* VS Code Extension: search for 'Orlith' in VS Code Marketplace", 60, 328, 1, kMuted);
    f.row(400, 0xFF1E293B);

    const bool shell = in_powershell(x, y);
    f.rounded(40, 418, 160, 44, 10, shell ? 0xFF334155 : 0xFF1E293B);
    f.outline(40, 418, 160, 44, 10, 0xFF475569);
    f.text("Open PowerShell", 64, 432, 1, 0xFFF1F5F9);

    const bool finish = in_finish(x, y);
    f.shadow(440, 418, 140, 44, 8, 3, 0x3C10B981);
    f.rounded(440, 418, 140, 44, 10, finish ? 0xFF059669 : 0xFF10B981);
    f.text("Finish", 488, 432, 1, kWhite);

    c.hover = shell || finish;
    // PowerShell spans x 40–199 and Finish x 440–579, so at most one of them is under the pointer.
    if (clicked && shell) return UiAction::OpenPowerShell;
    if (clicked && finish) return UiAction::Quit;
    return UiAction::None;
}

UiAction failed(Frame& f, SetupContext& c, bool clicked) {
    f.shadow(40, 130, 52, 52, 10, 4, 0x3CEF4444);
    f.circle(66, 156, 26, 0xFFEF4444);
    f.text("!", 62, 146, 2, kWhite);
    f.text("Installation Encountered an Error", 110, 136, 2, kWhite);
    f.text("Details:", 110, 168, 1, 0xFFF87171);
    f.rounded(40, 200, 540, 140, 10, 0xFF1E0F0F);
    f.outline(40, 200, 540, 140, 10, 0xFF7F1D1D);
    f.text(c.status, 60, 220, 1, 0xFFF87171);

    // Retry reuses the Finish button's position and hit area.
    const bool retry = in_finish(c.mouse_x, c.mouse_y);
    f.rounded(440, 418, 140, 44, 10, retry ? 0xFFDC2626 : 0xFFEF4444);
    f.text("Retry", 488, 432, 1, kWhite);
    c.hover = retry;
    // Going back to Welcome with progress at zero lets the next Install Now run the bar again and
    // request installation once more.
    if (clicked && retry) {
        c.screen = SetupScreen::Welcome;
        c.progress = 0.0f;
    }
    return UiAction::None;
}

}  // namespace

// Hit areas use half-open bounds. The option rows span x 40–580, so the label and hint are
// clickable along with the box, and y 216–264 encloses the box drawn at 222.
bool in_path_box(std::int64_t x, std::int64_t y) { return inside(x, 40, 581) && inside(y, 216, 265); }
bool in_assoc_box(std::int64_t x, std::int64_t y) { return inside(x, 40, 581) && inside(y, 276, 325); }
bool in_cancel(std::int64_t x, std::int64_t y) { return inside(x, 36, 137) && inside(y, 420, 461); }
// Matches the drawn button exactly: 180 by 46 pixels from (404, 416).
bool in_install(std::int64_t x, std::int64_t y) { return inside(x, 404, 584) && inside(y, 416, 462); }
bool in_powershell(std::int64_t x, std::int64_t y) { return inside(x, 40, 200) && inside(y, 418, 462); }
bool in_finish(std::int64_t x, std::int64_t y) { return inside(x, 440, 580) && inside(y, 418, 462); }

std::string folder_label(std::string_view folder) {
    // Lengths are in bytes. Folders up to 58 bytes show whole; longer ones keep their last 54
    // bytes behind "...", so a 70-byte folder keeps bytes 16 to 69.
    if (folder.size() < 59) return std::string(folder);
    std::size_t start = folder.size() - 54;
    // Skip continuation bytes so the label starts with a whole character.
    while (start < folder.size() && (static_cast<unsigned char>(folder[start]) & 0xC0) == 0x80) ++start;
    return "..." + std::string(folder.substr(start));
}

UiAction render_ui(SetupContext& context) {
    // A buffer of any other size, including an empty one, is replaced with kWidth × kHeight zeroed
    // pixels.
    if (context.pixels.size() != static_cast<std::size_t>(kWidth * kHeight)) {
        context.pixels.assign(kWidth * kHeight, 0);
    }
    Frame frame{context.pixels};
    const bool clicked = context.mouse_clicked;
    draw_header(frame);
    UiAction action = UiAction::None;
    // Only the current screen's handler runs, and it may change context.screen for the next paint.
    switch (context.screen) {
    case SetupScreen::Welcome: action = welcome(frame, context, clicked); break;
    case SetupScreen::Installing: action = installing(frame, context); break;
    case SetupScreen::Completed: action = completed(frame, context, clicked); break;
    case SetupScreen::Failed: action = failed(frame, context, clicked); break;
    }
    // A click is used only by the paint that saw it, so one click causes at most one toggle or
    // action.
    context.mouse_clicked = false;
    return action;
}

void finish_install(SetupContext& context, const Result<void>& outcome) {
    // Cleared whatever the outcome, so a later pass through Installing can request installation
    // again.
    context.install_requested = false;
    if (outcome.ok()) {
        context.screen = SetupScreen::Completed;
        context.status = "Orlith installed successfully!";
    } else {
        context.screen = SetupScreen::Failed;
        // The error text becomes the status shown in the Failed screen's details box.
        context.status = outcome.error();
    }
}

}  // namespace orlith::setup
