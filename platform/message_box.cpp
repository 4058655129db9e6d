// The message-box sink: every box is recorded, then shown on the display or written to stderr.
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/video.h"

static std::vector<ShownBox> boxes;
static bool forcedStderr = false;
static std::function<void(const ShownBox&)> boxObserver;

static bool boxesToStderr() {
    const char* env = std::getenv("WABBALON_BOXES");
    return forcedStderr || (env && std::strcmp(env, "stderr") == 0);
}

void showMessageBox(const char* text, const char* caption, int icon) {
    boxes.push_back({caption, text, icon});
    if (boxObserver) boxObserver(boxes.back());
    if (!boxesToStderr() && (noDisplayReported() || showBoxOnDisplay(boxes.back()))) return;
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}

void setBoxObserver(std::function<void(const ShownBox&)> observer) { boxObserver = std::move(observer); }
void setBoxesToStderr(bool toStderr) { forcedStderr = toStderr; }
const std::vector<ShownBox>& shownBoxes() { return boxes; }
void clearShownBoxes() { boxes.clear(); }
