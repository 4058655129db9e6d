// The program icon for desktops: the space duck on black in the usual sizes, and as vectors.
#pragma once

#include <string>

// Writes ROOT/hicolor/NxN/apps/wabbalon.png for each size and ROOT/hicolor/scalable/apps/wabbalon.svg.
bool writeIcons(const std::string& root);
