// Fuzz target: any bytes as a .jpg texture, decoded by libjpeg and uploaded to the recording GL double.
#include "assets/texture_loader.h"
#include "doubles/box_recorder.h"
#include "fuzz_input.h"
#include "gldouble/gl_double.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gldouble::reset();
    clearShownBoxes();
    GLuint name = textureLoader.loadTexture(writeFuzzInput(data, size, ".jpg").c_str());
    // A texture is made exactly when no box was shown: a broken file fails loudly, a good one silently.
    if ((name != 0) == !shownBoxes().empty()) std::abort();
    return 0;
}
