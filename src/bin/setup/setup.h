// The installer's portable core: its state, the frame it paints, the
// screens and their transitions, the install folder, the Path merge and the
// installation steps. The window, the registry and the shell are reached
// only through the Win32 shell (shell_win32.cpp) and the SetupRegistry it
// implements, so everything here runs and is tested on any system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::setup {

inline constexpr std::int64_t kWidth = 620;
inline constexpr std::int64_t kHeight = 480;

enum class SetupScreen : std::uint8_t { Welcome = 0, Installing = 1, Completed = 2, Failed = 3 };

struct SetupContext {
    std::string status = "Ready to install Orlith on your computer.";
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0);
    std::int64_t mouse_x = 0;
    std::int64_t mouse_y = 0;
    float progress = 0.0f;
    bool mouse_down = false;
    bool mouse_clicked = false;
    bool add_to_path = true;
    bool associate_files = true;
    bool hover = false;
    SetupScreen screen = SetupScreen::Welcome;
    // Set when a paint has asked for the installation, until its outcome is
    // applied: the steps run outside the lock and can cause further paints.
    bool install_requested = false;
};

// What a paint asks the window to do once the state is unlocked.
enum class UiAction : std::uint8_t { None, Install, OpenPowerShell, Quit };

// Draws the current screen into `pixels`, acts on a pending click, advances
// the progress on the Installing screen, sets `hover` and clears
// `mouse_clicked`. The installation itself is only requested (UiAction::Install,
// once); the caller runs it unlocked and hands the outcome to finish_install.
UiAction render_ui(SetupContext& context);

// Applies an installation's outcome: Completed, or Failed with the message.
void finish_install(SetupContext& context, const Result<void>& outcome);

// Hit tests of the clickable elements, in client pixels.
bool in_path_box(std::int64_t x, std::int64_t y);
bool in_assoc_box(std::int64_t x, std::int64_t y);
bool in_cancel(std::int64_t x, std::int64_t y);
bool in_install(std::int64_t x, std::int64_t y);
bool in_powershell(std::int64_t x, std::int64_t y);
bool in_finish(std::int64_t x, std::int64_t y);

// The folder as the Welcome screen shows it: texts of 59 bytes or more as
// "..." and their last 54 bytes, moved forward to a character boundary.
std::string folder_label(std::string_view folder);

// "LOCALAPPDATA\Programs\Orlith\bin", else "USERPROFILE\.orlith\bin", else
// "C:\Orlith\bin"; an empty or unreadable variable counts as unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view)>;
std::string get_default_install_dir(const EnvLookup& env);
std::string get_default_install_dir();  // from the process environment

// The user's Path after adding `folder`, or nullopt when it already lists
// the folder as a whole entry (split at ";", blanks, double quotes and a
// trailing backslash ignored, letters compared without case).
std::optional<std::string> merge_path(std::string_view current, std::string_view folder);

// The user's current Path as read from the registry.
struct UserPath {
    enum class State : std::uint8_t { Read, Missing, Unreadable } state = State::Missing;
    std::string text;  // when Read
};

// The registry and shell notifications the installation needs, all below
// the current user's hive.
class SetupRegistry {
public:
    virtual ~SetupRegistry() = default;
    virtual UserPath read_user_path() = 0;
    // Sets a string value; no name sets the key's default value. Errors:
    // "Cannot open registry key HKCU\{}: code {}" or
    // "Cannot set registry value in HKCU\{}: code {}".
    virtual Result<void> reg_set_string(std::string_view key, std::optional<std::string_view> name,
                                        std::string_view data, bool expandable) = 0;
    virtual void broadcast_environment_change() = 0;
    virtual void notify_associations_changed() = 0;
};

struct InstallOptions {
    std::string folder;  // the install folder's text (UTF-8)
    bool add_to_path = true;
    bool associate_files = true;
};

// Creates the folder, writes the executable (through a temporary file
// renamed over the old one) and makes the registry entries. Only the folder
// and the executable can fail the installation.
Result<void> install(const InstallOptions& options, std::string_view executable, SetupRegistry& registry);

}  // namespace orlith::setup
