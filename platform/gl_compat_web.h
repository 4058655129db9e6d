// The web build's additions to the browser's fixed-function GL emulation (gl_compat_web.js and .cpp).
#pragma once

extern "C" {
// Starts the fixed-function emulation on the context just made current.
void wabbalonStartGlEmulation(void);
}
