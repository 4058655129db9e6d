// The GL layer's backend in the page: batches and meshes drawn through WebGL (version 2 where the browser has it,
// 1 otherwise; both run these GLSL ES 1.00 shaders), one small program per texture mode.
// Only emscripten_gl* names reach WebGL here: the plain gl* names are the layer's own.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>

#include <cstring>
#include <vector>

#include "platform/gl_web.h"

// linkProgram binds these to fixed locations. As a result every program reads position, texture
// coordinates and colour from the same attribute arrays, and switching programs needs no new
// pointers.
enum { ATTRIBUTE_POSITION, ATTRIBUTE_TEX_COORD, ATTRIBUTE_COLOUR };
enum { PROGRAM_COLOUR, PROGRAM_REPLACE, PROGRAM_MODULATE, PROGRAM_COUNT };

// This is compiled with an empty header, so it uses the vertex shader's default float precision.
// It is compiled once and attached to all three programs.
static const char* const VERTEX_SHADER = R"(
attribute vec3 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform mat4 transform;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColour;
void main() {
    gl_Position = transform * vec4(position, 1.0);
    fragmentTexCoord = texCoord;
    fragmentColour = colour;
}
)";

// The texture coordinates of the tunnel grow large: high precision wherever the browser has it.
static const char* const FRAGMENT_HEADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColour;
)";

// Every texture is RGB, so a replaced colour keeps the vertex's alpha and a modulated one the vertex's too.
static const char* const FRAGMENT_BODIES[PROGRAM_COUNT] = {
    "void main() { gl_FragColor = fragmentColour; }",
    "void main() { gl_FragColor = vec4(texture2D(picture, fragmentTexCoord).rgb, fragmentColour.a); }",
    "void main() { gl_FragColor = fragmentColour * texture2D(picture, fragmentTexCoord); }",
};

// Batches are written one after another into this buffer, starting over at its beginning when it is full.
static const size_t STREAM_BYTES = 4 << 20;

static GLuint programs[PROGRAM_COUNT];
static GLint transformAt[PROGRAM_COUNT];
// Uniforms belong to a program, so the matrix last sent is kept for each program, and apply
// uploads a new one only when the bytes differ.
static float programTransform[PROGRAM_COUNT][16];
static GLuint streamBuffer = 0;
// streamBytes is the buffer's current size, and streamOffset is where the next batch goes.
static size_t streamBytes = 0, streamOffset = 0;
struct Mesh {
    GLuint vertices, indices;
    GLenum indexType; // 0: not drawable
};

// A handle is its index plus one, so 0 is never a handle. Deleted meshes keep their slot, so
// handles are not reused until startWebGlBackend clears the list.
static std::vector<Mesh> meshes;           // mesh handle - 1 to its buffers
static bool wideIndices = false;           // 32-bit indices: WebGL 2, or WebGL 1's extension
// A 0 entry has no WebGL texture yet.
static std::vector<GLuint> textureObjects; // the layer's texture name to WebGL's
// This mirrors the GL_ARRAY_BUFFER binding only. The element array buffer is bound afresh wherever
// it is used.
static GLuint boundBuffer = 0;
static bool colourArrayOn = true;
static bool blendOn = false, depthOn = false;
// These cached values stay true only while every change goes through this file; GL state changed
// elsewhere would leave them stale.
static GLenum appliedBlendSource = GL_ONE, appliedBlendDestination = GL_ZERO, appliedDepthFunc = GL_LESS;
static int appliedProgram = -1;
static GLuint appliedTexture = 0;
static float appliedClearColour[4] = {0, 0, 0, 0};
static float appliedClearDepth = 1;

// The header and body go in as two source strings, which GL joins in order. On failure the log,
// cut at 511 characters, goes to the console and 0 is returned.
static GLuint compileShader(GLenum kind, const char* header, const char* body) {
    GLuint shader = emscripten_glCreateShader(kind);
    const char* parts[2] = {header, body};
    emscripten_glShaderSource(shader, 2, parts, nullptr);
    emscripten_glCompileShader(shader);
    GLint compiled = 0;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[512] = "";
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "wabbalon: WebGL refused a shader: %s", log);
        emscripten_glDeleteShader(shader);
        return 0;
    }
    return shader;
}

static GLuint linkProgram(GLuint vertexShader, const char* fragmentBody) {
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, FRAGMENT_HEADER, fragmentBody);
    if (!fragmentShader) return 0;
    GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, vertexShader);
    emscripten_glAttachShader(program, fragmentShader);
    // Attribute locations take effect only when bound before linking.
    emscripten_glBindAttribLocation(program, ATTRIBUTE_POSITION, "position");
    emscripten_glBindAttribLocation(program, ATTRIBUTE_TEX_COORD, "texCoord");
    emscripten_glBindAttribLocation(program, ATTRIBUTE_COLOUR, "colour");
    emscripten_glLinkProgram(program);
    // GL defers deleting the fragment shader while it stays attached to the program.
    emscripten_glDeleteShader(fragmentShader);
    GLint linked = 0;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "wabbalon: WebGL refused to link a shader program");
        emscripten_glDeleteProgram(program);
        return 0;
    }
    return program;
}

static void bindBuffer(GLuint buffer) {
    if (buffer == boundBuffer) return;
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    boundBuffer = buffer;
}

// Each pointer is the batch's start plus the field's place within BatchVertex, with one
// BatchVertex between vertices. It reads from whatever buffer is bound at the call.
static void pointAttributes(size_t offset) {
    const GLsizei stride = sizeof(BatchVertex);
    emscripten_glVertexAttribPointer(ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offset + offsetof(BatchVertex, position)));
    emscripten_glVertexAttribPointer(ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offset + offsetof(BatchVertex, texCoord)));
    emscripten_glVertexAttribPointer(ATTRIBUTE_COLOUR, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<void*>(offset + offsetof(BatchVertex, colour)));
}

// With the colour array off, every vertex takes the constant colour set by glVertexAttrib4fv.
static void useColourArray(bool on) {
    if (on == colourArrayOn) return;
    if (on)
        emscripten_glEnableVertexAttribArray(ATTRIBUTE_COLOUR);
    else
        emscripten_glDisableVertexAttribArray(ATTRIBUTE_COLOUR);
    colourArrayOn = on;
}

// The table grows with zeros as needed. For example, name 5 in a table of 2 makes it 6 long, and a
// texture is then generated for slot 5.
static GLuint webGlTexture(uint32_t name) {
    if (name >= textureObjects.size()) textureObjects.resize(name + 1, 0);
    if (!textureObjects[name]) emscripten_glGenTextures(1, &textureObjects[name]);
    return textureObjects[name];
}

static void bindTexture(GLuint texture) {
    if (texture == appliedTexture) return;
    emscripten_glBindTexture(GL_TEXTURE_2D, texture);
    appliedTexture = texture;
}

static void setCapability(GLenum cap, bool on) {
    if (on)
        emscripten_glEnable(cap);
    else
        emscripten_glDisable(cap);
}

static void apply(const DrawState& state, const float transform[16]) {
    // No texture picks the plain colour program, GL_REPLACE picks the replace program, and any
    // other mode modulates.
    const int program = !state.texture                    ? PROGRAM_COLOUR
                        : state.textureMode == GL_REPLACE ? PROGRAM_REPLACE
                                                          : PROGRAM_MODULATE;
    if (program != appliedProgram) {
        emscripten_glUseProgram(programs[program]);
        appliedProgram = program;
    }
    if (std::memcmp(programTransform[program], transform, sizeof programTransform[program]) != 0) {
        emscripten_glUniformMatrix4fv(transformAt[program], 1, GL_FALSE, transform);
        std::memcpy(programTransform[program], transform, sizeof programTransform[program]);
    }
    if (state.texture) bindTexture(webGlTexture(state.texture));
    // A blend source or depth function of 0 means that test is off. The blend and depth functions
    // are sent only while their test is on and the value has changed.
    const bool blend = state.blendSource != 0, depth = state.depthFunc != 0;
    if (blend != blendOn) setCapability(GL_BLEND, blendOn = blend);
    if (blend && (state.blendSource != appliedBlendSource || state.blendDestination != appliedBlendDestination)) {
        emscripten_glBlendFunc(state.blendSource, state.blendDestination);
        appliedBlendSource = state.blendSource;
        appliedBlendDestination = state.blendDestination;
    }
    if (depth != depthOn) setCapability(GL_DEPTH_TEST, depthOn = depth);
    if (depth && state.depthFunc != appliedDepthFunc) emscripten_glDepthFunc(appliedDepthFunc = state.depthFunc);
}

static GLenum drawMode(PrimitiveClass primitive) { return primitive == PRIMITIVE_LINES ? GL_LINES : GL_TRIANGLES; }

void backendDraw(const DrawState& state, const float transform[16], const BatchVertex* vertices, size_t count) {
    const size_t bytes = count * sizeof(BatchVertex);
    // BufferData and BufferSubData act on whatever is bound to GL_ARRAY_BUFFER, so the stream
    // buffer is bound first.
    bindBuffer(streamBuffer);
    // A batch larger than the whole buffer reallocates it at the batch's size from then on. A
    // batch that doesn't fit in the space left starts over at 0: at offset 4,000,000 of 4,194,304
    // bytes, a 300,000-byte batch goes to 0.
    if (bytes > streamBytes) {
        streamBytes = bytes;
        emscripten_glBufferData(GL_ARRAY_BUFFER, streamBytes, nullptr, GL_STREAM_DRAW);
        streamOffset = 0;
    } else if (streamOffset + bytes > streamBytes) {
        streamOffset = 0;
    }
    emscripten_glBufferSubData(GL_ARRAY_BUFFER, streamOffset, bytes, vertices);
    apply(state, transform);
    useColourArray(true);
    // The pointers are moved to this batch's offset, so each draw starts from vertex 0.
    pointAttributes(streamOffset);
    emscripten_glDrawArrays(drawMode(state.primitive), 0, count);
    streamOffset += bytes;
}

uint32_t backendStoreMesh(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    Mesh mesh = {0, 0, GL_UNSIGNED_SHORT};
    emscripten_glGenBuffers(1, &mesh.vertices);
    bindBuffer(mesh.vertices);
    emscripten_glBufferData(GL_ARRAY_BUFFER, vertexCount * sizeof(BatchVertex), vertices, GL_STATIC_DRAW);
    emscripten_glGenBuffers(1, &mesh.indices);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    // With at most 65536 vertices no valid index exceeds 65535, so the indices are copied narrowed
    // to 16 bits.
    if (vertexCount <= 65536) {
        std::vector<uint16_t> narrow(indices, indices + indexCount);
        emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCount * 2, narrow.data(), GL_STATIC_DRAW);
    } else if (wideIndices) {
        mesh.indexType = GL_UNSIGNED_INT;
        emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCount * 4, indices, GL_STATIC_DRAW);
    } else {
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN,
                       "wabbalon: a mesh of %zu vertices needs 32-bit indices, which "
                       "this browser's WebGL lacks: it is not drawn",
                       vertexCount);
        // The vertex and index buffers are still made, but backendDrawMesh returns at once for
        // this mesh.
        mesh.indexType = 0;
    }
    meshes.push_back(mesh);
    // The size after the push is returned, so the first mesh gets handle 1.
    return static_cast<uint32_t>(meshes.size());
}

void backendDeleteMesh(uint32_t handle) {
    Mesh& mesh = meshes[handle - 1];
    // GL unbinds a deleted buffer, and a later buffer can get the same name. Forgetting the cached
    // binding makes the next bindBuffer call bind again.
    if (boundBuffer == mesh.vertices) boundBuffer = 0;
    emscripten_glDeleteBuffers(1, &mesh.vertices);
    emscripten_glDeleteBuffers(1, &mesh.indices);
    // An indexType of 0 makes later draws with this handle do nothing, while the slot stays.
    mesh = Mesh{0, 0, 0};
}

// first and count are counted in indices, and the offset passed to GL is in bytes. For example,
// starting at index 300 of 16-bit indices means byte 600.
void backendDrawMesh(const DrawState& state, const float transform[16], uint32_t handle, size_t first, size_t count,
                     const float* colour) {
    const Mesh& mesh = meshes[handle - 1];
    if (!mesh.indexType) return;
    apply(state, transform);
    bindBuffer(mesh.vertices);
    // This comes after binding the mesh's buffer, because the pointers take the buffer bound at
    // the call.
    pointAttributes(0);
    // A given colour holds for every vertex through the constant attribute; without one, the
    // mesh's own colours are read.
    useColourArray(colour == nullptr);
    if (colour) emscripten_glVertexAttrib4fv(ATTRIBUTE_COLOUR, colour);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    const size_t indexBytes = mesh.indexType == GL_UNSIGNED_INT ? 4 : 2;
    emscripten_glDrawElements(drawMode(state.primitive), count, mesh.indexType,
                              reinterpret_cast<void*>(first * indexBytes));
}

// The colour and depth are sent only when they change, while the mask always goes straight to
// glClear.
void backendClear(uint32_t mask, const float colour[4], float depth) {
    if (std::memcmp(colour, appliedClearColour, sizeof appliedClearColour) != 0) {
        emscripten_glClearColor(colour[0], colour[1], colour[2], colour[3]);
        std::memcpy(appliedClearColour, colour, sizeof appliedClearColour);
    }
    if (depth != appliedClearDepth) {
        emscripten_glClearDepthf(depth);
        appliedClearDepth = depth;
    }
    emscripten_glClear(mask);
}

void backendViewport(int x, int y, int width, int height) { emscripten_glViewport(x, y, width, height); }

void backendScissor(bool enabled, int x, int y, int width, int height) {
    setCapability(GL_SCISSOR_TEST, enabled);
    // The rectangle is set even when the test is off.
    emscripten_glScissor(x, y, width, height);
}

// Only level 0 is written, as RGB bytes, and alignment is the row alignment of the caller's data.
void backendTextureImage(uint32_t texture, int width, int height, int alignment, const void* rgb) {
    bindTexture(webGlTexture(texture));
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void backendTextureParameters(uint32_t texture, uint32_t minFilter, uint32_t magFilter, uint32_t wrapS,
                              uint32_t wrapT) {
    bindTexture(webGlTexture(texture));
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

void backendReadPixels(int x, int y, int width, int height, unsigned char* rgba) {
    // Four bytes a pixel at alignment 4 means rows have no padding, each one width times 4 bytes
    // long.
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 4);
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// This runs once a context is current. Meshes and textures of any earlier context are forgotten,
// since their names mean nothing in the new one.
bool startWebGlBackend() {
    int width = 0, height = 0;
    meshes.clear();
    textureObjects.clear();
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_get_context_attributes(context, &attributes);
    // WebGL 2 always has 32-bit indices; WebGL 1 has them only once this extension is enabled.
    wideIndices = attributes.majorVersion >= 2 || emscripten_webgl_enable_extension(context, "OES_element_index_uint");
    emscripten_webgl_get_drawing_buffer_size(context, &width, &height);
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, "", VERTEX_SHADER);
    if (!vertexShader) return false;
    for (int i = 0; i < PROGRAM_COUNT; ++i) {
        programs[i] = linkProgram(vertexShader, FRAGMENT_BODIES[i]);
        if (!programs[i]) return false;
        transformAt[i] = emscripten_glGetUniformLocation(programs[i], "transform");
        // Never equal to a real transform, so each program's first draw sets it.
        std::memset(programTransform[i], 0xff, sizeof programTransform[i]);
        emscripten_glUseProgram(programs[i]);
        // Each program's sampler reads texture unit 0, the only unit bindTexture uses.
        emscripten_glUniform1i(emscripten_glGetUniformLocation(programs[i], "picture"), 0);
    }
    emscripten_glDeleteShader(vertexShader);
    // The loop leaves the last program in use, and -1 makes the first apply select its program
    // anyway.
    appliedProgram = -1;
    emscripten_glGenBuffers(1, &streamBuffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    boundBuffer = streamBuffer;
    streamBytes = STREAM_BYTES;
    streamOffset = 0;
    emscripten_glBufferData(GL_ARRAY_BUFFER, streamBytes, nullptr, GL_STREAM_DRAW);
    for (GLuint attribute : {ATTRIBUTE_POSITION, ATTRIBUTE_TEX_COORD, ATTRIBUTE_COLOUR})
        emscripten_glEnableVertexAttribArray(attribute);
    colourArrayOn = true;
    // WebGL starts as GL does: no blending, no depth test, texture 0 bound, clear to transparent black.
    blendOn = depthOn = false;
    appliedBlendSource = GL_ONE, appliedBlendDestination = GL_ZERO, appliedDepthFunc = GL_LESS;
    appliedTexture = 0;
    std::memset(appliedClearColour, 0, sizeof appliedClearColour);
    appliedClearDepth = 1;
    // The GL layer starts at the drawing buffer size read above.
    resetGlLayer(width, height);
    return true;
}
