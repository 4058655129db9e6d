// The demo's asset set: every texture and model file the generator writes, with the function making it.
#pragma once

#include "tools/assetgen/image.h"
#include "tools/assetgen/models.h"

#include <functional>
#include <string>
#include <vector>

struct TextureAsset {
    std::string path; // relative to the directory the demo runs from
    std::function<Image()> make;
};

struct ModelAsset {
    std::string path;
    std::function<Cloud()> make;
    int pointsPerFace;
};

// Scene textures in file order, then the glyph cells Font/1.jpg (a) to Font/30.jpg (full stop).
std::vector<TextureAsset> textureAssets();
std::vector<ModelAsset> modelAssets();
