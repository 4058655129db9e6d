// Headless frames in the browser (the page's ?at=): the canvas is the only video there is, and it draws them.
#include "platform/headless.h"

void useHeadlessVideo() {}
bool headlessNeedsFrameTarget() { return false; }
