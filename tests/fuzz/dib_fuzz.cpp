// Fuzz target: any bytes as a .bmp file through the DIB decoder.
#include <cstdlib>

#include "assets/dib_image.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dibShowErrors = false;
    RgbImage* image = loadDibImage(writeFuzzInput(data, size, ".bmp").c_str());
    if (image) {
        // Read the last byte: the buffer must hold every row the header announces.
        size_t bytes = static_cast<size_t>(image->width) * image->height * 3;
        if (bytes > 0) {
            volatile uint8_t last = image->pixels[bytes - 1];
            (void)last;
        }
        std::free(image->pixels);
        std::free(image);
    }
    return 0;
}
