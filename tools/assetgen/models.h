// The point-cloud models: the duck as a triangle soup, the torus as quads, and a knot.
#pragma once

#include "tools/assetgen/image.h"

#include <string>
#include <vector>

struct Vec3 {
    float x, y, z;
};

using Cloud = std::vector<Vec3>;

// Model units: the demo scales the duck by 0.0002 and the torus by 0.001 when drawing.
Cloud duckModel();
Cloud torusModel();
Cloud knotModel();

// "NbPoints N", an empty line, then one "x y z" record per line, all lines ended by CR LF.
bool writeCloud(const std::string& path, const Cloud& cloud);
// A shaded orthographic view as the demo first shows it (+z up, -y towards the viewer), for review.
Image previewCloud(const Cloud& cloud, int pointsPerFace, int size);
