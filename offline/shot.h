// A single frame rendered headless, and the read-back the recording shares.
#pragma once
#include <cstdint>

// Reads the drawn frame into height rows of RGB, bottom row first as GL keeps them.
void readFrame(int width, int height, unsigned char* rgb);
void flipRows(int width, int height, unsigned char* rgb);

// --shot: 0 on success, 1 when the window or the file could not be made.
int renderShot(uint32_t atMs, int fps, int width, int height, const char* pngPath);
