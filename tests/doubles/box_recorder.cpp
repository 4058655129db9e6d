// Records each box on its way into the real sink: the test executable is linked with
// -Wl,--wrap=_Z14showMessageBoxPKcS0_i, so every call to showMessageBox comes here first.
#include "doubles/box_recorder.h"

static std::vector<ShownBox> boxes;
static std::function<void(const ShownBox&)> boxObserver;

extern "C" void __real__Z14showMessageBoxPKcS0_i(const char* text, const char* caption, int icon);

extern "C" void __wrap__Z14showMessageBoxPKcS0_i(const char* text, const char* caption, int icon) {
    boxes.push_back({caption, text, icon});
    if (boxObserver) boxObserver(boxes.back());
    __real__Z14showMessageBoxPKcS0_i(text, caption, icon);
}

const std::vector<ShownBox>& shownBoxes() { return boxes; }
void clearShownBoxes() { boxes.clear(); }
void setBoxObserver(std::function<void(const ShownBox&)> observer) { boxObserver = std::move(observer); }
