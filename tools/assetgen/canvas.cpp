// Bridges cairo's premultiplied ARGB surfaces and the generator's float images.
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

// The caller owns the surface and the context and must release both with closeCanvas.
Canvas openCanvas(int width, int height) {
    Canvas canvas;
    canvas.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    canvas.cr = cairo_create(canvas.surface);
    cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(canvas.cr, options);
    cairo_font_options_destroy(options);
    return canvas;
}

// The context is destroyed before the surface it draws on. Nulling both pointers keeps a second
// close from reaching the old handles.
void closeCanvas(Canvas& canvas) {
    cairo_destroy(canvas.cr);
    cairo_surface_destroy(canvas.surface);
    canvas.cr = nullptr;
    canvas.surface = nullptr;
}

Image canvasImage(const Canvas& canvas, Image* coverage) {
    // The flush makes pending drawing land in the surface memory before it is read directly.
    cairo_surface_flush(canvas.surface);
    int width = cairo_image_surface_get_width(canvas.surface);
    int height = cairo_image_surface_get_height(canvas.surface);
    int stride = cairo_image_surface_get_stride(canvas.surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    Image image = blankImage(width, height);
    if (coverage) *coverage = blankImage(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by stride, which can exceed width times 4. Each pixel is read as a
        // native 32-bit word, with alpha in the top byte and then red, green and blue.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // No division by alpha is done, so white drawn at half coverage reads as 0.5 grey.
            setPixel(image, x, y,
                     {static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(p & 0xFF) / 255.0f});
            if (coverage) {
                float a = static_cast<float>(p >> 24) / 255.0f;
                setPixel(*coverage, x, y, {a, a, a});
            }
        }
    }
    return image;
}

Image composite(const Canvas& canvas, const Image& background) {
    Image coverage;
    Image result = canvasImage(canvas, &coverage);
    // This is the premultiplied over operation: drawn colour plus background times one minus
    // coverage. For example, white at coverage 0.5 over 0.8 grey gives 0.5 + 0.4 = 0.9. The
    // background must have the canvas's size, because both are indexed element by element.
    for (size_t i = 0; i < result.rgb.size(); ++i) result.rgb[i] += background.rgb[i] * (1.0f - coverage.rgb[i]);
    return result;
}

void useBoldFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

Canvas canvasFromImage(const Image& image) {
    Canvas canvas = openCanvas(image.width, image.height);
    cairo_surface_flush(canvas.surface);
    int stride = cairo_image_surface_get_stride(canvas.surface);
    unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < image.width; ++x) {
            Colour c = pixelAt(image, x, y);
            // Values are clamped to 0..1 and rounded, so 0.5 becomes 128.
            auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            // Alpha is always 0xFF, so every pixel is opaque and its premultiplied and plain
            // values agree.
            row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    // This tells cairo that its surface memory was changed outside its own drawing calls.
    cairo_surface_mark_dirty(canvas.surface);
    return canvas;
}
