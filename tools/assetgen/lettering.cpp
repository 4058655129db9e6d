// Lettering with DejaVu Sans Bold through cairo.
#include "tools/assetgen/lettering.h"

#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <string>

Image wordMask(int width, int height, const char* word, double fill, double stretchY) {
    Canvas canvas = openCanvas(width, height);
    useBoldFont(canvas.cr, 100.0);
    cairo_text_extents_t ink;
    cairo_text_extents(canvas.cr, word, &ink);
    // The word is measured at a 100-unit font size and scaled so its ink spans fill * width: width
    // 512, fill 0.8 and ink 300 units give scale 1.365; stretchY multiplies only the vertical
    // scale.
    double scale = fill * width / ink.width;
    cairo_translate(canvas.cr, width * 0.5, height * 0.5);
    cairo_scale(canvas.cr, scale, scale * stretchY);
    // Starting at minus the ink box's centre offset puts that centre on the origin, which the
    // translate placed at the image centre.
    cairo_move_to(canvas.cr, -(ink.x_bearing + ink.width * 0.5), -(ink.y_bearing + ink.height * 0.5));
    cairo_set_source_rgb(canvas.cr, 1.0, 1.0, 1.0);
    cairo_show_text(canvas.cr, word);
    Image image = canvasImage(canvas, nullptr);
    closeCanvas(canvas);
    return image;
}

// Letters are laid out 0.1 apart but drawn 0.24 wide, so the widest ink is narrowed to half the cell,
// while ascenders and descenders together fill most of its height.
static const double glyphHeightFill = 0.86;
static const double glyphWidestInk = 0.5;

Image glyphCell(int size, char ch) {
    Canvas canvas = openCanvas(size, size);
    useBoldFont(canvas.cr, 100.0);
    double top = 0.0;
    double bottom = 0.0;
    double widest = 0.0;
    // Extents over every lowercase letter give one shared top, bottom and widest ink, so each cell
    // gets the same scale and baseline whatever ch is.
    for (char c = 'a'; c <= 'z'; ++c) {
        char text[2] = {c, 0};
        cairo_text_extents_t ink;
        cairo_text_extents(canvas.cr, text, &ink);
        top = std::min(top, ink.y_bearing);
        bottom = std::max(bottom, ink.y_bearing + ink.height);
        widest = std::max(widest, ink.width);
    }
    double scaleY = glyphHeightFill * size / (bottom - top);
    // scaleX never exceeds scaleY, so letters are only ever narrowed, and only when the widest
    // letter at full height would exceed half the cell.
    double scaleX = std::min(scaleY, glyphWidestInk * size / widest);
    char text[2] = {ch, 0};
    cairo_text_extents_t ink;
    cairo_text_extents(canvas.cr, text, &ink);
    cairo_translate(canvas.cr, size * 0.5, size * 0.5);
    cairo_scale(canvas.cr, scaleX, scaleY);
    // Horizontal centring uses this character's own ink; vertical placement uses the shared top
    // and bottom so all baselines line up.
    cairo_move_to(canvas.cr, -(ink.x_bearing + ink.width * 0.5), -(top + bottom) * 0.5);
    cairo_set_source_rgb(canvas.cr, 1.0, 1.0, 1.0);
    cairo_show_text(canvas.cr, text);
    Image image = canvasImage(canvas, nullptr);
    closeCanvas(canvas);
    return image;
}
