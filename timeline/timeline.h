// The demo's running order: one frame drawn from the elapsed time.
#pragma once

extern float approachDepth; // z of the planet system while it approaches; rises 0.2 per drawn frame

// Clears, loads the identity and draws the one scene of the elapsed time; sets doneFlag at 170 s.
void renderFrame();
