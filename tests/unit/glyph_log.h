// Reads the glyphs a text routine drew back out of the recording GL log.
#pragma once
#include <string>
#include <vector>

#include "assets/scene_assets.h"
#include "gldouble/gl_double.h"

struct DrawnGlyph {
    char ch;        // decoded from the bound glyph texture, '?' for a non-glyph texture
    double x, y, z; // centre
    double sx, sy;  // half-size
    float colour[4];
};

// Gives every scene slot and glyph a distinct texture name, so a binding tells which one it was.
inline void nameTexturesDistinctly() {
    for (int i = 0; i < SCENE_TEXTURE_COUNT; ++i) sceneTextures[i] = 1 + i;
    for (int i = 0; i < FONT_TEXTURE_COUNT; ++i) fontTextures[i] = 100 + i;
}

inline char glyphCharOf(double texture) {
    static const char table[] = "abcdefghijklmnopqrstuvwxyz ',.";
    int element = static_cast<int>(texture) - 100;
    return element >= 0 && element < FONT_TEXTURE_COUNT ? table[element] : '?';
}

// A glyph is a translate, the half-turn about x and a scale; its texture and colour are the ones in force.
inline std::vector<DrawnGlyph> drawnGlyphs() {
    std::vector<DrawnGlyph> out;
    const std::vector<GlCall>& log = gldouble::calls();
    double bound = 0;
    float colour[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < log.size(); ++i) {
        const GlCall& c = log[i];
        if (c.name == "glBindTexture") bound = c.args[1];
        if (c.name == "glColor4f")
            for (int k = 0; k < 4; ++k) colour[k] = static_cast<float>(c.args[k]);
        bool halfTurn = c.name == "glRotatef" && c.args == std::vector<double>{180, 1, 0, 0};
        if (!halfTurn || i == 0 || i + 1 >= log.size()) continue;
        const GlCall& move = log[i - 1];
        const GlCall& scale = log[i + 1];
        DrawnGlyph g{glyphCharOf(bound), move.args[0], move.args[1], move.args[2], scale.args[0], scale.args[1], {}};
        std::copy(colour, colour + 4, g.colour);
        out.push_back(g);
    }
    return out;
}

inline std::string drawnText() {
    std::string text;
    for (const DrawnGlyph& g : drawnGlyphs()) text += g.ch;
    return text;
}
