// Message boxes over SDL, with a record of every box shown.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static std::vector<ShownBox> boxes;
static bool forcedStderr = false;
static std::function<void(const ShownBox&)> boxObserver;

static bool displayAvailable() {
    const char* env = std::getenv("WABBALON_BOXES");
    if (forcedStderr || (env && std::strcmp(env, "stderr") == 0)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver) return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void showMessageBox(const char* text, const char* caption, int icon) {
    boxes.push_back({caption, text, icon});
    if (boxObserver) boxObserver(boxes.back());
    if (displayAvailable()) {
        Uint32 flags = icon == BOX_ICON_ERROR     ? SDL_MESSAGEBOX_ERROR
                       : icon == BOX_ICON_WARNING ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0) return;
    }
    std::fprintf(stderr, "[%s] %s\n", caption, text);
}

void setBoxObserver(std::function<void(const ShownBox&)> observer) { boxObserver = std::move(observer); }
void setBoxesToStderr(bool toStderr) { forcedStderr = toStderr; }
const std::vector<ShownBox>& shownBoxes() { return boxes; }
void clearShownBoxes() { boxes.clear(); }
