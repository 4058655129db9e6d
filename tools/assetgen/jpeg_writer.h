// Baseline three-component JPEG output of generated images.
#pragma once

#include "tools/assetgen/image.h"

#include <string>

// Values are clamped to 0..1 and rounded; returns false (with a message) if the file cannot be written.
bool writeJpeg(const std::string& path, const Image& image, int quality);
