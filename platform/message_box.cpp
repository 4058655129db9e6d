// The message-box sink: every box is shown on the display or written to stderr.
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/video.h"

static bool boxesToStderr() {
    const char* env = std::getenv("WABBALON_BOXES");
    return env && std::strcmp(env, "stderr") == 0;
}

void showMessageBox(const char* text, const char* caption, int icon) {
    ShownBox box{caption, text, icon};
    if (!boxesToStderr() && (noDisplayReported() || showBoxOnDisplay(box))) return;
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}
