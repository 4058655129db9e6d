// Fuzz targets hand each input to the decoders the way the demo does: as a file under an asset path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Writes the input to this process's scratch file ending in suffix and returns the path that names it.
std::string writeFuzzInput(const uint8_t* data, size_t size, const char* suffix);
