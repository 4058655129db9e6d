// The web build's fixed-function GL (gl_web.cpp): the demo's OpenGL 1.1 and GLU calls gathered into vertex
// batches by draw state and handed to a backend, WebGL in the page (webgl_web.cpp) or a recorder in tests.
#pragma once
#include <cstddef>
#include <cstdint>

// Position, texture coordinate and colour of one vertex. Batch vertices are already in eye space (moved by
// the model-view matrix on the CPU); mesh vertices are in the space of the code that made them.
struct BatchVertex {
    float position[3];
    float texCoord[2];
    float colour[4];
};

enum PrimitiveClass : uint8_t { PRIMITIVE_TRIANGLES, PRIMITIVE_LINES };

// Everything besides vertices and matrix that decides how a draw looks. Settings that cannot show are kept
// at zero (the blend function with blending off, the texture mode untextured), so they never split a batch.
struct DrawState {
    uint32_t texture = 0;     // 0: untextured (texturing off, or the bound texture has no picture)
    uint32_t textureMode = 0; // GL_REPLACE or GL_MODULATE when textured
    uint32_t blendSource = 0; // both 0: blending off
    uint32_t blendDestination = 0;
    uint32_t depthFunc = 0; // 0: depth test off
    PrimitiveClass primitive = PRIMITIVE_TRIANGLES;
};

inline bool operator==(const DrawState& a, const DrawState& b) {
    return a.texture == b.texture && a.textureMode == b.textureMode && a.blendSource == b.blendSource &&
           a.blendDestination == b.blendDestination && a.depthFunc == b.depthFunc && a.primitive == b.primitive;
}
inline bool operator!=(const DrawState& a, const DrawState& b) { return !(a == b); }

// Forgets every list, mesh, texture and setting and starts over with GL's defaults for a width x height drawable,
// as a fresh context does; the backend's own resources go with its context.
void resetGlLayer(int width, int height);

// The backend: what the layer needs from whatever draws. Matrices are column-major, as GL keeps them; a draw's
// transform takes its vertices to clip space.
void backendDraw(const DrawState& state, const float transform[16], const BatchVertex* vertices, size_t count);
// Keeps vertices for repeated draws (display lists, spheres), each corner of its triangles or lines an index
// into vertices; returns the mesh's handle.
uint32_t backendStoreMesh(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
void backendDeleteMesh(uint32_t mesh);
// Draws the corners first..first + count of mesh; colour: every vertex takes this colour, or their own when null.
void backendDrawMesh(const DrawState& state, const float transform[16], uint32_t mesh, size_t first, size_t count,
                     const float* colour);
// mask: GL_COLOR_BUFFER_BIT and GL_DEPTH_BUFFER_BIT.
void backendClear(uint32_t mask, const float colour[4], float depth);
void backendViewport(int x, int y, int width, int height);
void backendScissor(bool enabled, int x, int y, int width, int height);
// Level 0 of texture, three bytes a pixel, rows starting on multiples of alignment.
void backendTextureImage(uint32_t texture, int width, int height, int alignment, const void* rgb);
void backendTextureParameters(uint32_t texture, uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT);
// Four bytes a pixel, rows packed, bottom row first.
void backendReadPixels(int x, int y, int width, int height, unsigned char* rgba);

// The page's backend (webgl_web.cpp): shaders and buffers on the WebGL context just made current, and the layer
// reset for its drawing buffer; false, with the reason on the console, when WebGL refuses.
bool startWebGlBackend();
