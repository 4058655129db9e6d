// Title cards: the card image follows the demo clock, its animation the clock in hundredths of a second.
#include "effects/title_cards.h"

#include <cmath>

#include "assets/scene_assets.h"
#include "common/draw.h"
#include "platform/clock.h"
#include "platform/gl.h"

float cardClock = 0;
int32_t cardWraps = 0;

static uint32_t elapsedMs() { return tickCount() - demoStartTick; }

void drawTitleCards() {
    cardClock += 1;
    if (elapsedMs() < 19200) {
        cardClock = static_cast<float>(elapsedMs() / 10 - 640u * static_cast<uint32_t>(cardWraps));
        // The wrap frame shows 0; a stall over a whole card wraps once more on the next frame.
        if (cardClock >= 640 && elapsedMs() < 19200) {
            cardClock = 0;
            cardWraps += 1;
        }
    }
    int card = elapsedMs() < 6400 ? TEX_KWARN : elapsedMs() < 12800 ? TEX_PRESENTS : TEX_ZORB;
    glBindTexture(GL_TEXTURE_2D, sceneTextures[card]);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTranslatef(0, 0, -2);
    // Single-precision constants, double-precision arithmetic: f is rounded once, at the end.
    const double step = 0.05263158f, turn = 0.2f;
    for (int i = 0; i < 3; ++i) {
        float f = static_cast<float>((cardClock * step + 2 * i) * 0.25);
        glPushMatrix();
        glRotatef(static_cast<float>(180 * std::sin(turn * (f - i)) + 18), 0, 0, 0.5f);
        glScalef(static_cast<float>(std::sin(turn * f)), static_cast<float>(0.5 * std::sin(0.18 * f)), 1);
        drawUnitQuad();
        glPopMatrix();
    }
}
