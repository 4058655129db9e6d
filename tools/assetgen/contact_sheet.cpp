// Lays the textures out as labelled thumbnails, the models beside them, and the glyphs as a strip.
#include "tools/assetgen/contact_sheet.h"

#include "tools/assetgen/assets.h"
#include "tools/assetgen/canvas.h"

#include <cstdio>

// Copies the tile with no clipping, so the tile must lie wholly inside the sheet.
static void blit(Image& sheet, const Image& tile, int left, int top) {
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) setPixel(sheet, left + x, top + y, pixelAt(tile, x, y));
}

// Runs every texture and model generator once. It prints an error and returns false only when the
// PNG cannot be written.
bool writeContactSheet(const std::string& path, int thumbSize) {
    const int columns = 5;
    const int gap = 8;
    const int labelHeight = 14;
    std::vector<TextureAsset> textures = textureAssets();
    std::vector<ModelAsset> models = modelAssets();

    struct Cell {
        std::string label;
        Image thumb;
    };
    std::vector<Cell> cells;
    std::vector<Image> glyphs;
    for (const TextureAsset& asset : textures) {
        Image image = asset.make();
        // A match at position 0 is a prefix test: glyph cells go to the strip and every other
        // texture becomes a labelled thumbnail.
        if (asset.path.rfind("Font/", 0) == 0)
            glyphs.push_back(image);
        else
            cells.push_back({asset.path.substr(5), resized(image, thumbSize, thumbSize)});
    }
    for (const ModelAsset& model : models)
        cells.push_back({model.path.substr(5), resized(previewCloud(model.make(), model.pointsPerFace, thumbSize * 2),
                                                       thumbSize, thumbSize)});

    // For example, thumbSize 96 gives 8 + 5 × 104 = 528 pixels.
    int width = gap + columns * (thumbSize + gap);
    // This is division rounded up, so 12 cells fill 3 rows.
    int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    int glyphsPerRow = 15;
    // With a width of 528 this gives 512 / 15, which truncates to 34. Thirty glyphs then need 2
    // rows.
    int glyphSize = (width - gap * 2) / glyphsPerRow;
    int glyphRows = (static_cast<int>(glyphs.size()) + glyphsPerRow - 1) / glyphsPerRow;
    int height = gap + rows * (thumbSize + labelHeight + gap) + glyphRows * glyphSize + gap;

    Image sheet = paint(width, height, [](float, float) { return Colour{0.16f, 0.16f, 0.18f}; });
    for (size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        blit(sheet, cells[i].thumb, gap + column * (thumbSize + gap), gap + row * (thumbSize + labelHeight + gap));
    }
    int glyphTop = gap + rows * (thumbSize + labelHeight + gap);
    for (size_t i = 0; i < glyphs.size(); ++i)
        blit(sheet, resized(glyphs[i], glyphSize, glyphSize), gap + static_cast<int>(i) % glyphsPerRow * glyphSize,
             glyphTop + static_cast<int>(i) / glyphsPerRow * glyphSize);

    // Labels are drawn with cairo after all the blits, so the text lands over the finished sheet.
    Canvas canvas = canvasFromImage(sheet);
    cairo_select_font_face(canvas.cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(canvas.cr, 10.0);
    cairo_set_source_rgb(canvas.cr, 0.9, 0.9, 0.9);
    for (size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        // The baseline sits 3 pixels above the bottom of the label band under each thumbnail.
        cairo_move_to(canvas.cr, gap + column * (thumbSize + gap),
                      gap + row * (thumbSize + labelHeight + gap) + thumbSize + labelHeight - 3);
        cairo_show_text(canvas.cr, cells[i].label.c_str());
    }
    cairo_status_t status = cairo_surface_write_to_png(canvas.surface, path.c_str());
    closeCanvas(canvas);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}
