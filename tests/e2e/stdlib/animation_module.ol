# The animation module at its edge points: the lerp ends and clamping, the
# easings at their branch boundaries, and the elastic curve's ends and swing.
# command: build {file}
# command: run animation_module.olbc
#> Compiled 'animation_module.ol' -> 'animation_module.olbc'
#> 10 0 2.5
#> 5 8 7
#> Color { r: 100, g: 50, b: 25, a: 128 }
#> 0.25 0 0.75 1
#> 0.125 0.5 0.875
#> 0 0.9999999999999999 1 1
#> 1 0 1
#> 0 0.512992649719832 1 1 0
#> NaN NaN NaN
#> true true
include "std:animation"

fn main() -> Int:
    print(lerp_float(0.0, 10.0, 1.5), lerp_float(0.0, 10.0, -1.0), lerp_float(2.0, 4.0, 0.25))
    print(lerp_int(0, 10, 0.5), lerp_int(10, 0, 0.25), lerp_int(-7, 7, 2.0))
    print(lerp_color(color_black(), color_rgba(200, 100, 50, 0), 0.5))
    print(ease_in_quad(0.5), ease_in_quad(-3.0), ease_out_quad(0.5), ease_out_quad(9.0))
    print(ease_in_out_quad(0.25), ease_in_out_quad(0.5), ease_in_out_quad(0.75))
    print(ease_out_bounce(0.0), ease_out_bounce(1.0 / 2.75), ease_out_bounce(2.0 / 2.75), ease_out_bounce(1.0))
    print(ease_out_bounce(2.5 / 2.75), ease_out_bounce(-1.0), ease_out_bounce(5.0))
    print(ease_out_elastic(0.0), ease_out_elastic(0.3), ease_out_elastic(2.0), ease_out_elastic(1.0), ease_out_elastic(-0.5))
    let nan = 0.0 / 0.0
    print(ease_out_elastic(nan), ease_in_quad(nan), ease_out_bounce(nan))
    # The elastic curve passes above 1 before it settles.
    print(ease_out_elastic(0.65) > 1.0, ease_out_elastic(0.9) < 1.0)
    return 0
