// The installer's Windows shell: the window, its message loop and window
// procedure, the registry writes and the shell notifications around the
// portable core.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <mutex>
#include <optional>
#include <string>

#include "bin/setup/registry_win32.h"
#include "bin/setup/setup.h"
#include "platform/wide_text_win32.h"

namespace orlith::setup {

namespace {

using platform::narrow_strict;
using platform::widen;

// Registered in main and passed to CreateWindowExW by the same name, so the window is created from
// this class.
constexpr wchar_t kClassName[] = L"OrlithInstallerWindow";
constexpr wchar_t kTitle[] = L"Orlith 1.0.0 Setup (64-bit)";
constexpr UINT_PTR kTimer = 1;
constexpr int kEmbeddedExe = 101;  // resource id of orlith.exe (setup.rc)
const LPCWSTR kArrow = MAKEINTRESOURCEW(32512);  // IDC_ARROW
const LPCWSTR kHand = MAKEINTRESOURCEW(32649);   // IDC_HAND

// The state: one lock over the context, made on first use.
std::mutex context_mutex;
std::optional<SetupContext> context_value;
// Touched only on the window's thread; while it is true, a nested paint that asks for Install
// returns at once instead of starting a second run.
bool install_running = false;

// Runs f with the lock held for the whole call and returns its result; f must not call
// with_context again, since std::mutex is not recursive, nor send messages to this window.
template <typename F>
auto with_context(F&& f) {
    std::lock_guard<std::mutex> lock(context_mutex);
    if (!context_value) context_value.emplace();
    return f(*context_value);
}

// A view into this module's resource memory, valid while the module stays loaded; an empty view
// when the resource is missing or cannot be loaded, which run_install turns into the extraction
// error.
std::string_view embedded_executable() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kEmbeddedExe), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr) return {};
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found)};
}

}  // namespace

namespace {

// Runs the installation the last paint asked for, outside the lock (the
// broadcast and the shell calls can send messages back to this window).
void run_install() {
    if (install_running) return;
    install_running = true;
    // The options are copied out under the lock, so the steps below read no shared state while
    // they run.
    const InstallOptions options = with_context([](SetupContext& c) {
        return InstallOptions{get_default_install_dir(), c.add_to_path, c.associate_files};
    });
    Win32Registry registry;
    const std::string_view exe = embedded_executable();
    const Result<void> outcome = exe.empty() ? Result<void>(err("Failed to extract orlith.exe: the installer carries no executable"))
                                             : install(options, exe, registry);
    // The outcome goes back under the lock; paint then invalidates the window so the Completed or
    // Failed screen is drawn.
    with_context([&](SetupContext& c) { finish_install(c, outcome); });
    install_running = false;
}

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const UiAction action = with_context([](SetupContext& c) { return render_ui(c); });
    with_context([dc](SetupContext& c) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // 620 × 480 pixels at 4 bytes each, 1,190,400 bytes, the size of the pixels vector.
        info.bmiHeader.biSizeImage = kWidth * kHeight * 4;
        SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, c.pixels.data(), &info, DIB_RGB_COLORS);
        return 0;
    });
    EndPaint(window, &ps);
    // The action is taken after EndPaint and outside the lock, because the shell launch and the
    // installation can send messages back to window_proc, which locks again.
    switch (action) {
    case UiAction::None: break;
    case UiAction::Quit: PostQuitMessage(0); break;
    case UiAction::OpenPowerShell:
        ShellExecuteW(window, L"open", L"powershell.exe", nullptr, nullptr, SW_SHOWNORMAL);
        break;
    case UiAction::Install:
        run_install();
        InvalidateRect(window, nullptr, FALSE);
        break;
    }
}

}  // namespace

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: paint(window); return 0;
    case WM_SETCURSOR: {
        const bool hover = with_context([](SetupContext& c) { return c.hover; });
        // Returning 1 marks the cursor as set, so default handling does not restore the class
        // arrow; hover is as the last paint left it.
        SetCursor(LoadCursorW(nullptr, hover ? kHand : kArrow));
        return 1;
    }
    case WM_KEYDOWN:
        if (wparam == VK_ESCAPE) PostQuitMessage(0);
        return 0;
    case WM_TIMER: {
        // Only the Installing screen repaints on each tick, since its render advances the
        // progress; the other screens repaint only on input.
        const bool installing = with_context([](SetupContext& c) { return c.screen == SetupScreen::Installing; });
        if (installing) InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        with_context([lparam](SetupContext& c) {
            // The words pass through int16_t so positions left of or above the client area stay
            // negative: a low word of 0xFFFF gives -1, not 65535.
            c.mouse_x = static_cast<std::int16_t>(LOWORD(lparam));
            c.mouse_y = static_cast<std::int16_t>(HIWORD(lparam));
            return 0;
        });
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        with_context([](SetupContext& c) {
            c.mouse_down = true;
            // mouse_clicked stays set until the next render_ui acts on it and clears it; the
            // invalidation below triggers that render.
            c.mouse_clicked = true;
            return 0;
        });
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        with_context([](SetupContext& c) {
            c.mouse_down = false;
            return 0;
        });
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace orlith::setup

int main() {
    using namespace orlith::setup;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, kArrow);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT rect{0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    // The outer size grows from the client size so the client area is exactly kWidth by kHeight,
    // the frame render_ui fills.
    AdjustWindowRect(&rect, style, FALSE);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    HWND window = CreateWindowExW(0, kClassName, kTitle, style | WS_VISIBLE, left, top, w, h, nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr) return 1;  // no window: report the failure
    SetTimer(window, kTimer, 50, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(window, kTimer);
    return 0;
}
