# The window, frame, timing and input built-ins on the machine's off-screen
# window: sizes, the open flag, the initial input state and frame timing.
# differs: native-runtime
#n> before a window: 0 0 false
#n> init 0 x -5: 1 size 800 600
#n> init 40 x 30: 1 size 40 30 open true
#n> fps 60 delta 0.0166667
#n> frame timed: true
#n> keys false false
#n> mouse 0 0 wheel 0 0
#n> buttons false false false clicked false
#n> closed: true
#n> reopened: true
# native exit: 0
#> before a window: 0 0 true
#> init 0 x -5: 1 size 1 1
#> init 40 x 30: 1 size 40 30 open true
#> fps 60 delta 0.0166667
#> frame timed: true
#> keys false false
#> mouse 0 0 wheel 0 0
#> buttons false false false clicked false
#> closed: true
#> reopened: true

fn main() -> Int:
    print("before a window:", gui_get_window_width(), gui_get_window_height(), gui_window_should_close())
    let r = gui_init_window(0, -5, "tiny")
    print("init 0 x -5:", r, "size", gui_get_window_width(), gui_get_window_height())
    let r2 = gui_init_window(40, 30, "demo")
    gui_set_window_title("renamed")
    print("init 40 x 30:", r2, "size", gui_get_window_width(), gui_get_window_height(), "open", not gui_window_should_close())
    print("fps", gui_get_fps(), "delta", gui_get_delta_time())
    gui_poll_events()
    gui_begin_frame()
    gui_end_frame()
    print("frame timed:", gui_get_delta_time() > 0.0)
    print("keys", gui_is_key_down(65), gui_is_key_pressed(32))
    print("mouse", gui_get_mouse_x(), gui_get_mouse_y(), "wheel", gui_get_mouse_wheel(), gui_get_mouse_wheel())
    print("buttons", gui_is_mouse_button_down(0), gui_is_mouse_button_down(9), gui_is_mouse_button_down(-1), "clicked", gui_is_mouse_clicked())
    gui_close_window()
    print("closed:", gui_window_should_close())
    gui_init_window(2, 2, "again")
    print("reopened:", not gui_window_should_close())
    return 0
