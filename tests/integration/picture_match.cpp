// Checks a screenshot of the demo: black outside the picture's rectangle, and inside it the frame of one of
// the candidate PNGs (the same moment rendered headless), scaled. Prints what it finds; exit 0 on a match.
// usage: picture_match SCREEN.png X Y WIDTH HEIGHT CANDIDATE.png...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "png_read.h"

namespace {

// Mean absolute difference, per channel, between the screen's rectangle shrunk to the candidate's size
// (each candidate pixel the average of the screen pixels it covers) and the candidate.
double meanDifference(const Picture& screen, int x0, int y0, int width, int height, const Picture& candidate) {
    double total = 0;
    for (int cy = 0; cy < candidate.height; ++cy)
        for (int cx = 0; cx < candidate.width; ++cx) {
            int sx0 = x0 + cx * width / candidate.width, sx1 = x0 + (cx + 1) * width / candidate.width;
            int sy0 = y0 + cy * height / candidate.height, sy1 = y0 + (cy + 1) * height / candidate.height;
            sx1 = sx1 > sx0 ? sx1 : sx0 + 1;
            sy1 = sy1 > sy0 ? sy1 : sy0 + 1;
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int y = sy0; y < sy1; ++y)
                    for (int x = sx0; x < sx1; ++x) sum += screen.at(x, y)[c];
                total += std::abs(sum / ((sx1 - sx0) * (sy1 - sy0)) - candidate.at(cx, cy)[c]);
            }
        }
    return total / (3.0 * candidate.width * candidate.height);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: picture_match SCREEN.png X Y WIDTH HEIGHT CANDIDATE.png...\n");
        return 2;
    }
    Picture screen;
    if (!readPng(argv[1], screen)) {
        std::fprintf(stderr, "picture_match: cannot read %s\n", argv[1]);
        return 2;
    }
    int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), width = std::atoi(argv[4]), height = std::atoi(argv[5]);
    if (x0 < 0 || y0 < 0 || width <= 0 || height <= 0 || x0 + width > screen.width || y0 + height > screen.height) {
        std::fprintf(stderr, "picture_match: the rectangle is not inside the %dx%d screen\n", screen.width,
                     screen.height);
        return 2;
    }
    long lit = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            bool inside = x >= x0 && x < x0 + width && y >= y0 && y < y0 + height;
            const unsigned char* p = screen.at(x, y);
            lit += !inside && (p[0] > 2 || p[1] > 2 || p[2] > 2);
        }
    double best = 1e9;
    std::string bestName;
    for (int i = 6; i < argc; ++i) {
        Picture candidate;
        if (!readPng(argv[i], candidate)) continue;
        double d = meanDifference(screen, x0, y0, width, height, candidate);
        if (d < best) {
            best = d;
            bestName = argv[i];
        }
    }
    std::printf("pixels lit outside the picture: %ld; closest frame %s, mean difference %.2f of 255\n", lit,
                bestName.c_str(), best);
    return lit == 0 && best <= 6.0 ? 0 : 1;
}
