# Orlith Standard Animation & Easing Library
# Include via: include "std:animation"

include "std:gui"

fn lerp_float(a: Float, b: Float, t: Float) -> Float:
    let c = t
    if c < 0.0:
        c = 0.0
    if c > 1.0:
        c = 1.0
    return a + (b - a) * c

fn lerp_int(a: Int, b: Int, t: Float) -> Int:
    return to_int(lerp_float(to_float(a), to_float(b), t))

fn lerp_color(c1: Color, c2: Color, t: Float) -> Color:
    return Color(lerp_int(c1.r, c2.r, t), lerp_int(c1.g, c2.g, t), lerp_int(c1.b, c2.b, t), lerp_int(c1.a, c2.a, t))

fn ease_in_quad(t: Float) -> Float:
    let c = t
    if c < 0.0:
        c = 0.0
    if c > 1.0:
        c = 1.0
    return c * c

fn ease_out_quad(t: Float) -> Float:
    let c = t
    if c < 0.0:
        c = 0.0
    if c > 1.0:
        c = 1.0
    return c * (2.0 - c)

fn ease_in_out_quad(t: Float) -> Float:
    let c = t
    if c < 0.0:
        c = 0.0
    if c > 1.0:
        c = 1.0
    if c < 0.5:
        return 2.0 * c * c
    return -1.0 + (4.0 - 2.0 * c) * c

fn ease_out_bounce(t: Float) -> Float:
    let c = t
    if c < 0.0:
        c = 0.0
    if c > 1.0:
        c = 1.0
    let n1 = 7.5625
    let d1 = 2.75
    if c < 1.0 / d1:
        return n1 * c * c
    if c < 2.0 / d1:
        let p = c - 1.5 / d1
        return n1 * p * p + 0.75
    if c < 2.5 / d1:
        let p = c - 2.25 / d1
        return n1 * p * p + 0.9375
    let p = c - 2.625 / d1
    return n1 * p * p + 0.984375

# Between the ends the curve overshoots and swings back about 1 while the
# swing decays towards t = 1.
fn ease_out_elastic(t: Float) -> Float:
    if t <= 0.0:
        return 0.0
    if t >= 1.0:
        return 1.0
    let decay = 1.0 - t
    let sine_wave = sin(t * 12.56637)
    return 1.0 - decay * decay * (decay - 0.5 * sine_wave)
