
/* --- Phase 7: Smooth Vector Graphics & UI Engine --- */

static inline ol_struct_Color ol_rgba(int64_t r, int64_t g, int64_t b, int64_t a) {
    ol_struct_Color c;
    c.ol_field_r = r;
    c.ol_field_g = g;
    c.ol_field_b = b;
    c.ol_field_a = a;
    return c;
}

static inline double ol_clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

/* One pixel of a round edge at squared distance d2 from the centre point or
   line: fully covered inside radius - 0.5, partly up to radius + 0.5. */
static inline void ol_aa_edge_pixel(int64_t x, int64_t y, double d2, double radius, ol_struct_Color col) {
    /* Channel alpha 0..255 becomes a factor in [0,1]. For radius 5 the solid zone is d2 <= 20.25
       (4.5 squared), the fringe runs up to d2 < 30.25, and a pixel at distance exactly 5 gets
       coverage 5.5 - 5 = 0.5. */
    double alpha = (double)col.ol_field_a / 255.0;
    /* Floors the solid radius at 0, so a radius below 0.5 has no solid zone and only the fringe
       test applies. */
    double inner = radius - 0.5 < 0 ? 0 : radius - 0.5;
    if (d2 <= inner * inner) {
        /* A fully opaque colour is stored straight into the frame, with no blending against what
           is already there. */
        if (col.ol_field_a >= 255) {
            ol_gui_store(x, y, ol_pack_color(col.ol_field_r, col.ol_field_g, col.ol_field_b, 255));
        } else {
            ol_blend_pixel_alpha(x, y, col.ol_field_r, col.ol_field_g, col.ol_field_b, alpha);
        }
    } else if (d2 < (radius + 0.5) * (radius + 0.5)) {
        /* Coverage falls linearly from 1 at radius - 0.5 to 0 at radius + 0.5. The clamp absorbs
           rounding in sqrt at either end. */
        double coverage = ol_clamp01(radius + 0.5 - sqrt(d2));
        ol_blend_pixel_alpha(x, y, col.ol_field_r, col.ol_field_g, col.ol_field_b, alpha * coverage);
    }
}

static inline void ol_fn_gui_draw_circle_aa(int64_t cx, int64_t cy, int64_t radius, ol_struct_Color col) {
    int64_t x0, x1, y0, y1;
    /* Nothing is drawn without a framebuffer, for a fully transparent colour, or for a radius of
       zero or less. */
    if (ol_gui_framebuffer == NULL || col.ol_field_a <= 0 || radius <= 0) return;
    /* Reach goes one pixel past the radius so the fringe out to radius + 0.5 is visited. It is
       held at INT64_MAX instead of overflowing. */
    int64_t reach = radius < INT64_MAX ? radius + 1 : radius;
    /* Each axis is clipped around the centre with the same reach. The loops below treat x0..x1 and
       y0..y1 as inclusive bounds. */
    if (!ol_gui_clip_span(cx, reach, ol_gui_width, &x0, &x1) || !ol_gui_clip_span(cy, reach, ol_gui_height, &y0, &y1))
        return;
    for (int64_t py = y0; py <= y1; py++) {
        /* Distance is taken from the pixel's integer coordinate, not its centre as in the
           rounded-rectangle code. */
        double dy = (double)py - (double)cy;
        for (int64_t px = x0; px <= x1; px++) {
            double dx = (double)px - (double)cx;
            ol_aa_edge_pixel(px, py, dx * dx + dy * dy, (double)radius, col);
        }
    }
}

static inline void ol_fn_gui_draw_capsule_aa(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t radius,
                                             ol_struct_Color col) {
    int64_t px0, px1, py0, py1;
    if (ol_gui_framebuffer == NULL || col.ol_field_a <= 0) return;
    int64_t reach = radius < INT64_MAX ? radius + 1 : radius;
    /* These are the endpoint bounding box. The segment may run in any direction, so each side
       takes the min or max. */
    int64_t left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    int64_t top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    /* The box grown by reach on every side, as a centre and a half-extent. */
    int64_t mid_x = left + (int64_t)(((uint64_t)right - (uint64_t)left) / 2u);
    int64_t mid_y = top + (int64_t)(((uint64_t)bottom - (uint64_t)top) / 2u);
    /* The half extents are computed wide. With mid 2, right 7 and reach 4 the half width is 9, so
       the span 2 ± 9 covers -7..11, the box grown by reach. */
    ol_wide_t half_w = (ol_wide_t)right - mid_x + reach, half_h = (ol_wide_t)bottom - mid_y + reach;
    /* A negative half extent arises only when reach is negative enough to cancel the box. Nothing
       is drawn then. */
    if (half_w < 0 || half_h < 0) return;
    /* Capping keeps the cast to int64_t below in range. */
    if (half_w > INT64_MAX) half_w = INT64_MAX;
    if (half_h > INT64_MAX) half_h = INT64_MAX;
    if (!ol_gui_clip_span(mid_x, (int64_t)half_w, ol_gui_width, &px0, &px1) ||
        !ol_gui_clip_span(mid_y, (int64_t)half_h, ol_gui_height, &py0, &py1))
        return;
    double vx = (double)x2 - (double)x1, vy = (double)y2 - (double)y1;
    double len2 = vx * vx + vy * vy;
    for (int64_t py = py0; py <= py1; py++) {
        for (int64_t px = px0; px <= px1; px++) {
            double wx = (double)px - (double)x1, wy = (double)py - (double)y1;
            /* The pixel is projected onto the segment, and t is clamped to [0,1] so points past an
               end measure to that endpoint, giving round caps. A near-zero length uses t = 0,
               which gives a circle around (x1, y1). Example: segment (0,0)-(10,0) and pixel (13,2)
               give t = 1.3, clamped to 1, so dx 3, dy 2, d2 13. */
            double t = len2 < 0.0001 ? 0.0 : ol_clamp01((wx * vx + wy * vy) / len2);
            double dx = wx - t * vx, dy = wy - t * vy;
            ol_aa_edge_pixel(px, py, dx * dx + dy * dy, (double)radius, col);
        }
    }
}

static inline void ol_fn_gui_draw_line_aa(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t stroke_width,
                                          ol_struct_Color col) {
    /* Widths below 1 count as 1 before halving, and the result is raised to at least 1. Widths 0
       to 3 give radius 1, and width 6 gives radius 3. */
    int64_t half = (stroke_width > 1 ? stroke_width : 1) / 2;
    ol_fn_gui_draw_capsule_aa(x1, y1, x2, y2, half > 1 ? half : 1, col);
}

/* Coverage of the pixel (px, py) by a rounded rectangle, measured at the
   pixel's centre: 1 on the straight parts, the round-edge rule in the corners. */
static inline double ol_rounded_coverage(int64_t px, int64_t py, int64_t x, int64_t y, int64_t w, int64_t h,
                                         int64_t radius) {
    /* Pixels outside the box score 0. The x + w and y + h sums are done wide so they cannot
       overflow. */
    if (w <= 0 || h <= 0 || px < x || py < y || (ol_wide_t)px >= (ol_wide_t)x + w || (ol_wide_t)py >= (ol_wide_t)y + h)
        return 0.0;
    double cx, cy;
    /* A corner centre is picked only for pixels within radius of the left or right side. Anything
       in the middle columns is fully covered. */
    if ((ol_wide_t)px < (ol_wide_t)x + radius) {
        cx = (double)x + (double)radius;
    } else if ((ol_wide_t)px >= (ol_wide_t)x + w - radius) {
        cx = (double)x + (double)w - (double)radius;
    } else {
        return 1.0;
    }
    /* The same test runs vertically. A pixel that is in a side column but in the middle rows lies
       on a straight edge. */
    if ((ol_wide_t)py < (ol_wide_t)y + radius) {
        cy = (double)y + (double)radius;
    } else if ((ol_wide_t)py >= (ol_wide_t)y + h - radius) {
        cy = (double)y + (double)h - (double)radius;
    } else {
        return 1.0;
    }
    /* Measures from the pixel centre. For a box at (0,0) with radius 4, pixel (0,0) is about 4.95
       from the corner centre (4,4), giving 0. Pixel (1,1) is about 3.54 away, giving 0.96. */
    double dx = (double)px + 0.5 - cx, dy = (double)py + 0.5 - cy;
    return ol_clamp01((double)radius + 0.5 - sqrt(dx * dx + dy * dy));
}

/* The frame's pixel rows or columns in [from, from + extent), clipped; false when none. */
static inline bool ol_gui_clip_range(int64_t from, int64_t extent, int64_t size, int64_t* lo, int64_t* hi) {
    /* The range is half-open, ending at from + extent, and is summed wide to avoid overflow.
       Example: from -5, extent 20 and size 10 give lo 0, hi 10. */
    ol_wide_t end = (ol_wide_t)from + extent;
    /* The range is empty when extent is not positive, when it ends at or before 0, or when it
       starts at or past the frame edge. */
    if (extent <= 0 || end <= 0 || from >= size) return false;
    *lo = from < 0 ? 0 : from;
    *hi = end > size ? size : (int64_t)end;
    return true;
}

static inline void ol_fn_gui_draw_rounded_rect(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius,
                                               ol_struct_Color col) {
    int64_t x0, x1, y0, y1;
    if (ol_gui_framebuffer == NULL || col.ol_field_a <= 0 || w <= 0 || h <= 0) return;
    /* Radius is limited to half the shorter side so opposite corners cannot overlap. A 100x30 box
       asked for radius 50 gets 15, which is a pill shape. */
    int64_t limit = (w < h ? w : h) / 2;
    if (radius > limit) radius = limit;
    /* A radius of zero or less goes to the plain rectangle routine, which is passed only the red,
       green and blue channels. */
    if (radius <= 0) {
        ol_fn_gui_draw_rect_rgb(x, y, w, h, col.ol_field_r, col.ol_field_g, col.ol_field_b);
        return;
    }
    if (!ol_gui_clip_range(x, w, ol_gui_width, &x0, &x1) || !ol_gui_clip_range(y, h, ol_gui_height, &y0, &y1)) return;
    double alpha = (double)col.ol_field_a / 255.0;
    uint32_t opaque = ol_pack_color(col.ol_field_r, col.ol_field_g, col.ol_field_b, 255);
    /* Rows from band_top to band_bottom and columns from inner_left to inner_right hold no corner
       pixels. */
    ol_wide_t band_top = (ol_wide_t)y + radius, band_bottom = (ol_wide_t)y + h - radius;
    ol_wide_t inner_left = (ol_wide_t)x + radius, inner_right = (ol_wide_t)x + w - radius;
    for (int64_t py = y0; py < y1; py++) {
        bool straight_row = py >= band_top && py < band_bottom;
        for (int64_t px = x0; px < x1; px++) {
            /* Any pixel in a straight row or a middle column is fully inside, so it skips the
               distance test. */
            if (straight_row || (px >= inner_left && px < inner_right)) {
                if (col.ol_field_a >= 255) {
                    /* The write is row-major and unchecked. It relies on x0..x1 and y0..y1 having
                       been clipped to the frame above. */
                    ol_gui_framebuffer[(size_t)py * (size_t)ol_gui_width + (size_t)px] = opaque;
                } else {
                    ol_blend_pixel_alpha(px, py, col.ol_field_r, col.ol_field_g, col.ol_field_b, alpha);
                }
                continue;
            }
            /* A corner pixel measures from its nearest corner centre, at its own centre, as
               ol_rounded_coverage does. */
            double cx = px < inner_left ? (double)inner_left : (double)inner_right;
            double cy = py < band_top ? (double)band_top : (double)band_bottom;
            double dx = (double)px + 0.5 - cx, dy = (double)py + 0.5 - cy;
            ol_aa_edge_pixel(px, py, dx * dx + dy * dy, (double)radius, col);
        }
    }
}

static inline void ol_fn_gui_draw_rounded_rect_outline(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius,
                                                       int64_t stroke, ol_struct_Color col) {
    int64_t x0, x1, y0, y1;
    if (ol_gui_framebuffer == NULL || col.ol_field_a <= 0 || w <= 0 || h <= 0 || stroke <= 0) return;
    int64_t half = (w < h ? w : h) / 2;
    /* Stroke is capped at half the shorter side so the inner box's width and height never go
       negative. For w = 5 the cap is 2, leaving iw = 1. */
    if (stroke > half) stroke = half;
    /* The outer radius is clamped to [0, half]. The inner radius shrinks by the stroke so the two
       edges stay parallel; radius 8 with stroke 2 gives inner 6. */
    int64_t outer = ol_clamp_i64(radius, 0, half);
    int64_t inner = outer - stroke > 0 ? outer - stroke : 0;
    /* The inner box is the outer box inset by stroke on every side. */
    int64_t ix = ol_int_add(x, stroke), iy = ol_int_add(y, stroke), iw = w - 2 * stroke, ih = h - 2 * stroke;
    if (!ol_gui_clip_range(x, w, ol_gui_width, &x0, &x1) || !ol_gui_clip_range(y, h, ol_gui_height, &y0, &y1)) return;
    double alpha = (double)col.ol_field_a / 255.0;
    for (int64_t py = y0; py < y1; py++) {
        /* These rows cross the inner box's straight middle. Pixels inside it there would score 1 -
           1 = 0, so they are skipped without computing coverage. */
        bool inner_middle_row = iw > 0 && ih > 0 && py >= (ol_wide_t)iy + inner && py < (ol_wide_t)iy + ih - inner;
        for (int64_t px = x0; px < x1; px++) {
            if (inner_middle_row && px >= ix && px < (ol_wide_t)ix + iw) continue;
            /* Ring coverage is outer coverage minus inner coverage. On a straight edge inside the
               stroke that is 1 - 0 = 1. A pixel in the inner box's middle rows but in a corner
               column gets 1 - 1 = 0. */
            double coverage = ol_rounded_coverage(px, py, x, y, w, h, outer) -
                              ol_rounded_coverage(px, py, ix, iy, iw, ih, inner);
            /* Only positive coverage is blended, so zero and any rounding below zero draw nothing. */
            if (coverage > 0) ol_blend_pixel_alpha(px, py, col.ol_field_r, col.ol_field_g, col.ol_field_b, alpha * coverage);
        }
    }
}

static inline void ol_fn_gui_draw_shadow(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius, int64_t blur,
                                         ol_struct_Color col) {
    /* Each row holds a spread factor and an opacity factor for one pass, and the two passes are
       drawn in order. */
    static const double passes[2][2] = {{1.00, 0.45}, {0.50, 0.30}};
    if (ol_gui_framebuffer == NULL || col.ol_field_a <= 0 || w <= 0 || h <= 0 || blur <= 0) return;
    /* Blur is capped so the double products below stay far from the int64_t limits. */
    if (blur > 1000000) blur = 1000000;
    double alpha = (double)col.ol_field_a / 255.0;
    /* Offset pushes the shadow down by 0.4 × blur, rounded, so blur 10 gives 4. */
    int64_t offset = (int64_t)((double)blur * 0.4 + 0.5);
    for (int i = 0; i < 2; i++) {
        int64_t spread = (int64_t)((double)blur * passes[i][0] + 0.5);
        /* For alpha 100 and blur 10, pass 0 has spread 10 and opacity 100/255 × 0.45 × 0.75 × 255
           + 0.5 = 34.25, truncated to 34. Pass 1 has spread 5 and opacity 23. The floor of 1 keeps
           faint shadows from vanishing. */
        int64_t opacity = ol_clamp_i64(ol_trunc_i64(alpha * passes[i][1] * 0.75 * 255.0 + 0.5), 1, 255);
        /* The box grows by spread and shifts left and up by spread / 2, so it stays centred apart
           from the downward offset. Its corner radius grows by spread / 2. */
        ol_fn_gui_draw_rounded_rect(ol_int_sub(x, spread / 2), ol_int_sub(ol_int_add(y, offset), spread / 2),
                                    ol_int_add(w, spread), ol_int_add(h, spread), ol_int_add(radius, spread / 2),
                                    ol_rgba(col.ol_field_r, col.ol_field_g, col.ol_field_b, opacity));
    }
}

static inline void ol_fn_gui_draw_gradient_rect(int64_t x, int64_t y, int64_t w, int64_t h, ol_struct_Color col1,
                                                ol_struct_Color col2, bool vertical) {
    int64_t x0, x1, y0, y1;
    if (ol_gui_framebuffer == NULL || w <= 0 || h <= 0) return;
    if (!ol_gui_clip_range(x, w, ol_gui_width, &x0, &x1) || !ol_gui_clip_range(y, h, ol_gui_height, &y0, &y1)) return;
    for (int64_t py = y0; py < y1; py++) {
        for (int64_t px = x0; px < x1; px++) {
            /* t is measured at the pixel's integer coordinate, so the first row is exactly col1
               and the last row stops at (h - 1) / h. */
            double t = vertical ? ((double)py - (double)y) / (double)h : ((double)px - (double)x) / (double)w;
            t = ol_clamp01(t);
            /* Each channel is interpolated and rounded. With r going from 0 to 255, t = 0.5 gives
               127.5 + 0.5, which truncates to 128. */
            int64_t r = ol_trunc_i64((double)col1.ol_field_r * (1 - t) + (double)col2.ol_field_r * t + 0.5);
            int64_t g = ol_trunc_i64((double)col1.ol_field_g * (1 - t) + (double)col2.ol_field_g * t + 0.5);
            int64_t b = ol_trunc_i64((double)col1.ol_field_b * (1 - t) + (double)col2.ol_field_b * t + 0.5);
            /* Alpha is interpolated as well and used as the blend opacity, so each end can fade
               independently. */
            double opacity = ((double)col1.ol_field_a * (1 - t) + (double)col2.ol_field_a * t) / 255.0;
            ol_blend_pixel_alpha(px, py, r, g, b, opacity);
        }
    }
}

/* --- Styled widgets --- */
static inline void ol_ui_centred_label(ol_string_t label, int64_t x, int64_t y, int64_t w, int64_t h,
                                       ol_struct_Color col) {
    /* A null label counts as length 0. Text is centred assuming 8 pixels per unit of len and a
       height of 8. "OK" in a 100x30 box starts at x + 42, y + 11. */
    int64_t length = label.data != NULL ? (int64_t)label.len : 0;
    ol_fn_gui_draw_text_rgb(label, ol_int_add(x, ol_int_sub(w, length * 8) / 2), ol_int_add(y, ol_int_sub(h, 8) / 2), 1, col.ol_field_r, col.ol_field_g,
                            col.ol_field_b);
}

static inline void ol_fn_ui_card(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius, int64_t elevation,
                                 ol_struct_Color bg, ol_struct_Color border) {
    /* The shadow is drawn first so the card fill paints over its middle. Blur is twice the
       elevation, in black at alpha 100. */
    if (elevation > 0) ol_fn_gui_draw_shadow(x, y, w, h, radius, ol_int_mul(elevation, 2), ol_rgba(0, 0, 0, 100));
    ol_fn_gui_draw_rounded_rect(x, y, w, h, radius, bg);
    ol_fn_gui_draw_rounded_rect_outline(x, y, w, h, radius, 1, border);
}

static inline bool ol_fn_ui_button_modern(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius,
                                          ol_string_t label) {
    bool inside = ol_ui_inside(x, y, w, h);
    /* Held means pressed while over the button. Each of the three states picks its own fill and
       shadow, and the pressed state has no shadow. */
    bool held = inside && ol_gui_mouse_buttons[0];
    ol_struct_Color fill;
    if (held) {
        fill = ol_rgba(14, 165, 233, 255);
    } else if (inside) {
        ol_fn_gui_draw_shadow(x, y, w, h, radius, 6, ol_rgba(14, 165, 233, 120));
        fill = ol_rgba(56, 189, 248, 255);
    } else {
        ol_fn_gui_draw_shadow(x, y, w, h, radius, 4, ol_rgba(0, 0, 0, 60));
        fill = ol_rgba(30, 41, 59, 255);
    }
    ol_fn_gui_draw_rounded_rect(x, y, w, h, radius, fill);
    ol_fn_gui_draw_rounded_rect_outline(x, y, w, h, radius, 1, ol_rgba(51, 65, 85, 255));
    ol_ui_centred_label(label, x, y, w, h, ol_rgba(255, 255, 255, 255));
    /* Reports a click only when ol_gui_mouse_clicked is set while the pointer is inside. Hovering
       or holding alone returns false. */
    return inside && ol_gui_mouse_clicked;
}

/* A thumb: its shadow, then a filled anti-aliased circle. */
static inline void ol_ui_thumb(int64_t cx, int64_t cy, int64_t radius, int64_t blur, int64_t shadow_alpha,
                               ol_struct_Color col) {
    /* The shadow box is the circle's bounding square with corner radius equal to the circle
       radius, which ol_fn_gui_draw_rounded_rect caps at half the side, so the shadow is round too. */
    ol_fn_gui_draw_shadow(ol_int_sub(cx, radius), ol_int_sub(cy, radius), radius * 2, radius * 2, radius, blur,
                          ol_rgba(0, 0, 0, shadow_alpha));
    ol_fn_gui_draw_circle_aa(cx, cy, radius, col);
}

static inline bool ol_fn_ui_toggle_switch(int64_t x, int64_t y, bool checked) {
    /* The state flips only when a click lands inside the 48x26 area. The caller must keep the
       returned value to carry it to the next frame. */
    bool state = ol_ui_inside(x, y, 48, 26) && ol_gui_mouse_clicked ? !checked : checked;
    ol_fn_gui_draw_rounded_rect(x, y, 48, 26, 13, state ? ol_rgba(16, 185, 129, 255) : ol_rgba(71, 85, 105, 255));
    /* The thumb centre sits at 13 pixels when off and 35 when on, which are the centres of the
       track's 13-radius ends. */
    ol_ui_thumb(ol_int_add(x, state ? 35 : 13), ol_int_add(y, 13), 10, 2, 80, ol_rgba(255, 255, 255, 255));
    return state;
}

/* The shared slider of the modern and styled forms; a null thumb colour
   draws the modern white thumb with its inner dot. */
static inline int64_t ol_ui_slider(int64_t x, int64_t y, int64_t w, int64_t value, int64_t min, int64_t max,
                                   ol_struct_Color active, ol_struct_Color inactive, const ol_struct_Color* thumb) {
    /* Dragging takes effect while the button is held and the pointer is within 9 pixels of the
       track ends horizontally and from 9 above to 17 below y. */
    if (w > 0 && ol_gui_mouse_buttons[0] && ol_gui_mouse_x >= (ol_wide_t)x - 9 && ol_gui_mouse_x <= (ol_wide_t)x + w + 9 &&
        ol_gui_mouse_y >= (ol_wide_t)y - 9 && ol_gui_mouse_y <= (ol_wide_t)y + 17) {
        value = ol_ui_slider_pick(x, w, min, max);
    }
    /* Clamping runs min then max. If min exceeds max the value ends as max, and the ratio below
       falls back to 0. */
    if (value < min) value = min;
    if (value > max) value = max;
    double ratio = max > min ? ((double)value - (double)min) / ((double)max - (double)min) : 0.0;
    /* Filled width is the value's share of w, rounded. For w 200 on 0..100, value 25 fills 50
       pixels. */
    int64_t filled = ol_trunc_i64(ratio * (double)w + 0.5);
    /* The track is 8 pixels high with radius 4, a pill, and the filled part is drawn over its left
       end. */
    ol_fn_gui_draw_rounded_rect(x, y, w, 8, 4, inactive);
    if (filled > 0) ol_fn_gui_draw_rounded_rect(x, y, filled, 8, 4, active);
    /* The thumb centre sits at the end of the filled part, on the track's vertical middle at y +
       4. */
    int64_t thumb_x = ol_int_add(x, filled), thumb_y = ol_int_add(y, 4);
    if (thumb != NULL) {
        ol_ui_thumb(thumb_x, thumb_y, 9, 4, 80, *thumb);
    } else {
        ol_ui_thumb(thumb_x, thumb_y, 9, 4, 80, ol_rgba(255, 255, 255, 255));
        ol_fn_gui_draw_circle_aa(thumb_x, thumb_y, 4, ol_rgba(6, 182, 212, 255));
    }
    return value;
}

static inline int64_t ol_fn_ui_slider_modern(int64_t x, int64_t y, int64_t w, int64_t value, int64_t min, int64_t max) {
    return ol_ui_slider(x, y, w, value, min, max, ol_rgba(6, 182, 212, 255), ol_rgba(51, 65, 85, 255), NULL);
}

static inline int64_t ol_fn_ui_slider_styled(int64_t x, int64_t y, int64_t w, int64_t value, int64_t min, int64_t max,
                                             ol_struct_Color active, ol_struct_Color inactive, ol_struct_Color thumb) {
    /* The address of the by-value thumb parameter stays valid for the whole ol_ui_slider call. */
    return ol_ui_slider(x, y, w, value, min, max, active, inactive, &thumb);
}

static inline void ol_fn_ui_badge(int64_t x, int64_t y, ol_string_t text, ol_struct_Color bg, ol_struct_Color fg) {
    int64_t length = text.data != NULL ? (int64_t)text.len : 0;
    /* Width is 8 pixels per unit of len plus 8 of padding on each side. Height 22 with radius 11
       makes a pill, and the text offset 7 centres 8-pixel text within it. */
    ol_fn_gui_draw_rounded_rect(x, y, length * 8 + 16, 22, 11, bg);
    ol_fn_gui_draw_text_rgb(text, ol_int_add(x, 8), ol_int_add(y, 7), 1, fg.ol_field_r, fg.ol_field_g, fg.ol_field_b);
}

/* A filled box with a border of border_width pixels inside its edges. */
static inline void ol_fn_gui_draw_box(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius, int64_t border_width,
                                      ol_struct_Color bg, ol_struct_Color border) {
    /* A border is drawn only when it has width and is not fully transparent. */
    bool has_border = border_width > 0 && border.ol_field_a > 0;
    if (radius > 0) {
        ol_fn_gui_draw_rounded_rect(x, y, w, h, radius, bg);
        /* With rounded corners the border is the outline ring, whose stroke lies inside the box's
           edges. */
        if (has_border) ol_fn_gui_draw_rounded_rect_outline(x, y, w, h, radius, border_width, border);
        return;
    }
    ol_fn_gui_draw_rect_rgb(x, y, w, h, bg.ol_field_r, bg.ol_field_g, bg.ol_field_b);
    if (!has_border || w <= 0 || h <= 0) return;
    /* Square corners use nested one-pixel frames, the s-th inset by s, stopping once s reaches w
       or h. With w 10 and border 2, the frames span x..x+9 and x+1..x+8. */
    for (int64_t s = 0; s < border_width && s < w && s < h; s++) {
        int64_t left = ol_int_add(x, s), top = ol_int_add(y, s);
        int64_t right = ol_int_add(x, w - 1 - s), bottom = ol_int_add(y, h - 1 - s);
        ol_fn_gui_draw_line_rgb(left, top, right, top, border.ol_field_r, border.ol_field_g, border.ol_field_b);
        ol_fn_gui_draw_line_rgb(left, bottom, right, bottom, border.ol_field_r, border.ol_field_g, border.ol_field_b);
        ol_fn_gui_draw_line_rgb(left, top, left, bottom, border.ol_field_r, border.ol_field_g, border.ol_field_b);
        ol_fn_gui_draw_line_rgb(right, top, right, bottom, border.ol_field_r, border.ol_field_g, border.ol_field_b);
    }
}

static inline bool ol_fn_ui_button_styled(int64_t x, int64_t y, int64_t w, int64_t h, int64_t radius,
                                          int64_t border_width, ol_struct_Color bg, ol_struct_Color border,
                                          ol_struct_Color text_color, ol_string_t label) {
    bool inside = ol_ui_inside(x, y, w, h);
    ol_struct_Color fill = bg;
    if (inside && ol_gui_mouse_buttons[0]) {
        /* Pressing scales each channel to 80% in integers, so 200 becomes 160. The bg alpha is
           kept. */
        fill = ol_rgba(ol_int_mul(bg.ol_field_r, 8) / 10, ol_int_mul(bg.ol_field_g, 8) / 10, ol_int_mul(bg.ol_field_b, 8) / 10, bg.ol_field_a);
    } else if (inside) {
        ol_fn_gui_draw_shadow(x, y, w, h, radius, 4, ol_rgba(bg.ol_field_r, bg.ol_field_g, bg.ol_field_b, 100));
        /* Hover lightens each channel by 30, and anything above 225 becomes 255, so 100 becomes
           130 and 230 becomes 255. The hover shadow is tinted with the bg colour. */
        fill = ol_rgba(bg.ol_field_r > 225 ? 255 : bg.ol_field_r + 30, bg.ol_field_g > 225 ? 255 : bg.ol_field_g + 30, bg.ol_field_b > 225 ? 255 : bg.ol_field_b + 30, bg.ol_field_a);
    }
    ol_fn_gui_draw_box(x, y, w, h, radius, border_width, fill, border);
    ol_ui_centred_label(label, x, y, w, h, text_color);
    return inside && ol_gui_mouse_clicked;
}

static inline bool ol_fn_ui_switch_animated(int64_t x, int64_t y, int64_t w, int64_t h, bool checked, double progress) {
    /* A size of zero or less falls back to 50x26. */
    if (w <= 0) w = 50;
    if (h <= 0) h = 26;
    bool state = ol_ui_inside(x, y, w, h) && ol_gui_mouse_clicked ? !checked : checked;
    double p = ol_clamp01(progress);
    /* The test is true only for NaN, which ol_clamp01 passes through unchanged, so NaN progress
       starts at 0. */
    if (progress != progress) p = 0;
    /* The track moves from grey (71, 85, 105) at p = 0 to green (16, 185, 129) at p = 1, the same
       two colours as ol_fn_ui_toggle_switch. At p = 0.5 red is 43.5 + 0.5, truncated to 44. */
    ol_struct_Color track = ol_rgba((int64_t)(71 * (1 - p) + 16 * p + 0.5), (int64_t)(85 * (1 - p) + 185 * p + 0.5),
                                    (int64_t)(105 * (1 - p) + 129 * p + 0.5), 255);
    ol_fn_gui_draw_rounded_rect(x, y, w, h, h / 2, track);
    /* The thumb radius leaves about 3 pixels of track around it, so h 26 gives 10. It never drops
       below 1. */
    int64_t thumb = (h - 6) / 2 > 1 ? (h - 6) / 2 : 1;
    double from = (double)x + (double)(h / 2), to = (double)x + (double)w - (double)(h / 2);
    /* The thumb centre slides from x + h/2 to x + w - h/2. For w 50 and h 26 that is 13 to 37,
       with p = 0.5 landing at 25. */
    int64_t cx = ol_trunc_i64(from + (to - from) * p + 0.5);
    ol_ui_thumb(cx, ol_int_add(y, h / 2), thumb, 2, 90, ol_rgba(255, 255, 255, 255));
    /* The returned state reflects the click only. The caller is expected to animate progress
       toward it over later frames. */
    return state;
}
