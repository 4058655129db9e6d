// Shared set-up for the scene effect tests: a virtual clock, recognisable texture names, the primitives drawn.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/scene_assets.h"
#include "gldouble/gl_double.h"
#include "platform/clock.h"

// The clock starts just before the 32-bit tick counter wraps, so every test's elapsed times cross the wrap.
constexpr uint32_t EFFECT_TEST_START = 0xFFFF0000u;

inline GLuint slotTexture(int slot) { return 100 + slot; }

inline void setElapsed(uint32_t ms) { setVirtualTick(demoStartTick + ms); }

// Fresh GL double, texture slot s named 100 + s, demo clock at the given elapsed time.
inline void startEffectTest(uint32_t elapsedMs) {
    gldouble::reset();
    for (int slot = 0; slot < SCENE_TEXTURE_COUNT; ++slot) sceneTextures[slot] = slotTexture(slot);
    useVirtualClock(EFFECT_TEST_START);
    demoStartTick = EFFECT_TEST_START;
    setElapsed(elapsedMs);
}

struct DrawnVertex {
    double s, t;    // the texture coordinate current at the vertex
    double x, y, z; // as passed, before any matrix
};

// One entry per glBegin/glEnd pair of the log, in order.
inline std::vector<std::vector<DrawnVertex>> drawnPrimitives() {
    std::vector<std::vector<DrawnVertex>> primitives;
    double s = 0, t = 0;
    for (const GlCall& call : gldouble::calls()) {
        if (call.name == "glBegin")
            primitives.emplace_back();
        else if (call.name.rfind("glTexCoord", 0) == 0)
            s = call.args[0], t = call.args[1];
        else if (call.name.rfind("glVertex", 0) == 0)
            primitives.back().push_back({s, t, call.args[0], call.args[1], call.args.size() > 2 ? call.args[2] : 0});
    }
    return primitives;
}

// Additive mode: blending (GL_SRC_ALPHA, GL_ONE) with no depth test; opaque mode: depth test GL_LESS, no blending.
inline void expectRenderMode(bool additive) {
    const GlState& s = gldouble::state();
    EXPECT_EQ(gldouble::isEnabled(GL_DEPTH_TEST), !additive);
    EXPECT_EQ(gldouble::isEnabled(GL_BLEND), additive);
    if (additive) {
        EXPECT_EQ(s.blendSrc, GLenum(GL_SRC_ALPHA));
        EXPECT_EQ(s.blendDst, GLenum(GL_ONE));
    } else {
        EXPECT_EQ(s.depthFunc, GLenum(GL_LESS));
    }
}

// Every effect returns with the model-view stack and matrix as it found them.
inline void expectModelviewAsBefore(const GlState& before) {
    const GlState& after = gldouble::state();
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.modelview[i], before.modelview[i]) << "element " << i;
}
