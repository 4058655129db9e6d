// The web build's GL layer on the desktop: GL call sequences in, the batches, meshes and clears its backend
// receives out, recorded here in place of WebGL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gl.h"
#include "platform/gl_web.h"

namespace {

// One kind per recording backend function defined at the end of the file; record tags which of
// them was called.
enum EventKind { DRAW, MESH_DRAW, CLEAR, VIEWPORT, SCISSOR, TEXTURE_IMAGE, TEXTURE_PARAMETERS };

// A snapshot of one backend call; only the fields its kind uses are filled, the rest stay
// value-initialised by record.
struct Event {
    EventKind kind;
    DrawState state;
    float transform[16];
    std::vector<BatchVertex> vertices; // a batch's own, or the drawn range of a mesh
    // The 1-based id handed out by backendStoreMesh.
    uint32_t mesh;
    // True when backendDrawMesh got no colour, so the mesh's baked vertex colours show; false
    // means the caller's current colour was passed in colour.
    bool ownColour;
    float colour[4];
    uint32_t mask;
};

// Every backend call in order; SetUp and the tests clear it so that only the calls under test are
// compared.
std::vector<Event> events;
std::vector<std::vector<BatchVertex>> meshes; // each stored mesh's corners, indices resolved
// The vertex count before index expansion, which shows how many corners a mesh shares.
std::vector<size_t> meshVertexCounts;
// Indexed by mesh id minus 1; set by backendDeleteMesh and checked by backendDrawMesh.
std::vector<bool> meshDeleted;

// The returned reference points into events and is only good until the next push_back may
// reallocate, so callers fill it at once.
Event& record(EventKind kind) {
    events.push_back(Event{});
    events.back().kind = kind;
    return events.back();
}

std::vector<Event> eventsOf(EventKind kind) {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Batches and mesh draws together in submission order, for tests that count or compare both.
std::vector<Event> drawsOfAnyKind() {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.kind == DRAW || e.kind == MESH_DRAW) out.push_back(e);
    return out;
}

// Column-major, in double: the arithmetic the layer's matrices are checked against.
struct Reference {
    // Element (row, column) lives at m[column * 4 + row], GL's column-major layout; it starts as
    // identity.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Returns this times b, so b acts on a point first: translation(...).times(rotation(...))
    // rotates and then translates, as glTranslatef followed by glRotatef does.
    Reference times(const Reference& b) const {
        Reference r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                r.m[c * 4 + row] = 0;
                for (int k = 0; k < 4; ++k) r.m[c * 4 + row] += m[k * 4 + row] * b.m[c * 4 + k];
            }
        return r;
    }
    // Transforms a point taken with w = 1, so the fourth column m[12..14] adds the translation;
    // the bottom row is not used.
    void apply(const float in[3], double out[3]) const {
        for (int row = 0; row < 3; ++row)
            out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
    }
};

Reference translation(double x, double y, double z) {
    Reference r;
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

Reference scaling(double x, double y, double z) {
    Reference r;
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}

// The axis is normalised first, so unnormalised axes such as (1, 1, 0) work. Example: 90 degrees
// about z gives c = 0, s = 1, so m[1] = z * s = 1 and (1, 0, 0) maps to (0, 1, 0).
Reference rotation(double degrees, double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    x /= length, y /= length, z /= length;
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    Reference r;
    r.m[0] = x * x * t + c, r.m[4] = x * y * t - z * s, r.m[8] = x * z * t + y * s;
    r.m[1] = y * x * t + z * s, r.m[5] = y * y * t + c, r.m[9] = y * z * t - x * s;
    r.m[2] = z * x * t - y * s, r.m[6] = z * y * t + x * s, r.m[10] = z * z * t + c;
    return r;
}

Reference perspective(double fovy, double aspect, double zNear, double zFar) {
    // f is the cotangent of half the field of view, with the degrees halved and converted in one
    // step; for 45 degrees f is about 2.414, and with aspect 4/3 m[0] is about 1.811.
    double f = 1 / std::tan(fovy * M_PI / 360);
    Reference p;
    p.m[0] = f / aspect, p.m[5] = f, p.m[10] = (zFar + zNear) / (zNear - zFar), p.m[11] = -1;
    // m[11] = -1 and m[15] = 0 move -z into w for the perspective divide.
    p.m[14] = 2 * zFar * zNear / (zNear - zFar), p.m[15] = 0;
    return p;
}

void expectMatrix(const float* actual, const Reference& expected, const char* what) {
    // The 1e-5 tolerance absorbs the gap between the layer's float arithmetic and this double
    // reference.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected.m[i], 1e-5) << what << ", element " << i;
}

// One GL_QUADS square of half size 1 around (x, y, z), texture corners in GL order.
void quad(float x = 0, float y = 0, float z = 0) {
    // Corners go counter-clockwise from bottom left, with texture corners (0,0), (1,0), (1,1),
    // (0,1).
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - 1, y - 1, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + 1, y - 1, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + 1, y + 1, z);
    glTexCoord2f(0, 1);
    glVertex3f(x - 1, y + 1, z);
    glEnd();
}

// A texture with a 1x1 picture, its filter the demo's.
GLuint pictureTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const unsigned char pixel[3] = {255, 128, 0};
    // Internal format 3, an RGB picture; without a picture a bound texture draws untextured, as
    // DrawStatesSayWhatShows checks.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    return name;
}

class GlLayer : public ::testing::Test {
protected:
    // Resets the layer to 640x480, sets the projection the tests' references use, then clears
    // events so setup calls never count. Looped tests call it again per case, because TEST_F runs
    // it only once.
    void SetUp() override {
        events.clear();
        meshes.clear();
        meshVertexCounts.clear();
        meshDeleted.clear();
        resetGlLayer(640, 480);
        glMatrixMode(GL_PROJECTION);
        gluPerspective(45, 4.0 / 3.0, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        events.clear();
    }
};

TEST_F(GlLayer, QuadsUnderChangingMatricesMakeOneBatchOfTrianglesInEyeSpace) {
    glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
    quad();
    glPushMatrix();
    glTranslatef(1, 2, 3);
    glRotatef(90, 0, 0, 1);
    glScalef(2, 2, 2);
    quad(0, 0, -1);
    glPopMatrix();
    // Primitives only accumulate; nothing reaches the backend until glFlush.
    EXPECT_TRUE(events.empty()) << "drawn before the frame's flush";
    glFlush();

    std::vector<Event> draws = eventsOf(DRAW);
    ASSERT_EQ(draws.size(), 1u);
    // The batch carries only the projection: model-view is applied to each vertex before batching,
    // which is why quads under different matrices share one batch.
    expectMatrix(draws[0].transform, perspective(45, 4.0 / 3.0, 1, 1000), "the batch's transform");
    ASSERT_EQ(draws[0].vertices.size(), 12u);
    // Each quad as triangles 0 1 3 and 1 2 3, seen by their texture corners.
    const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    const float objectCorners[6][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 1}};
    // Matches translate, rotate and scale inside the push, so the scale acts on the corners first.
    const Reference moved = translation(1, 2, 3).times(rotation(90, 0, 0, 1)).times(scaling(2, 2, 2));
    for (int i = 0; i < 12; ++i) {
        const BatchVertex& v = draws[0].vertices[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(v.texCoord[0], corners[i % 6][0]);
        EXPECT_EQ(v.texCoord[1], corners[i % 6][1]);
        // Vertices 6 to 11 belong to the second quad, which sits at z = -1 before its transform.
        const float object[3] = {objectCorners[i % 6][0], objectCorners[i % 6][1], i < 6 ? 0.0f : -1.0f};
        double eye[3];
        (i < 6 ? Reference{} : moved).apply(object, eye);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v.position[k], eye[k], 1e-5);
        const float colour[4] = {0.25f, 0.5f, 0.75f, 0.5f};
        // memcmp requires the current colour to be copied into every vertex exactly, bit for bit.
        EXPECT_EQ(std::memcmp(v.colour, colour, sizeof colour), 0);
    }
}

TEST_F(GlLayer, ABatchIsDrawnWhenWhatItLooksLikeChanges) {
    struct Case {
        const char* change;
        std::function<void()> before, between;
        size_t draws;
    };
    const auto none = [] {};
    const auto lineLoop = [] {
        glBegin(GL_LINE_LOOP);
        glVertex3f(0, 0, 0);
        glVertex3f(1, 0, 0);
        glVertex3f(1, 1, 0);
        glEnd();
    };
    // Changes folded into vertices, such as colour and model-view, keep one batch; changes to a
    // batch's state split it. Mode and function changes split only while their feature is on.
    // Lines between make three batches: quads, lines, quads.
    const Case cases[] = {
        {"colour", none, [] { glColor3f(1, 0, 0); }, 1},
        {"model-view matrix", none, [] { glRotatef(30, 1, 1, 0); }, 1},
        {"another texture", none, [] { glBindTexture(GL_TEXTURE_2D, pictureTexture()); }, 2},
        {"texturing off", none, [] { glDisable(GL_TEXTURE_2D); }, 2},
        {"texture mode while textured", none, [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); }, 2},
        {"texture mode while untextured", [] { glDisable(GL_TEXTURE_2D); },
         [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); }, 1},
        {"blending on", none, [] { glEnable(GL_BLEND); }, 2},
        {"blend function while blending", [] { glEnable(GL_BLEND); }, [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); }, 2},
        {"blend function while not blending", none, [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); }, 1},
        {"depth test on", none, [] { glEnable(GL_DEPTH_TEST); }, 2},
        {"depth function while testing", [] { glEnable(GL_DEPTH_TEST); }, [] { glDepthFunc(GL_LEQUAL); }, 2},
        {"depth function while not testing", none, [] { glDepthFunc(GL_LEQUAL); }, 1},
        {"lines between", none, lineLoop, 3},
        {"the texture's picture", none,
         [] {
             const unsigned char pixel[3] = {};
             glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
         },
         2},
        {"projection", none,
         [] {
             glMatrixMode(GL_PROJECTION);
             glTranslatef(0, 0, -1);
             glMatrixMode(GL_MODELVIEW);
         },
         2},
        {"clear", none, [] { glClear(GL_COLOR_BUFFER_BIT); }, 2},
        {"viewport", none, [] { glViewport(0, 0, 320, 240); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        // Binds texture 1 with a picture, so each case starts from textured drawing.
        pictureTexture();
        glEnable(GL_TEXTURE_2D);
        events.clear();
        c.before();
        quad();
        c.between();
        quad();
        glFlush();
        std::vector<Event> draws = eventsOf(DRAW);
        ASSERT_EQ(draws.size(), c.draws);
        // Whatever came between went to the backend after the first batch.
        EXPECT_EQ(events.front().kind, DRAW);
    }
}

TEST_F(GlLayer, DrawStatesSayWhatShows) {
    struct Case {
        const char* setting;
        std::function<void()> set;
        DrawState expected;
    };
    // Fields not set keep DrawState's defaults, so DrawState{} stands for untextured, unblended
    // drawing without a depth test.
    DrawState textured;
    textured.texture = 1;
    textured.textureMode = GL_MODULATE;
    DrawState additive = textured;
    additive.blendSource = GL_SRC_ALPHA;
    additive.blendDestination = GL_ONE;
    // The depth function shows in the state only while the depth test is on; GL_LESS comes in with
    // glEnable(GL_DEPTH_TEST) alone.
    DrawState opaque;
    opaque.depthFunc = GL_LESS;
    opaque.texture = 1;
    opaque.textureMode = GL_REPLACE;
    // A texture without a picture, texture 0, and a mipmap filter on a texture without mipmaps all
    // draw untextured, as DrawState{}.
    const Case cases[] = {
        {"the demo's texture", [] {}, textured},
        {"texture generated without a picture",
         [] {
             GLuint name = 0;
             glGenTextures(1, &name);
             glBindTexture(GL_TEXTURE_2D, name);
         },
         DrawState{}},
        {"texture 0", [] { glBindTexture(GL_TEXTURE_2D, 0); }, DrawState{}},
        {"mipmap filter without mipmaps",
         [] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR); }, DrawState{}},
        {"additive mode",
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE);
         },
         additive},
        {"opaque mode with replace",
         [] {
             glEnable(GL_DEPTH_TEST);
             glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         },
         opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        SetUp();
        // The fresh layer after SetUp hands out 1 first, which the expected states rely on.
        ASSERT_EQ(pictureTexture(), 1u);
        glEnable(GL_TEXTURE_2D);
        c.set();
        quad();
        glFlush();
        ASSERT_EQ(eventsOf(DRAW).size(), 1u);
        EXPECT_EQ(eventsOf(DRAW)[0].state, c.expected);
    }
}

TEST_F(GlLayer, LineLoopsAreClosedLineLists) {
    glBegin(GL_LINE_LOOP);
    // Four points make the segments 0-1, 1-2, 2-3 and the closing 3-0, eight vertices in all.
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) glVertex3f(x, 0, 0);
    glEnd();
    glFlush();
    std::vector<Event> draws = eventsOf(DRAW);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].state.primitive, PRIMITIVE_LINES);
    std::vector<float> xs;
    for (const BatchVertex& v : draws[0].vertices) xs.push_back(v.position[0]);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 1, 2, 2, 3, 3, 0}));
}

// The duck's list: texturing and its texture, then triangles with 3-component coordinates and double vertices.
GLuint compileDuckLikeList(GLuint texture) {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 6; ++i) {
        glTexCoord3f(0.1f * i, 0.2f * i, 0.3f * i);
        glVertex3d(i, 2 * i, -i);
    }
    glEnd();
    glEndList();
    return list;
}

TEST_F(GlLayer, DisplayListIsBakedOnceAndCalledAsOneDrawPerPrimitive) {
    GLuint texture = pictureTexture();
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint list = compileDuckLikeList(texture);
    ASSERT_NE(list, 0u);
    // The only events are the texture parameters and picture from pictureTexture; compiling the
    // list itself sends no draw and no extra texture call.
    EXPECT_TRUE(events.size() == 2 && events[0].kind == TEXTURE_PARAMETERS && events[1].kind == TEXTURE_IMAGE)
        << "compiling drew something";
    // glEndList stores one mesh: the two triangles' six corners.
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const BatchVertex& v = meshes[0][i];
        EXPECT_EQ(v.position[0], i);
        EXPECT_EQ(v.position[1], 2 * i);
        EXPECT_EQ(v.position[2], -i);
        EXPECT_FLOAT_EQ(v.texCoord[0], 0.1f * i);
        EXPECT_FLOAT_EQ(v.texCoord[1], 0.2f * i);
    }
    // Compiling changed nothing current: the quad is untextured.
    quad();
    glTranslatef(1, 0, 0);
    glColor4f(0, 1, 0, 0.5f);
    // Each call becomes one mesh draw whose transform is the projection times the current
    // model-view; the list's vertices are not run through the matrix on the CPU.
    glCallList(list);
    glRotatef(90, 1, 0, 0);
    glCallList(list);
    // The list left texturing on and its texture bound.
    quad();
    glFlush();

    std::vector<Event> draws = drawsOfAnyKind();
    // Expected order: untextured quad batch, two mesh draws, then the textured quad batch.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].state.texture, 0u);
    const Reference projection = perspective(45, 4.0 / 3.0, 1, 1000);
    const Reference placed[2] = {projection.times(translation(1, 0, 0)),
                                 projection.times(translation(1, 0, 0)).times(rotation(90, 1, 0, 0))};
    for (int call = 0; call < 2; ++call) {
        const Event& d = draws[1 + call];
        SCOPED_TRACE(call);
        ASSERT_EQ(d.kind, MESH_DRAW);
        EXPECT_EQ(d.mesh, 1u);
        EXPECT_EQ(d.vertices.size(), 6u);
        EXPECT_EQ(d.state.texture, texture);
        expectMatrix(d.transform, placed[call], "the list's transform");
        ASSERT_FALSE(d.ownColour) << "the list sets no colour, so the caller's shows";
        EXPECT_EQ(d.colour[1], 1);
        EXPECT_EQ(d.colour[3], 0.5f);
    }
    EXPECT_EQ(draws[3].state.texture, texture);
    // Both calls reuse the mesh stored at compile time.
    EXPECT_EQ(meshes.size(), 1u) << "calling stored the vertices again";
}

// A colour set in a list, before or inside glBegin, is baked into the mesh and stays current after
// the call, so the following quad is red rather than the caller's blue.
TEST_F(GlLayer, ColourSetInAListIsBakedAndStaysCurrentAfterTheCall) {
    struct Case {
        const char* where;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"before the primitive",
         [] {
             glColor3f(1, 0, 0);
             glBegin(GL_QUADS);
             for (int i = 0; i < 4; ++i) {
                 glTexCoord2f(0, 0);
                 glVertex3f(i, 0, 0);
             }
             glEnd();
         }},
        {"inside the primitive",
         [] {
             glTexCoord2f(0, 0);
             glBegin(GL_QUADS);
             glColor3f(1, 0, 0);
             for (int i = 0; i < 4; ++i) glVertex3f(i, 0, 0);
             glEnd();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SetUp();
        GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        c.body();
        glEndList();
        // Blue set before the call must be overridden by the list's red.
        glColor3f(0, 0, 1);
        glCallList(list);
        quad();
        glFlush();
        ASSERT_EQ(meshes.size(), 1u);
        ASSERT_EQ(meshes[0].size(), 6u);
        for (const BatchVertex& v : meshes[0]) EXPECT_EQ(v.colour[0], 1);
        std::vector<Event> draws = drawsOfAnyKind();
        ASSERT_EQ(draws.size(), 2u);
        // The mesh draw carries its own colour, so no caller colour is passed to the backend.
        EXPECT_TRUE(draws[0].ownColour);
        EXPECT_EQ(draws[1].vertices[0].colour[0], 1) << "the list's colour did not stay current";
        EXPECT_EQ(draws[1].vertices[0].colour[2], 0);
    }
}

// Recompiling the same id deletes the old mesh and stores a new one with id 2;
// GL_COMPILE_AND_EXECUTE draws the new list once at the flush.
TEST_F(GlLayer, RecompilingAListReplacesItsMesh) {
    GLuint texture = pictureTexture();
    GLuint list = compileDuckLikeList(texture);
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0, 0);
    for (int i = 0; i < 3; ++i) glVertex3f(i, 0, 0);
    glEnd();
    glEndList();
    glFlush();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_TRUE(meshDeleted[0]);
    EXPECT_FALSE(meshDeleted[1]);
    std::vector<Event> draws = eventsOf(MESH_DRAW);
    ASSERT_EQ(draws.size(), 1u) << "compile and execute did not draw the new list once";
    EXPECT_EQ(draws[0].mesh, 2u);
}

// Spheres are cached by slice and stack count: radius 10 and radius 2 at 50x50 share mesh 1, and
// the radius goes into the transform as a scale.
TEST_F(GlLayer, SpheresAreStoredOncePerSliceAndStackCount) {
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    glColor4f(1, 1, 1, 0.25f);
    glTranslatef(0, 0, -50);
    gluSphere(quadric, 10, 50, 50);
    gluSphere(quadric, 2, 50, 50);
    gluSphere(quadric, 1, 8, 4);
    ASSERT_EQ(meshes.size(), 2u);
    // 50 slices times 50 stacks of quads, six indices each.
    EXPECT_EQ(meshes[0].size(), 50u * 50 * 6);
    EXPECT_EQ(meshes[1].size(), 8u * 4 * 6);
    // Each point of the grid of rings and slices is kept once (the seam and the poles differ in s).
    EXPECT_EQ(meshVertexCounts[1], 5u * 9);
    for (const BatchVertex& v : meshes[1]) {
        EXPECT_NEAR(
            std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] + v.position[2] * v.position[2]), 1,
            1e-6);
        EXPECT_TRUE(v.texCoord[0] >= 0 && v.texCoord[0] <= 1 && v.texCoord[1] >= 0 && v.texCoord[1] <= 1);
    }
    // The poles sit on the axis at z = +1 with t = 1 and at z = -1 with t = 0.
    int poles[2] = {0, 0};
    for (const BatchVertex& v : meshes[1]) {
        if (std::fabs(v.position[2]) != 1) continue;
        // Index 0 counts north pole corners, index 1 south.
        ++poles[v.position[2] < 0];
        EXPECT_EQ(v.position[0], 0);
        EXPECT_EQ(v.position[1], 0);
        EXPECT_EQ(v.texCoord[1], v.position[2] > 0 ? 1 : 0);
    }
    // Each slice's quad at a pole has two corners there: split, a triangle and a zero-area one, three corners.
    EXPECT_EQ(poles[0], 8 * 3);
    EXPECT_EQ(poles[1], 8 * 3);

    std::vector<Event> draws = eventsOf(MESH_DRAW);
    ASSERT_EQ(draws.size(), 3u);
    // The radius 2 sphere reuses mesh 1; only the 8x4 sphere adds mesh 2.
    const uint32_t expectedMesh[3] = {1, 1, 2};
    const double radius[3] = {10, 2, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].mesh, expectedMesh[i]);
        EXPECT_FALSE(draws[i].ownColour);
        EXPECT_EQ(draws[i].colour[3], 0.25f);
        expectMatrix(draws[i].transform,
                     perspective(45, 4.0 / 3.0, 1, 1000)
                         .times(translation(0, 0, -50))
                         .times(scaling(radius[i], radius[i], radius[i])),
                     "the sphere's transform");
    }
}

// Everything that sets state, in the demo's ways: a list compiled and called, matrices, colours, modes, spheres.
void stateScript() {
    // Texture 1 and list 1 come first after SetUp, which probe's glCallList(1) relies on; a second
    // texture is bound at the end.
    GLuint texture = pictureTexture();
    GLuint list = compileDuckLikeList(texture);
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricTexture(quadric, GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glTranslatef(0, 0, -1);
    glCallList(list);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 0, 1, 1);
    quad();
    gluSphere(quadric, 3, 10, 10);
    glPopMatrix();
    glRotatef(45, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor3f(0, 1, 1);
    glBindTexture(GL_TEXTURE_2D, pictureTexture());
}

TEST_F(GlLayer, UnderAZeroScissorBoxNothingIsSubmittedAndStateEndsTheSame) {
    // Draws through whatever state stateScript left behind, so two runs can be compared by their
    // events alone.
    auto probe = [] {
        glCallList(1);
        quad();
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    };
    stateScript();
    glFlush();
    EXPECT_EQ(eventsOf(CLEAR).size(), 1u);
    // The list's mesh, the quad batch and the sphere's mesh; the clear goes out as its own event.
    EXPECT_EQ(drawsOfAnyKind().size(), 3u);
    events.clear();
    probe();
    const std::vector<Event> drawn = events;

    // A fresh layer gives the second run the same texture and list ids as the first.
    SetUp();
    glEnable(GL_SCISSOR_TEST);
    // A zero box must drop every draw and clear while stateScript's state changes still take
    // effect.
    glScissor(0, 0, 0, 0);
    stateScript();
    glFlush();
    EXPECT_TRUE(drawsOfAnyKind().empty());
    EXPECT_TRUE(eventsOf(CLEAR).empty());
    // The scissor test is turned off again so that probe draws.
    glDisable(GL_SCISSOR_TEST);
    events.clear();
    probe();

    // Every field of every event must match, so the scissored run left the layer in the same state
    // as the normal one.
    ASSERT_EQ(events.size(), drawn.size());
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, drawn[i].kind);
        EXPECT_EQ(events[i].state, drawn[i].state);
        EXPECT_EQ(std::memcmp(events[i].transform, drawn[i].transform, sizeof drawn[i].transform), 0);
        EXPECT_EQ(events[i].ownColour, drawn[i].ownColour);
        EXPECT_EQ(std::memcmp(events[i].colour, drawn[i].colour, sizeof drawn[i].colour), 0);
        ASSERT_EQ(events[i].vertices.size(), drawn[i].vertices.size());
        EXPECT_EQ(std::memcmp(events[i].vertices.data(), drawn[i].vertices.data(),
                              drawn[i].vertices.size() * sizeof(BatchVertex)),
                  0);
    }
}

TEST_F(GlLayer, ReadPixelsPacksRowsAtTheAlignment) {
    struct Case {
        GLenum format;
        GLint alignment;
        size_t stride;
    };
    // Three pixels per row: RGB is 9 bytes, padded to 12 at alignment 4 and not padded at 1; RGBA
    // is 12 bytes, padded to 16 at alignment 8.
    const Case cases[] = {{GL_RGB, 4, 12}, {GL_RGB, 1, 9}, {GL_RGBA, 8, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stride);
        glPixelStorei(GL_PACK_ALIGNMENT, c.alignment);
        // The 0xEE fill shows that padding bytes are left as they were.
        std::vector<unsigned char> out(c.stride * 2, 0xEE);
        glReadPixels(0, 0, 3, 2, c.format, GL_UNSIGNED_BYTE, out.data());
        const size_t components = c.format == GL_RGB ? 3 : 4;
        for (size_t row = 0; row < 2; ++row)
            for (size_t byte = 0; byte < c.stride; ++byte) {
                // The recorder's byte i holds i, so pixel p's channels are 4p to 4p + 3 and RGB
                // drops the fourth. Example: RGB, row 1, byte 4 is pixel 4, channel 1, expected
                // 17.
                const size_t pixel = row * 3 + byte / components;
                // The recorder's pixel p has bytes 4p, 4p + 1, 4p + 2, 4p + 3; padding stays untouched.
                const unsigned char expected =
                    byte < 3 * components ? static_cast<unsigned char>(4 * pixel + byte % components) : 0xEE;
                EXPECT_EQ(out[row * c.stride + byte], expected) << "row " << row << ", byte " << byte;
            }
    }
}

TEST_F(GlLayer, MisuseIsAnErrorAndUnsupportedDrawingIsSaid) {
    struct Case {
        const char* misuse;
        std::function<void()> calls;
        GLenum error;
        const char* said;
    };
    // Each case expects a GL error, or no error and a line on standard error; an empty said means
    // nothing may be printed.
    const Case cases[] = {
        {"pop of the last matrix", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW, ""},
        {"33 pushes",
         [] {
             // 33 pushes on top of the initial matrix overflow the stack.
             for (int i = 0; i < 33; ++i) glPushMatrix();
         },
         GL_STACK_OVERFLOW, ""},
        {"glEnd alone", [] { glEnd(); }, GL_INVALID_OPERATION, ""},
        {"glBegin twice",
         [] {
             glBegin(GL_QUADS);
             glBegin(GL_QUADS);
         },
         GL_INVALID_OPERATION, ""},
        {"list 0", [] { glNewList(0, GL_COMPILE); }, GL_INVALID_VALUE, ""},
        {"bad blend factor", [] { glBlendFunc(GL_SRC_ALPHA, GL_TEXTURE_2D); }, GL_INVALID_ENUM, ""},
        {"points",
         [] {
             // Points are not supported: no GL error is set, a line is printed, and nothing is
             // drawn.
             glBegin(GL_POINTS);
             glVertex3f(0, 0, 0);
             glEnd();
         },
         GL_NO_ERROR, "primitive 0x0000"},
        {"a matrix inside a list",
         [] {
             glNewList(glGenLists(1), GL_COMPILE);
             glTranslatef(1, 0, 0);
             glEndList();
         },
         GL_NO_ERROR, "glTranslatef inside a display list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misuse);
        SetUp();
        testing::internal::CaptureStderr();
        c.calls();
        glFlush();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(glGetError(), c.error);
        // glGetError reports an error once; the second read must give GL_NO_ERROR.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the error was not cleared";
        if (*c.said)
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
        // No case may reach the backend with a draw.
        EXPECT_TRUE(drawsOfAnyKind().empty());
    }
}

} // namespace

// The recording backend.
void backendDraw(const DrawState& state, const float transform[16], const BatchVertex* vertices, size_t count) {
    Event& e = record(DRAW);
    e.state = state;
    std::memcpy(e.transform, transform, sizeof e.transform);
    e.vertices.assign(vertices, vertices + count);
}

// Expands the indices so each stored mesh lists its corners in draw order; ids start at 1,
// matching the tests' mesh == 1u checks.
uint32_t backendStoreMesh(const BatchVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    meshes.emplace_back();
    for (size_t i = 0; i < indexCount; ++i) meshes.back().push_back(vertices[indices[i]]);
    meshVertexCounts.push_back(vertexCount);
    meshDeleted.push_back(false);
    return static_cast<uint32_t>(meshes.size());
}

// at() throws on an id never stored.
void backendDeleteMesh(uint32_t mesh) { meshDeleted.at(mesh - 1) = true; }

void backendDrawMesh(const DrawState& state, const float transform[16], uint32_t mesh, size_t first, size_t count,
                     const float* colour) {
    // at() throws on an unknown id before the deleted and range checks run.
    const std::vector<BatchVertex>& stored = meshes.at(mesh - 1);
    ASSERT_FALSE(meshDeleted.at(mesh - 1)) << "a deleted mesh was drawn";
    ASSERT_LE(first + count, stored.size());
    Event& e = record(MESH_DRAW);
    e.state = state;
    std::memcpy(e.transform, transform, sizeof e.transform);
    e.mesh = mesh;
    e.vertices.assign(stored.begin() + first, stored.begin() + first + count);
    // A null colour means the mesh's baked colours are used.
    e.ownColour = colour == nullptr;
    if (colour) std::memcpy(e.colour, colour, sizeof e.colour);
}

void backendClear(uint32_t mask, const float[4], float) { record(CLEAR).mask = mask; }
void backendViewport(int, int, int, int) { record(VIEWPORT); }
void backendScissor(bool, int, int, int, int) { record(SCISSOR); }
void backendTextureImage(uint32_t, int, int, int, const void*) { record(TEXTURE_IMAGE); }
void backendTextureParameters(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { record(TEXTURE_PARAMETERS); }

void backendReadPixels(int, int, int width, int height, unsigned char* rgba) {
    // Byte i is set to i; a 3x2 read covers 24 bytes, well below 256, so no value wraps.
    for (int i = 0; i < width * height * 4; ++i) rgba[i] = static_cast<unsigned char>(i);
}
