// PNG output for screenshots and captured frames.
#pragma once

// rgb holds height rows of width red-green-blue pixels, top row first.
bool writePng(const char* path, int width, int height, const unsigned char* rgb);
