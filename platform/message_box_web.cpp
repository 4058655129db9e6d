// Web message boxes: a line under the canvas, never a dialog that would stop the page.
#include <emscripten.h>

#include "platform/message_box.h"

bool showBoxOnDisplay(const ShownBox& box) {
    return EM_ASM_INT(
        {
            if (!Module['showMessageLine']) return 0;
            Module['showMessageLine'](UTF8ToString($0), UTF8ToString($1));
            return 1;
        },
        box.caption.c_str(), box.text.c_str());
}
