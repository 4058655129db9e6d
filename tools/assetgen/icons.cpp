// The program icon: each PNG size is drawn from the curves at that size rather than scaled from another,
// and the SVG is the same drawing on cairo's vector surface.
#include "tools/assetgen/icons.h"

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/pictures.h"

#include <cairo-svg.h>

#include <cstdio>
#include <filesystem>

// One pose and zoom are shared by every PNG size and by the SVG, so they all show the same
// drawing.
static const DuckPose iconPose{0.8f, 1.0f, false};
static const double iconZoom = 0.95;
static const int svgSize = 256;

// Prints the path and cairo's message on failure. It returns true only when the status is success.
static bool reported(const std::string& path, cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) std::fprintf(stderr, "%s: %s\n", path.c_str(), cairo_status_to_string(status));
    return status == CAIRO_STATUS_SUCCESS;
}

static bool writePngIcon(const std::string& path, int size) {
    // The duck is drawn over a black image of exactly this size, then copied into a canvas only to
    // use cairo's PNG writer.
    Canvas canvas = canvasFromImage(duckPicture(size, iconPose, blankImage(size, size), iconZoom));
    cairo_status_t status = cairo_surface_write_to_png(canvas.surface, path.c_str());
    closeCanvas(canvas);
    return reported(path, status);
}

static bool writeSvgIcon(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), svgSize, svgSize);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    // The black background matches the blank images behind the PNG icons.
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_paint(cr);
    drawDuck(cr, svgSize, iconPose, iconZoom);
    cairo_destroy(cr);
    // Finishing writes the SVG file, so errors from writing it show up only in the status read
    // afterwards.
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return reported(path, status);
}

static bool makeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.message().c_str());
    return !error;
}

bool writeIcons(const std::string& root) {
    bool ok = true;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        std::string folder = root + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        // Putting ok last still attempts every size after a failure. A failed folder skips only
        // that size's PNG.
        ok = makeFolder(folder) && writePngIcon(folder + "/wabbalon.png", size) && ok;
    }
    std::string folder = root + "/hicolor/scalable/apps";
    // Returns true only when all eight PNGs, the scalable folder and the SVG succeeded.
    return makeFolder(folder) && writeSvgIcon(folder + "/wabbalon.svg") && ok;
}
