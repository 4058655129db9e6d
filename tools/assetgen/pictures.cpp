// The space duck drawn with cairo from ellipses and curves: jet pack, body, wing, head in a glass helmet.
#include "tools/assetgen/pictures.h"

#include "tools/assetgen/canvas.h"

#include <cmath>

static void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
    // The path is fixed in device space when added, so restore undoes the scale without reshaping
    // the ellipse, and later strokes get normal widths.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    cairo_restore(cr);
}

// A radial gradient lit from the upper left, from `light` to `dark`.
static void shade(cairo_t* cr, double x, double y, double r, Colour light, Colour dark) {
    // The bright inner circle sits up and left of centre; fill_preserve keeps the path so the
    // following outline strokes the same shape and clears it.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

static void outline(cairo_t* cr, double width) {
    cairo_set_source_rgb(cr, 0.12, 0.06, 0.02);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

static void drawFlame(cairo_t* cr, double x, double y, double length) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // 2.3 radians turns +x towards down-left in cairo's y-down space; the gradient fades from near
    // white to transparent red at the tip.
    cairo_rotate(cr, 2.3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, 0.0, length, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1.0, 1.0, 0.85, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1.0, 0.75, 0.1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.9, 0.1, 0.0, 0.0);
    cairo_move_to(cr, 0.0, -9.0);
    cairo_curve_to(cr, length * 0.4, -14.0, length * 0.8, -4.0, length, 0.0);
    cairo_curve_to(cr, length * 0.8, 4.0, length * 0.4, 14.0, 0.0, 9.0);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drawDuck(cairo_t* cr, int size, const DuckPose& pose, double zoom) {
    const Colour yellow{1.0f, 0.93f, 0.35f};
    const Colour deepYellow{0.85f, 0.55f, 0.05f};
    const Colour orange{1.0f, 0.6f, 0.15f};
    const Colour deepOrange{0.75f, 0.25f, 0.0f};

    // Drawing uses a 256-unit square; with size 512 and zoom 0.5 the offset is 128 and one unit is
    // one pixel, so the duck fills the middle half.
    cairo_translate(cr, size * (1.0 - zoom) * 0.5, size * (1.0 - zoom) * 0.5);
    cairo_scale(cr, size * zoom / 256.0, size * zoom / 256.0);

    // The flame grows from 40 to 100 units as flame goes 0 to 1, and is drawn first so the jet
    // pack covers its base.
    if (pose.flame > 0.0f) drawFlame(cr, 78.0, 178.0, 40.0 + 60.0 * pose.flame);

    // jet pack strapped to the back
    cairo_rectangle(cr, 62.0, 100.0, 34.0, 74.0);
    shade(cr, 72.0, 125.0, 45.0, Colour{0.85f, 0.88f, 0.95f}, Colour{0.3f, 0.32f, 0.4f});
    outline(cr, 3.0);
    cairo_move_to(cr, 66.0, 174.0);
    cairo_line_to(cr, 92.0, 174.0);
    cairo_line_to(cr, 98.0, 188.0);
    cairo_line_to(cr, 60.0, 188.0);
    cairo_close_path(cr);
    shade(cr, 78.0, 180.0, 20.0, Colour{0.7f, 0.7f, 0.75f}, Colour{0.25f, 0.25f, 0.3f});
    outline(cr, 3.0);

    // tail feathers
    cairo_move_to(cr, 80.0, 140.0);
    cairo_line_to(cr, 40.0, 112.0);
    cairo_line_to(cr, 52.0, 150.0);
    cairo_close_path(cr);
    shade(cr, 60.0, 130.0, 30.0, yellow, deepYellow);
    outline(cr, 3.0);

    ellipse(cr, 128.0, 150.0, 66.0, 46.0, 0.1);
    shade(cr, 128.0, 150.0, 66.0, yellow, deepYellow);
    outline(cr, 3.5);

    // the wing hinges at the shoulder and swings between raised and swept down
    double wingAngle = -0.35 + 0.9 * pose.wingLift;
    cairo_save(cr);
    cairo_translate(cr, 120.0, 135.0);
    cairo_rotate(cr, wingAngle);
    ellipse(cr, -38.0, 0.0, 44.0, 18.0, 0.0);
    cairo_restore(cr);
    // The gradient is set after restore, so it is placed in unrotated coordinates.
    shade(cr, 100.0, 120.0, 40.0, Colour{1.0f, 0.95f, 0.55f}, Colour{0.9f, 0.5f, 0.05f});
    outline(cr, 3.0);

    ellipse(cr, 178.0, 92.0, 34.0, 34.0, 0.0);
    shade(cr, 178.0, 92.0, 34.0, yellow, deepYellow);
    outline(cr, 3.5);

    cairo_move_to(cr, 204.0, 92.0);
    cairo_curve_to(cr, 225.0, 86.0, 240.0, 94.0, 242.0, 102.0);
    cairo_curve_to(cr, 228.0, 110.0, 214.0, 110.0, 202.0, 106.0);
    cairo_close_path(cr);
    shade(cr, 222.0, 96.0, 20.0, orange, deepOrange);
    outline(cr, 3.0);

    if (pose.blink) {
        // A blink replaces the eye with a stroked lid curve.
        cairo_move_to(cr, 180.0, 84.0);
        cairo_curve_to(cr, 186.0, 90.0, 194.0, 90.0, 200.0, 84.0);
        outline(cr, 3.0);
    } else {
        ellipse(cr, 190.0, 82.0, 10.0, 12.0, 0.0);
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_fill_preserve(cr);
        outline(cr, 2.0);
        ellipse(cr, 194.0, 83.0, 5.0, 6.0, 0.0);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        cairo_fill(cr);
    }

    // glass helmet: a faint tint with a bright rim and one highlight
    ellipse(cr, 180.0, 92.0, 52.0, 52.0, 0.0);
    // Drawn last and nearly transparent so the head shows through; the stroke clears the rim path
    // before the highlight arc, which spans angles 3.6 to 4.4, the upper left of the glass.
    cairo_set_source_rgba(cr, 0.6, 0.85, 1.0, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.8, 0.95, 1.0, 0.9);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    cairo_arc(cr, 180.0, 92.0, 42.0, 3.6, 4.4);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.8);
    cairo_set_line_width(cr, 5.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

Image duckPicture(int size, const DuckPose& pose, const Image& background, double zoom) {
    Canvas canvas = openCanvas(size, size);
    drawDuck(canvas.cr, size, pose, zoom);
    // The drawing is laid over background before the canvas is closed.
    Image image = composite(canvas, background);
    closeCanvas(canvas);
    return image;
}
