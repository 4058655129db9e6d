// The OpenGL 1.1 and GLU calls the demo makes, for browsers: state and matrix stacks on the CPU, immediate-mode
// vertices moved into eye space and gathered into one batch until the draw state changes, display lists and
// spheres kept as meshes the backend draws whole. A zero scissor box draws nothing, so nothing is submitted.
#include "platform/gl_web.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gl.h"

// Element (row r, column c) sits at m[c * 4 + r], so m[12], m[13] and m[14] hold the translation
// that glTranslatef rewrites and that vertex adds to every point.
struct Matrix {
    float m[16]; // column-major
};

// The defaults are GL's initial texture state. Because minFilter starts as a mipmap filter,
// textureComplete treats a texture as having no picture until glTexParameteri sets its
// minification filter to GL_NEAREST or GL_LINEAR.
struct TextureObject {
    bool hasPicture = false;
    GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_REPEAT;
    GLenum wrapT = GL_REPEAT;
};

// The calls a display list records, one op each, which glCallList replays in order against the
// live state.
enum ListOpKind {
    LIST_ENABLE,
    LIST_DISABLE,
    LIST_BIND_TEXTURE,
    LIST_TEXTURE_MODE,
    LIST_BLEND_FUNC,
    LIST_DEPTH_FUNC,
    LIST_COLOUR,
    LIST_TEX_COORD,
    LIST_MESH
};

// One compiled call; a mesh op draws first..first + count of the list's mesh.
struct ListOp {
    ListOpKind kind;
    // value holds the capability, texture name, texture mode or depth function; value2 is used
    // only by LIST_BLEND_FUNC, for the destination factor.
    GLenum value = 0, value2 = 0;
    // Four floats for LIST_COLOUR (red, green, blue, alpha), or s and t in the first two for
    // LIST_TEX_COORD.
    float numbers[4] = {};
    // Positions in the list's corner sequence. storeMesh keeps one index per corner in the same
    // order, so the same offsets pick the primitive's indices out of the stored mesh.
    size_t first = 0, count = 0;
    PrimitiveClass primitive = PRIMITIVE_TRIANGLES;
    bool ownColour = false; // false: the vertices take the caller's colour
};

// Every primitive in the list shares one backend mesh, stored at glEndList; each LIST_MESH op
// draws its own slice of that mesh.
struct DisplayList {
    std::vector<ListOp> ops;
    uint32_t mesh = 0; // 0: no vertices
};

// A unit-radius sphere built once for each slices and stacks pair and scaled to the radius by the
// matrix. count is six corners per slice per stack: 16 slices and 8 stacks give 768.
struct SphereMesh {
    uint32_t mesh;
    size_t count;
};

static const Matrix IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// GL's own implementations keep at least this many matrices on either stack.
static const size_t MATRIX_STACK_DEPTH = 32;

// Only the first error is kept, and glGetError hands it back once.
static GLenum pendingError = GL_NO_ERROR;
// The kinds of call already reported, so each is printed only once.
static std::set<std::string> toldUnsupported;

// Changed by glEnable and glDisable, or when a list replays them. They reach the backend only
// through currentDrawState.
static bool texturing = false, blending = false, depthTesting = false, scissorTesting = false;
static GLenum blendSource = GL_ONE, blendDestination = GL_ZERO, depthFunction = GL_LESS, textureMode = GL_MODULATE;
static GLuint boundTexture = 0;
static std::map<GLuint, TextureObject> textures;
static GLuint nextTextureName = 1;
static float currentColour[4] = {1, 1, 1, 1};
static float currentTexCoord[2] = {0, 0};
static float clearColour[4] = {0, 0, 0, 0};
static float clearDepthValue = 1;
// x, y, width, height. With the scissor test on, a zero width or height sets discardingDraws.
static int scissorBox[4] = {0, 0, 0, 0};
static GLint unpackAlignment = 4, packAlignment = 4;
// True while the scissor test is on with an empty box: immediate vertices, meshes, spheres and
// clears are dropped rather than submitted.
static bool discardingDraws = false;

static GLenum matrixMode = GL_MODELVIEW;
// back() is the current matrix. glPopMatrix never removes the last entry, so neither stack is ever
// empty.
static std::vector<Matrix> modelview(1, IDENTITY), projection(1, IDENTITY);

// The primitive between glBegin and glEnd: up to four vertices wait here until they make whole triangles or lines.
static bool inBeginEnd = false;
static GLenum primitiveMode = 0; // 0: a primitive the layer does not draw
// A quad keeps its four corners here. A line loop keeps its first vertex in [0] and its latest in
// [1].
static BatchVertex primitiveVertices[4];
// How many corners of the current quad are held; it goes back to 0 after each fourth corner.
static int primitiveFill = 0;
// Vertices given since glBegin, counting those of modes that are not drawn.
static size_t primitiveVertexCount = 0;

// Eye-space vertices that share batchState. flushBatch draws them under whatever projection is on
// top at that moment, which is why projection changes flush first.
static std::vector<BatchVertex> batch;
static DrawState batchState;

// Entry 0 is never a list, so glGenLists hands out names from 1 and glNewList rejects 0.
static std::vector<DisplayList> lists(1);
// The name of the list being compiled; 0 means calls take effect at once.
static GLuint compilingList = 0;
static GLenum compileMode = GL_COMPILE;
static DisplayList compiled;
// The list's vertices in object space: they are not moved by the model-view matrix until
// glCallList draws them.
static std::vector<BatchVertex> compiledVertices;
// What the list being compiled has set: it does not change the current colour or coordinate until it is called.
static bool listHasColour = false, listHasTexCoord = false;
// The colour and coordinate that vertices compiled into the list take, kept apart from
// currentColour and currentTexCoord.
static float listColour[4], listTexCoord[2];
// Set when a colour or coordinate is given inside the primitive being compiled. glEnd then records
// the last one as an op, so it is still current after the list runs.
static bool primitiveColourChanged = false, primitiveTexCoordChanged = false;

// Sphere meshes keyed by (slices, stacks); the radius is not part of the key.
static std::map<std::pair<int, int>, SphereMesh> spheres;

// Only the texture flag is kept. gluQuadricNormals stores nothing here.
class GLUquadric {
public:
    bool textured = false;
};

// Later errors are dropped while one is pending, as GL keeps only the first.
static void recordError(GLenum error) {
    if (pendingError == GL_NO_ERROR) pendingError = error;
}

// Said once per kind: a real GL would have drawn something here, so the picture may differ.
static void unsupported(const std::string& what) {
    // insert reports second == true only for a kind not seen before, so each message is printed
    // once.
    if (toldUnsupported.insert(what).second)
        std::fprintf(stderr, "wabbalon: the web GL layer ignores %s\n", what.c_str());
}

// At least four hex digits: 255 becomes "0x00FF".
static std::string hex(GLenum value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// Calls GL would compile into a list but this layer does not are run at once instead, and said so.
static void notCompiled(const char* call) {
    // Outside a list this says nothing; the caller applies the call either way.
    if (compilingList) unsupported(std::string(call) + " inside a display list (run at once)");
}

// Returns a * b, so a vertex transformed by the result goes through b first. Callers use
// multiply(active, x) to post-multiply the current matrix, as glMultMatrix does.
static Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r.m[column * 4 + row] = a.m[row] * b.m[column * 4] + a.m[4 + row] * b.m[column * 4 + 1] +
                                    a.m[8 + row] * b.m[column * 4 + 2] + a.m[12 + row] * b.m[column * 4 + 3];
    return r;
}

static std::vector<Matrix>& activeStack() { return matrixMode == GL_PROJECTION ? projection : modelview; }

// One backendDraw for the whole batch; an empty batch submits nothing.
static void flushBatch() {
    if (batch.empty()) return;
    backendDraw(batchState, projection.back().m, batch.data(), batch.size());
    batch.clear();
}

// A batch is drawn with the projection it was made under.
static Matrix& changeActiveMatrix() {
    // Model-view changes need no flush: batched vertices were already moved into eye space when
    // they were given.
    if (matrixMode == GL_PROJECTION) flushBatch();
    return activeStack().back();
}

// An unknown name, a texture never given a picture, or one given a zero-sized picture all count as
// incomplete.
static bool textureComplete(GLuint name) {
    auto found = textures.find(name);
    if (found == textures.end() || !found->second.hasPicture) return false;
    // Mipmaps are never uploaded, so a filter that needs them leaves the texture without a picture, as in GL.
    return found->second.minFilter == GL_NEAREST || found->second.minFilter == GL_LINEAR;
}

// A disabled feature leaves its field at DrawState's default. An incomplete texture leaves
// state.texture unset, so the primitive is drawn untextured.
static DrawState currentDrawState(PrimitiveClass primitive) {
    DrawState state;
    if (texturing && textureComplete(boundTexture)) {
        state.texture = boundTexture;
        state.textureMode = textureMode;
    }
    if (blending) {
        state.blendSource = blendSource;
        state.blendDestination = blendDestination;
    }
    if (depthTesting) state.depthFunc = depthFunction;
    state.primitive = primitive;
    return state;
}

// While a list is being compiled, vertices go into the list; otherwise they go into the batch.
static void emit(const BatchVertex& vertex) { (compilingList ? compiledVertices : batch).push_back(vertex); }

// Quads split along the diagonal from their second vertex to their fourth, as Mesa splits them.
static void addVertex(const BatchVertex& vertex) {
    // Quad corners 0, 1, 2, 3 become triangles 0-1-3 and 1-2-3. A line loop A, B, C emits A-B when
    // B arrives and B-C when C arrives, and glEnd closes it with C-A. Mode 0 drops every vertex.
    ++primitiveVertexCount;
    switch (primitiveMode) {
    case GL_TRIANGLES: emit(vertex); break;
    case GL_QUADS:
        primitiveVertices[primitiveFill++] = vertex;
        if (primitiveFill < 4) break;
        for (int corner : {0, 1, 3, 1, 2, 3}) emit(primitiveVertices[corner]);
        primitiveFill = 0;
        break;
    case GL_LINE_LOOP:
        if (primitiveVertexCount == 1) {
            primitiveVertices[0] = vertex;
        } else {
            emit(primitiveVertices[1]);
            emit(vertex);
        }
        primitiveVertices[1] = vertex;
        break;
    default: break;
    }
}

// Outside glBegin/glEnd a vertex is ignored.
static void vertex(float x, float y, float z) {
    if (!inBeginEnd) return;
    BatchVertex v;
    // Compiled vertices keep their object-space position and take the list's colour and
    // coordinate, not the current ones.
    if (compilingList) {
        v = {{x, y, z},
             {listTexCoord[0], listTexCoord[1]},
             {listColour[0], listColour[1], listColour[2], listColour[3]}};
        if (!listHasTexCoord) unsupported("display-list vertices before the list's first texture coordinate");
        addVertex(v);
        return;
    }
    // This is checked after the list branch, so a list compiled while the scissor box is empty
    // still keeps its vertices.
    if (discardingDraws) return;
    // The model-view matrix stays affine (only glMultMatrix could make it otherwise), so eye-space w is 1.
    const float* m = modelview.back().m;
    v = {{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
          m[2] * x + m[6] * y + m[10] * z + m[14]},
         {currentTexCoord[0], currentTexCoord[1]},
         {currentColour[0], currentColour[1], currentColour[2], currentColour[3]}};
    addVertex(v);
}

// Outside a list this only sets the current colour. Inside one, a colour outside a primitive
// becomes a LIST_COLOUR op; a colour inside a primitive is only marked here and recorded by glEnd.
static void setColour(float r, float g, float b, float a) {
    if (!compilingList) {
        currentColour[0] = r, currentColour[1] = g, currentColour[2] = b, currentColour[3] = a;
        return;
    }
    listColour[0] = r, listColour[1] = g, listColour[2] = b, listColour[3] = a;
    if (inBeginEnd) {
        if (!listHasColour && primitiveVertexCount > 0)
            unsupported("a display-list primitive that sets its colour after its first vertex");
        primitiveColourChanged = true;
    } else {
        ListOp op{LIST_COLOUR};
        std::memcpy(op.numbers, listColour, sizeof listColour);
        compiled.ops.push_back(op);
    }
    listHasColour = true;
}

// Same split as setColour. listHasTexCoord is set before any op is recorded, so vertices that
// follow do not report a missing coordinate.
static void setTexCoord(float s, float t) {
    if (!compilingList) {
        currentTexCoord[0] = s, currentTexCoord[1] = t;
        return;
    }
    listTexCoord[0] = s, listTexCoord[1] = t;
    listHasTexCoord = true;
    if (inBeginEnd) {
        primitiveTexCoordChanged = true;
    } else {
        ListOp op{LIST_TEX_COORD};
        op.numbers[0] = s, op.numbers[1] = t;
        compiled.ops.push_back(op);
    }
}

// Called after every change to the scissor box or the scissor test, so discardingDraws always
// matches the two.
static void applyScissor() {
    backendScissor(scissorTesting, scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    discardingDraws = scissorTesting && (scissorBox[2] == 0 || scissorBox[3] == 0);
}

// Viewport and scissor box: a negative size is an error; the batch so far belongs to the old box.
static bool changeBox(const char* call, GLsizei width, GLsizei height) {
    // The negative check comes before the flush, so a rejected call leaves the batch waiting.
    notCompiled(call);
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return false;
    }
    flushBatch();
    return true;
}

// An unknown capability is reported and changes nothing. For the scissor test, the batch is
// flushed first so vertices given so far are drawn under the old test.
static void setCapability(GLenum cap, bool on) {
    switch (cap) {
    case GL_TEXTURE_2D: texturing = on; break;
    case GL_BLEND: blending = on; break;
    case GL_DEPTH_TEST: depthTesting = on; break;
    // The alpha function is never set, so it passes everything and the test changes nothing.
    case GL_ALPHA_TEST: break;
    case GL_SCISSOR_TEST:
        flushBatch();
        scissorTesting = on;
        break;
    default: unsupported("capability " + hex(cap)); return;
    }
    if (cap == GL_SCISSOR_TEST) applyScissor();
}

// Binding a name that was never generated creates its texture, as in GL 1.1.
static void bindTexture(GLuint name) {
    // operator[] default-constructs the entry; name 0 gets one too.
    textures[name];
    boundTexture = name;
}

// Returns true when the call was recorded, and the caller then skips applying it. With
// GL_COMPILE_AND_EXECUTE it takes effect only when glEndList runs the list.
static bool compileOp(ListOpKind kind, GLenum value, GLenum value2 = 0) {
    if (!compilingList) return false;
    ListOp op{kind};
    op.value = value, op.value2 = value2;
    compiled.ops.push_back(op);
    return true;
}

// The accepted factors; any other makes glBlendFunc record GL_INVALID_ENUM.
static bool isBlendFactor(GLenum factor) {
    switch (factor) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA: return true;
    default: return false;
    }
}

// Compared by bytes, so +0 and -0 are distinct vertices and a NaN equals an identical NaN. That
// keeps equality consistent with the hash.
struct VertexBytes {
    BatchVertex vertex;
    bool operator==(const VertexBytes& other) const { return std::memcmp(&vertex, &other.vertex, sizeof vertex) == 0; }
};

struct VertexBytesHash {
    // FNV-1a over the vertex's 32-bit words, using the standard 32-bit offset basis and prime.
    size_t operator()(const VertexBytes& key) const {
        uint32_t words[sizeof(BatchVertex) / 4];
        std::memcpy(words, &key.vertex, sizeof words);
        size_t hash = 2166136261u;
        for (uint32_t word : words) hash = (hash ^ word) * 16777619u;
        return hash;
    }
};

// A mesh keeps each distinct vertex once, drawn by index: the duck's triangles and the spheres' quads share
// every corner about six times, and each vertex kept is one the vertex shader need not run again.
static uint32_t storeMesh(const std::vector<BatchVertex>& corners) {
    // Corners A, B, C, B, C, D become vertices A, B, C, D with indices 0, 1, 2, 1, 2, 3. There is
    // one index per corner, in order.
    std::vector<BatchVertex> vertices;
    std::vector<uint32_t> indices;
    indices.reserve(corners.size());
    std::unordered_map<VertexBytes, uint32_t, VertexBytesHash> seen;
    for (const BatchVertex& corner : corners) {
        auto found = seen.emplace(VertexBytes{corner}, static_cast<uint32_t>(vertices.size()));
        if (found.second) vertices.push_back(corner);
        indices.push_back(found.first->second);
    }
    return backendStoreMesh(vertices.data(), vertices.size(), indices.data(), indices.size());
}

// GLU's sphere on a unit radius: stacks from the pole at z = +1 to the one at z = -1, slices around z from +y, the
// texture wrapped once around (s falling from 1) and t falling from 1 at z = +1. Each stack is GLU's quad strip
// split as Mesa splits quad strips.
static SphereMesh buildSphere(int slices, int stacks) {
    // Slice slices repeats slice 0's position but gets s = 0 instead of 1. The seam's vertices
    // therefore differ and stay separate in storeMesh.
    std::vector<float> sliceSin(slices + 1), sliceCos(slices + 1);
    for (int i = 0; i < slices; ++i) {
        float angle = 2 * static_cast<float>(M_PI) * i / slices;
        sliceSin[i] = std::sin(angle);
        sliceCos[i] = std::cos(angle);
    }
    sliceSin[slices] = sliceSin[0];
    sliceCos[slices] = sliceCos[0];
    std::vector<float> ringRadius(stacks + 1), ringZ(stacks + 1);
    for (int j = 0; j <= stacks; ++j) {
        float angle = static_cast<float>(M_PI) * j / stacks;
        ringRadius[j] = std::sin(angle);
        ringZ[j] = std::cos(angle);
    }
    // The poles sit exactly on the axis.
    ringRadius[0] = ringRadius[stacks] = 0;
    std::vector<BatchVertex> vertices;
    vertices.reserve(static_cast<size_t>(slices) * stacks * 6);
    // Every vertex is white. drawMesh is called with ownColour false, so the caller's current
    // colour is applied instead.
    auto at = [&](int ring, int i) {
        return BatchVertex{{ringRadius[ring] * sliceSin[i], ringRadius[ring] * sliceCos[i], ringZ[ring]},
                           {1 - static_cast<float>(i) / slices, 1 - static_cast<float>(ring) / stacks},
                           {1, 1, 1, 1}};
    };
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            // The strip's vertices 2i, 2i + 1, 2i + 2, 2i + 3: ring j + 1 and ring j at slices i and i + 1.
            BatchVertex strip[4] = {at(j + 1, i), at(j, i), at(j + 1, i + 1), at(j, i + 1)};
            // Triangles (j+1, i+1), (j+1, i), (j, i+1) and (j+1, i), (j, i), (j, i+1) of the quad
            // between two rings and two slices.
            for (int corner : {2, 0, 3, 0, 1, 3}) vertices.push_back(strip[corner]);
        }
    }
    // count is slices * stacks * 6, the number of corners, not the number of distinct vertices.
    return {storeMesh(vertices), vertices.size()};
}

static void drawMesh(uint32_t mesh, size_t first, size_t count, PrimitiveClass primitive, bool ownColour,
                     const Matrix& objectToEye) {
    // Nothing is flushed when nothing would be drawn.
    if (discardingDraws || count == 0) return;
    // Flushing first keeps draw order: immediate vertices given before the mesh reach the backend
    // before it.
    flushBatch();
    Matrix transform = multiply(projection.back(), objectToEye);
    // A null colour lets the mesh's own vertex colours stand; otherwise the current colour
    // replaces them.
    backendDrawMesh(currentDrawState(primitive), transform.m, mesh, first, count, ownColour ? nullptr : currentColour);
}

// Puts the CPU-side state back to GL's initial values for a drawable of the given size.
void resetGlLayer(int width, int height) {
    pendingError = GL_NO_ERROR;
    texturing = blending = depthTesting = scissorTesting = false;
    blendSource = GL_ONE, blendDestination = GL_ZERO, depthFunction = GL_LESS, textureMode = GL_MODULATE;
    boundTexture = 0;
    textures.clear();
    nextTextureName = 1;
    const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 0};
    std::memcpy(currentColour, white, sizeof currentColour);
    currentTexCoord[0] = currentTexCoord[1] = 0;
    std::memcpy(clearColour, black, sizeof clearColour);
    clearDepthValue = 1;
    // As GL does on first making a context current: viewport and scissor box cover the drawable.
    const int box[4] = {0, 0, width, height};
    std::memcpy(scissorBox, box, sizeof scissorBox);
    unpackAlignment = packAlignment = 4;
    discardingDraws = false;
    matrixMode = GL_MODELVIEW;
    modelview.assign(1, IDENTITY);
    projection.assign(1, IDENTITY);
    inBeginEnd = false;
    batch.clear();
    lists.assign(1, DisplayList{});
    compilingList = 0;
    spheres.clear();
}

extern "C" {

// Reading clears the error, so a second call returns GL_NO_ERROR.
GLenum glGetError(void) {
    GLenum error = pendingError;
    pendingError = GL_NO_ERROR;
    return error;
}

void glEnable(GLenum cap) {
    if (!compileOp(LIST_ENABLE, cap)) setCapability(cap, true);
}

void glDisable(GLenum cap) {
    if (!compileOp(LIST_DISABLE, cap)) setCapability(cap, false);
}

// Factors are checked even while compiling, so an invalid pair is never recorded into a list.
void glBlendFunc(GLenum source, GLenum destination) {
    if (!isBlendFactor(source) || !isBlendFactor(destination)) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (compileOp(LIST_BLEND_FUNC, source, destination)) return;
    blendSource = source;
    blendDestination = destination;
}

void glDepthFunc(GLenum func) {
    // The eight comparison functions are consecutive enums from GL_NEVER to GL_ALWAYS; anything
    // outside that range is invalid.
    if (func < GL_NEVER || func > GL_ALWAYS) {
        recordError(GL_INVALID_ENUM);
        return;
    }
    if (!compileOp(LIST_DEPTH_FUNC, func)) depthFunction = func;
}

void glTexEnvf(GLenum target, GLenum name, GLfloat value) {
    // The mode arrives as a float and is converted back to its enum value.
    GLenum mode = static_cast<GLenum>(value);
    if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) {
        unsupported("texture environment setting " + hex(name));
        return;
    }
    if (mode != GL_REPLACE && mode != GL_MODULATE) {
        unsupported("texture mode " + hex(mode));
        return;
    }
    if (!compileOp(LIST_TEXTURE_MODE, mode)) textureMode = mode;
}

// Hints may be ignored; WebGL's texturing is always perspective-correct.
void glHint(GLenum, GLenum) {}

void glShadeModel(GLenum mode) {
    // Only smooth shading is drawn; GL_FLAT is reported and drawn smooth.
    if (mode != GL_SMOOTH) unsupported("shade model " + hex(mode));
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    notCompiled("glClearColor");
    const float colour[4] = {red, green, blue, alpha};
    // Each component is clamped to [0, 1], so 1.5 becomes 1 and -0.2 becomes 0.
    for (int i = 0; i < 4; ++i) clearColour[i] = std::fmin(std::fmax(colour[i], 0.0f), 1.0f);
}

void glClearDepth(GLclampd depth) {
    notCompiled("glClearDepth");
    clearDepthValue = static_cast<float>(std::fmin(std::fmax(depth, 0.0), 1.0));
}

void glClear(GLbitfield mask) {
    notCompiled("glClear");
    // Bits outside the four buffer bits are GL_INVALID_VALUE, as in GL.
    if (mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT)) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // Flushing first puts the clear after everything drawn before it.
    flushBatch();
    // The drawable has no stencil or accumulation buffer: clearing them does nothing.
    mask &= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    // An empty scissor box clears nothing, matching its effect on drawing.
    if (mask && !discardingDraws) backendClear(mask, clearColour, clearDepthValue);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    // Only the size is checked. The batch drawn for the old viewport is flushed before the new one
    // is sent.
    if (changeBox("glViewport", width, height)) backendViewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    // A rejected box leaves the old box and the discarding state as they were.
    if (!changeBox("glScissor", width, height)) return;
    const int box[4] = {x, y, width, height};
    std::memcpy(scissorBox, box, sizeof scissorBox);
    applyScissor();
}

void glMatrixMode(GLenum mode) {
    notCompiled("glMatrixMode");
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
        // Any other mode, GL_TEXTURE included, is reported and leaves the current mode unchanged.
        unsupported("matrix mode " + hex(mode));
        return;
    }
    matrixMode = mode;
}

void glLoadIdentity(void) {
    notCompiled("glLoadIdentity");
    changeActiveMatrix() = IDENTITY;
}

void glPushMatrix(void) {
    notCompiled("glPushMatrix");
    // A push leaves the top matrix as it was, so no flush is needed.
    std::vector<Matrix>& stack = activeStack();
    if (stack.size() >= MATRIX_STACK_DEPTH) {
        recordError(GL_STACK_OVERFLOW);
        return;
    }
    stack.push_back(stack.back());
}

void glPopMatrix(void) {
    notCompiled("glPopMatrix");
    if (activeStack().size() <= 1) {
        recordError(GL_STACK_UNDERFLOW);
        return;
    }
    // A pop changes the top projection, so vertices batched under it are drawn first.
    if (matrixMode == GL_PROJECTION) flushBatch();
    activeStack().pop_back();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    notCompiled("glTranslatef");
    float* m = changeActiveMatrix().m;
    // Post-multiplies by a translation: the new fourth column is M * (x, y, z, 1). Starting from
    // the identity, (1, 2, 3) sets m[12..14] to 1, 2, 3.
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    notCompiled("glScalef");
    // Post-multiplies by a scale, which multiplies the first three columns by x, y and z.
    float* m = changeActiveMatrix().m;
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

// Turns about a coordinate axis keep their exact zeros and ones, as GL's own do.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    notCompiled("glRotatef");
    const float s = static_cast<float>(std::sin(angle * M_PI / 180.0));
    const float c = static_cast<float>(std::cos(angle * M_PI / 180.0));
    Matrix r = IDENTITY;
    auto at = [&r](int row, int column) -> float& { return r.m[column * 4 + row]; };
    // Only the sign of a single nonzero axis component counts, so glRotatef(30, 0, 0, 5) equals
    // glRotatef(30, 0, 0, 1). A negative component flips the sine terms, which is the same as
    // turning about the opposite axis.
    if (x == 0 && y == 0 && z != 0) {
        at(0, 0) = at(1, 1) = c;
        at(0, 1) = z < 0 ? s : -s;
        at(1, 0) = -at(0, 1);
    } else if (x == 0 && z == 0 && y != 0) {
        at(0, 0) = at(2, 2) = c;
        at(0, 2) = y < 0 ? -s : s;
        at(2, 0) = -at(0, 2);
    } else if (y == 0 && z == 0 && x != 0) {
        at(1, 1) = at(2, 2) = c;
        at(1, 2) = x < 0 ? s : -s;
        at(2, 1) = -at(1, 2);
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        // An axis shorter than 1e-4 leaves the matrix untouched.
        if (length <= 1.0e-4f) return;
        x /= length, y /= length, z /= length;
        const float t = 1 - c;
        at(0, 0) = t * x * x + c, at(0, 1) = t * x * y - z * s, at(0, 2) = t * z * x + y * s;
        at(1, 0) = t * x * y + z * s, at(1, 1) = t * y * y + c, at(1, 2) = t * y * z - x * s;
        at(2, 0) = t * z * x - y * s, at(2, 1) = t * y * z + x * s, at(2, 2) = t * z * z + c;
    }
    // The matrix is fetched only once the rotation is known, so the rejected short-axis case does
    // not flush the batch.
    Matrix& active = changeActiveMatrix();
    active = multiply(active, r);
}

void glBegin(GLenum mode) {
    // A nested glBegin is GL_INVALID_OPERATION and does not reset the open primitive.
    if (inBeginEnd) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    inBeginEnd = true;
    primitiveFill = 0;
    primitiveVertexCount = 0;
    // An unsupported mode still opens the primitive, so its vertices are swallowed and the glEnd
    // that follows pairs up.
    primitiveMode = mode == GL_TRIANGLES || mode == GL_QUADS || mode == GL_LINE_LOOP ? mode : 0;
    if (!primitiveMode) unsupported("primitive " + hex(mode));
    const PrimitiveClass primitive = mode == GL_LINE_LOOP ? PRIMITIVE_LINES : PRIMITIVE_TRIANGLES;
    if (compilingList) {
        ListOp op{LIST_MESH};
        // The op records where this primitive's vertices begin; glEnd fills in the count.
        op.first = compiledVertices.size();
        op.primitive = primitive;
        // A colour set in the list before this primitive means its vertices carry their own
        // colour.
        op.ownColour = listHasColour;
        compiled.ops.push_back(op);
        primitiveColourChanged = primitiveTexCoordChanged = false;
        return;
    }
    if (discardingDraws || !primitiveMode) return;
    DrawState wanted = currentDrawState(primitive);
    // A change of draw state flushes, so every batch is drawn under a single DrawState.
    if (wanted != batchState) {
        flushBatch();
        batchState = wanted;
    }
}

void glEnd(void) {
    if (!inBeginEnd) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    // Closing segment from the last vertex back to the first; a loop of one vertex draws nothing.
    if (primitiveMode == GL_LINE_LOOP && primitiveVertexCount > 1) {
        emit(primitiveVertices[1]);
        emit(primitiveVertices[0]);
    }
    inBeginEnd = false;
    if (!compilingList) return;
    // This relies on the LIST_MESH op pushed by glBegin still being the last op.
    ListOp& mesh = compiled.ops.back();
    mesh.count = compiledVertices.size() - mesh.first;
    // A colour given inside the primitive also makes its vertices keep their own colours.
    mesh.ownColour = mesh.ownColour || primitiveColourChanged;
    // The last colour and coordinate given inside the primitive stay current after the call, as in GL.
    if (primitiveColourChanged) {
        ListOp op{LIST_COLOUR};
        std::memcpy(op.numbers, listColour, sizeof listColour);
        compiled.ops.push_back(op);
    }
    if (primitiveTexCoordChanged) {
        ListOp op{LIST_TEX_COORD};
        op.numbers[0] = listTexCoord[0], op.numbers[1] = listTexCoord[1];
        compiled.ops.push_back(op);
    }
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { vertex(x, y, z); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    vertex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Only s and t take part in a 2D texture's lookup; r is dropped and q stays 1.
void glTexCoord2f(GLfloat s, GLfloat t) { setTexCoord(s, t); }
// The third coordinate is dropped.
void glTexCoord3f(GLfloat s, GLfloat t, GLfloat) { setTexCoord(s, t); }

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { setColour(red, green, blue, 1); }
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { setColour(red, green, blue, alpha); }

void glGenTextures(GLsizei count, GLuint* names) {
    // A negative count is GL_INVALID_VALUE; a count of 0 hands out nothing.
    if (count < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    for (GLsizei i = 0; i < count; ++i) {
        // Names count up from 1 and are never handed out twice until resetGlLayer.
        names[i] = nextTextureName++;
        textures[names[i]];
    }
}

void glBindTexture(GLenum target, GLuint name) {
    if (target != GL_TEXTURE_2D) {
        unsupported("texture target " + hex(target));
        return;
    }
    // While compiling, the bind is only recorded; it reaches the texture state when the list is
    // called.
    if (!compileOp(LIST_BIND_TEXTURE, name)) bindTexture(name);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    notCompiled("glTexParameteri");
    if (target != GL_TEXTURE_2D) {
        unsupported("texture target " + hex(target));
        return;
    }
    // The bound texture's record is used even for name 0, but name 0 never reaches the backend.
    TextureObject& texture = textures[boundTexture];
    const GLenum v = static_cast<GLenum>(value);
    const bool filter = v == GL_NEAREST || v == GL_LINEAR;
    const bool mipmapFilter = v == GL_NEAREST_MIPMAP_NEAREST || v == GL_LINEAR_MIPMAP_NEAREST ||
                              v == GL_NEAREST_MIPMAP_LINEAR || v == GL_LINEAR_MIPMAP_LINEAR;
    const bool wrap = v == GL_REPEAT || v == GL_CLAMP_TO_EDGE;
    // A filter is accepted only for the parameter it belongs to; any other name or value pair is
    // reported and nothing changes.
    if (name == GL_TEXTURE_MIN_FILTER && (filter || mipmapFilter))
        texture.minFilter = v;
    else if (name == GL_TEXTURE_MAG_FILTER && filter)
        texture.magFilter = v;
    else if (name == GL_TEXTURE_WRAP_S && wrap)
        texture.wrapS = v;
    else if (name == GL_TEXTURE_WRAP_T && wrap)
        texture.wrapT = v;
    else {
        unsupported("texture parameter " + hex(name) + " = " + hex(v));
        return;
    }
    if (boundTexture == 0) return;
    // Draws already batched keep the parameters they were given under.
    flushBatch();
    // All four settings are sent every time, not only the one that changed.
    backendTextureParameters(boundTexture, texture.minFilter, texture.magFilter, texture.wrapS, texture.wrapT);
}

void glPixelStorei(GLenum name, GLint value) {
    // The value is checked before the name, so an invalid value for an unknown setting is still
    // GL_INVALID_VALUE.
    if (value != 1 && value != 2 && value != 4 && value != 8) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if (name == GL_UNPACK_ALIGNMENT)
        unpackAlignment = value;
    else if (name == GL_PACK_ALIGNMENT)
        packAlignment = value;
    else
        unsupported("pixel storage setting " + hex(name));
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
    notCompiled("glTexImage2D");
    if (width < 0 || height < 0 || border != 0 || level < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    // Accepts the GL 1.0 component count 3 as well as GL_RGB and GL_RGB8.
    const bool rgb = internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8;
    if (target != GL_TEXTURE_2D || level != 0 || !rgb || format != GL_RGB || type != GL_UNSIGNED_BYTE ||
        boundTexture == 0) {
        unsupported("texture upload other than level 0 of a named 2D texture from RGB bytes");
        return;
    }
    flushBatch();
    backendTextureImage(boundTexture, width, height, unpackAlignment, pixels);
    // A zero-sized upload leaves the texture without a picture, so textureComplete rejects it.
    textures[boundTexture].hasPicture = width > 0 && height > 0;
}

void glReadBuffer(GLenum mode) {
    // Front and back are both accepted; neither changes what glReadPixels returns.
    if (mode != GL_BACK && mode != GL_FRONT) unsupported("read buffer " + hex(mode));
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    if (width < 0 || height < 0) {
        recordError(GL_INVALID_VALUE);
        return;
    }
    if ((format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE) {
        unsupported("pixel read other than RGB or RGBA bytes");
        return;
    }
    flushBatch();
    // The backend always returns four bytes per pixel; they are repacked below.
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    backendReadPixels(x, y, width, height, rgba.data());
    const size_t components = format == GL_RGB ? 3 : 4;
    const size_t rowBytes = components * width;
    // Rows are padded to the pack alignment: 5 RGB pixels with alignment 4 give 15 bytes, padded
    // to a stride of 16.
    const size_t stride = (rowBytes + packAlignment - 1) / packAlignment * packAlignment;
    unsigned char* out = static_cast<unsigned char*>(pixels);
    // The alpha byte is dropped for GL_RGB. Rows keep the backend's order.
    for (GLsizei row = 0; row < height; ++row)
        for (GLsizei column = 0; column < width; ++column)
            std::memcpy(out + row * stride + column * components,
                        &rgba[(static_cast<size_t>(row) * width + column) * 4], components);
}

// The frame's last batch reaches the backend here; the browser shows the canvas once the frame's turn ends.
void glFlush(void) { flushBatch(); }

GLuint glGenLists(GLsizei range) {
    if (range < 0) {
        recordError(GL_INVALID_VALUE);
        return 0;
    }
    // The new lists are appended: with only entry 0 present, a range of 3 creates lists 1, 2 and 3
    // and returns 1.
    GLuint first = static_cast<GLuint>(lists.size());
    lists.resize(lists.size() + range);
    // A range of 0 creates nothing and returns 0, as GL does.
    return range ? first : 0;
}

void glNewList(GLuint list, GLenum mode) {
    // A list cannot be started inside another list or inside glBegin/glEnd.
    if (compilingList || inBeginEnd) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (list == 0 || (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)) {
        recordError(list == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    compilingList = list;
    compileMode = mode;
    // Compiling leaves the stored list untouched until glEndList replaces it.
    compiled = DisplayList{};
    compiledVertices.clear();
    listHasColour = listHasTexCoord = false;
}

void glEndList(void) {
    if (!compilingList || inBeginEnd) {
        recordError(GL_INVALID_OPERATION);
        return;
    }
    if (!compiledVertices.empty()) compiled.mesh = storeMesh(compiledVertices);
    compiledVertices.clear();
    // A name never handed out by glGenLists is accepted; the list table grows to hold it.
    if (compilingList >= lists.size()) lists.resize(compilingList + 1);
    DisplayList& list = lists[compilingList];
    // Recompiling a list frees its old backend mesh before the new one takes its place.
    if (list.mesh) backendDeleteMesh(list.mesh);
    list = std::move(compiled);
    const GLuint called = compilingList;
    // compilingList is cleared before the list is run, so glCallList executes rather than
    // reporting itself as uncompiled.
    compilingList = 0;
    if (compileMode == GL_COMPILE_AND_EXECUTE) glCallList(called);
}

void glCallList(GLuint name) {
    notCompiled("glCallList");
    // Names beyond the table are ignored, as GL ignores undefined lists.
    if (name >= lists.size()) return;
    const DisplayList& list = lists[name];
    for (const ListOp& op : list.ops) {
        switch (op.kind) {
        // Ops go through the same paths as direct calls, so enabling scissoring from a list still
        // flushes and updates discardingDraws.
        case LIST_ENABLE: setCapability(op.value, true); break;
        case LIST_DISABLE: setCapability(op.value, false); break;
        case LIST_BIND_TEXTURE: bindTexture(op.value); break;
        // These values were validated when they were compiled, so they are stored without checks.
        case LIST_TEXTURE_MODE: textureMode = op.value; break;
        case LIST_BLEND_FUNC: blendSource = op.value, blendDestination = op.value2; break;
        case LIST_DEPTH_FUNC: depthFunction = op.value; break;
        case LIST_COLOUR: std::memcpy(currentColour, op.numbers, sizeof currentColour); break;
        case LIST_TEX_COORD: currentTexCoord[0] = op.numbers[0], currentTexCoord[1] = op.numbers[1]; break;
        // Meshes are drawn with the model-view matrix current at call time, not the one in force
        // when the list was compiled.
        case LIST_MESH: drawMesh(list.mesh, op.first, op.count, op.primitive, op.ownColour, modelview.back()); break;
        }
    }
}

GLUquadric* gluNewQuadric(void) { return new GLUquadric; }
void gluDeleteQuadric(GLUquadric* quadric) { delete quadric; }
// Nothing is lit, so normals change nothing.
void gluQuadricNormals(GLUquadric*, GLenum) {}
void gluQuadricTexture(GLUquadric* quadric, GLboolean textured) { quadric->textured = textured == GL_TRUE; }

void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    notCompiled("gluSphere");
    // Too few slices or stacks, or a negative radius, draws nothing.
    if (slices < 2 || stacks < 1 || radius < 0) return;
    if (!quadric->textured && texturing) unsupported("a sphere without texture coordinates while texturing");
    if (discardingDraws) return;
    // The mesh is built on first use for each (slices, stacks) pair and reused at every radius.
    auto found = spheres.find({slices, stacks});
    if (found == spheres.end())
        found = spheres.emplace(std::make_pair(slices, stacks), buildSphere(slices, stacks)).first;
    Matrix scaled = modelview.back();
    const float r = static_cast<float>(radius);
    // Scales the first three columns by the radius and leaves the translation alone: a radius of 2
    // doubles each axis of the unit sphere.
    for (int i = 0; i < 12; ++i) scaled.m[i] *= r;
    drawMesh(found->second.mesh, 0, found->second.count, PRIMITIVE_TRIANGLES, false, scaled);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    notCompiled("gluPerspective");
    const double radians = fovy / 2 * M_PI / 180;
    // If the near and far planes coincide, the field of view has a zero sine, or the aspect is
    // zero, the matrix is left unchanged.
    const double deltaZ = zFar - zNear, sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    Matrix p{};
    // With a 90 degree field and aspect 2, the cotangent is 1, so m[0] is 0.5 and m[5] is 1. Near
    // 1 and far 3 then give m[10] = -2 and m[14] = -3.
    p.m[0] = static_cast<float>(cotangent / aspect);
    p.m[5] = static_cast<float>(cotangent);
    p.m[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
    p.m[11] = -1;
    p.m[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
    Matrix& active = changeActiveMatrix();
    active = multiply(active, p);
}

// The camera at eye looking at center with up projected upright: a rotation, then the eye moved to the origin.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    notCompiled("gluLookAt");
    float forward[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                        static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    auto normalise = [](float* v) {
        float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length == 0) return;
        for (int k = 0; k < 3; ++k) v[k] /= length;
    };
    auto cross = [](const float* a, const float* b, float* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    // Forward is normalised; up is not, because side is normalised after the cross product.
    normalise(forward);
    float side[3];
    cross(forward, up, side);
    normalise(side);
    // up is recomputed at right angles to both forward and side, so the rotation's rows come out
    // orthonormal.
    cross(side, forward, up);
    // The rows of the rotation are side, up and minus forward, which turns the viewing direction
    // onto -z.
    const Matrix turn = {
        {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0, side[2], up[2], -forward[2], 0, 0, 0, 0, 1}};
    Matrix& active = changeActiveMatrix();
    active = multiply(active, turn);
    // The translation goes through glTranslatef, so it post-multiplies the same active matrix
    // after the rotation.
    glTranslatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}
}
