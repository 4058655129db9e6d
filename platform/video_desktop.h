// What the desktop's other platform pieces ask of its SDL video.
#pragma once

// SDL's video driver draws nowhere (offscreen or dummy): there is no display to show anything on.
bool headlessVideoDriver();
