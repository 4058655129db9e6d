// Cairo drawing surfaces for lettering and pictures, read back as float images.
#pragma once

#include "tools/assetgen/image.h"

#include <cairo.h>

struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
};

// A transparent canvas with fixed antialiasing and no hinting, so text renders the same everywhere.
Canvas openCanvas(int width, int height);
void closeCanvas(Canvas& canvas);
// The drawn colours (premultiplied, i.e. as seen over black) and, if asked, their coverage as grey.
Image canvasImage(const Canvas& canvas, Image* coverage);
// Puts the canvas drawing over a background image, using its coverage.
Image composite(const Canvas& canvas, const Image& background);
void useBoldFont(cairo_t* cr, double size);
// A canvas holding a copy of the image, to draw over it.
Canvas canvasFromImage(const Image& image);
