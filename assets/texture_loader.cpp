// Texture loading: JPEG through libjpeg, BMP through the DIB decoder, uploaded as one GL texture each.
#include "assets/texture_loader.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jerror.h>

#include "assets/dib_image.h"
#include "platform/files.h"
#include "platform/message_box.h"

TextureLoader textureLoader;

TextureLoader::TextureLoader() : buffer(nullptr), unusedCount(0) {}

TextureLoader::~TextureLoader() {
    if (buffer) {
        std::free(buffer);
        buffer = nullptr;
    }
}

// What libjpeg may allocate for one image beyond the pixels handed back. A progressive file keeps the whole
// image's coefficients, two bytes a sample: this still takes over 3000 x 3000 pixels; the demo's are 512.
static const long MAX_JPEG_WORK_BYTES = 64L << 20;

// libjpeg's default fatal handler ends the process; a broken texture must only leave a hole in the picture.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    const char* path;
};

// The size guard and the library's memory cap both end in one of these two.
static bool refusedForSize(int code) { return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE; }

static void escapeJpegError(j_common_ptr common) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(common->err);
    char text[JMSG_LENGTH_MAX];
    if (refusedForSize(errors->manager.msg_code)) {
        const j_decompress_ptr decompressor = reinterpret_cast<j_decompress_ptr>(common);
        std::snprintf(text, sizeof text, "image trop grande (%u x %u pixels)", decompressor->image_width,
                      decompressor->image_height);
        showMessageBox((std::string(errors->path) + " : " + text).c_str(), "ERREUR", BOX_ICON_WARNING);
    } else {
        (*common->err->format_message)(common, text);
        showMessageBox(text, "ERREUR", BOX_ICON_WARNING);
    }
    std::longjmp(errors->escape, 1);
}

GLuint TextureLoader::loadTexture(const char* path) {
    RgbImage* image = nullptr;
    if (std::strstr(path, ".jpg")) {
        JpegImage* jpeg = loadJpeg(path);
        if (!jpeg) return 0;
        image = static_cast<RgbImage*>(std::malloc(sizeof(RgbImage)));
        if (image)
            *image = {jpeg->width, jpeg->height, jpeg->pixels};
        else
            std::free(jpeg->pixels);
        std::free(jpeg);
        if (!image) return 0;
    } else if (std::strstr(path, ".bmp")) {
        image = loadBmp(path);
        if (!image) return 0;
    } else {
        showMessageBox("le format de la texture n'est pas reconnu", "ERREUR", BOX_ICON_WARNING);
        return 0;
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are packed without gaps, so with an odd width a row does not start on a 4-byte boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    std::free(image->pixels);
    std::free(image);
    return name;
}

JpegImage* TextureLoader::loadJpeg(const char* path) {
    FILE* file = openAssetFile(path, "rb");
    if (!file) {
        showMessageBox(path, "Fichier introuvable !", BOX_ICON_WARNING);
        return nullptr;
    }
    JpegImage* image = static_cast<JpegImage*>(std::calloc(1, sizeof(JpegImage)));
    if (!image) {
        std::fclose(file);
        return nullptr;
    }
    jpeg_decompress_struct decompressor;
    JpegErrors errors;
    decompressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = escapeJpegError;
    errors.path = path;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&decompressor);
        std::fclose(file);
        std::free(image->pixels);
        std::free(image);
        return nullptr;
    }
    jpeg_create_decompress(&decompressor);
    decompressor.mem->max_memory_to_use = MAX_JPEG_WORK_BYTES;
    jpeg_stdio_src(&decompressor, file);
    decodeJpeg(&decompressor, image);
    jpeg_destroy_decompress(&decompressor);
    std::fclose(file);
    return image;
}

// Fatal errors leave through escapeJpegError; the pixel buffer is in the record by then so the caller frees it.
void TextureLoader::decodeJpeg(jpeg_decompress_struct* decompressor, JpegImage* image) {
    jpeg_read_header(decompressor, TRUE);
    // Every upload takes three bytes a pixel: greyscale converts, CMYK and YCCK fail inside the library.
    decompressor->out_color_space = JCS_RGB;
    // Refused from the header alone: starting a progressive file allocates memory in proportion to its size.
    jpeg_calc_output_dimensions(decompressor);
    const uint64_t size =
        uint64_t(decompressor->output_width) * decompressor->output_components * decompressor->output_height;
    if (size > MAX_IMAGE_BYTES) ERREXIT1(decompressor, JERR_OUT_OF_MEMORY, 0);
    jpeg_start_decompress(decompressor);
    const JDIMENSION height = decompressor->output_height;
    image->rowLength = static_cast<int32_t>(decompressor->output_width * decompressor->output_components);
    image->width = static_cast<int32_t>(decompressor->output_width);
    image->height = static_cast<int32_t>(height);
    image->pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (!image->pixels) ERREXIT1(decompressor, JERR_OUT_OF_MEMORY, 1);
    // From the image pool, so the library releases the row pointers on success and on a fatal error alike.
    JSAMPARRAY rows = static_cast<JSAMPARRAY>((*decompressor->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(decompressor), JPOOL_IMAGE, height * sizeof(JSAMPROW)));
    for (JDIMENSION i = 0; i < height; ++i) rows[i] = image->pixels + static_cast<size_t>(i) * image->rowLength;
    JDIMENSION done = 0;
    while (decompressor->output_scanline < height)
        done += jpeg_read_scanlines(decompressor, rows + done, height - done);
    jpeg_finish_decompress(decompressor);
}

RgbImage* TextureLoader::loadBmp(const char* path) {
    if (!path) return nullptr;
    FILE* file = openAssetFile(path, "rb");
    if (!file) return nullptr;
    std::fclose(file);
    return loadDibImage(path);
}
