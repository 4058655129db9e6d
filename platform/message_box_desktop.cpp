// Desktop message boxes: SDL's box, shown by a process of the demo's own so that a stop signal can end it.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/stop_signal.h"
#include "platform/video.h"
#include "platform/video_desktop.h"

static const char* const BOX_PROCESS_OPTION = "--message-box";
static bool boxProcessWanted = false;
// How long the wait for the box sleeps between looks at the window system, the box and a stop signal.
static const int BOX_WAIT_MS = 20;

static bool displayAvailable() {
    if (SDL_GetCurrentVideoDriver()) return !headlessVideoDriver();
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

static Uint32 boxFlags(int icon) {
    return icon == BOX_ICON_ERROR     ? SDL_MESSAGEBOX_ERROR
           : icon == BOX_ICON_WARNING ? SDL_MESSAGEBOX_WARNING
                                      : SDL_MESSAGEBOX_INFORMATION;
}

bool isBoxProcess(int argc, char** argv) { return argc == 6 && std::strcmp(argv[1], BOX_PROCESS_OPTION) == 0; }

// The X window the box belongs to, or 0. Window managers show a box that belongs to the full-screen window
// above it and give it the keys; some never show any other window over full screen.
static unsigned long demoXWindow() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

int runBoxProcess(int, char** argv) {
    endWithParent();
    unsigned long owner = std::strtoul(argv[5], nullptr, 10);
    SDL_Window* ownerWindow = nullptr;
    // The owner is an X window: the box takes it on the X server, and this process's signals stay as they are.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (owner && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        ownerWindow = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(owner)));
    return SDL_ShowSimpleMessageBox(boxFlags(std::atoi(argv[4])), argv[2], argv[3], ownerWindow) == 0 ? 0 : 1;
}

void useBoxProcess() { boxProcessWanted = true; }

// The box process leads a process group of its own: whatever SDL starts to draw the box belongs to it and
// goes with it when a stop signal comes. Returns whether the box was shown.
static bool showInBoxProcess(const ShownBox& box) {
    ChildProcess child;
    if (!startProcess({"wabbalon", BOX_PROCESS_OPTION, box.caption, box.text, std::to_string(box.icon),
                       std::to_string(demoXWindow())},
                      PROGRAM_SELF,
                      false, child))
        return false;
    // The demo's window keeps answering meanwhile, or desktops call it hung and its picture goes.
    holdKeyPresses(true);
    bool shown = true;
    for (;;) {
        int status = 0;
        if (processEnded(child, status)) {
            shown = status == 0;
            break;
        }
        if (stopSignal()) {
            killProcess(child);
            break;
        }
        tendWindowWhileBoxUp(BOX_WAIT_MS);
    }
    releaseEventsKeptDuringBox();
    holdKeyPresses(false);
    return shown;
}

bool showBoxOnDisplay(const ShownBox& box) {
    // Once the demo is asked to stop, nothing waits for a click any more.
    if (stopSignal() || !displayAvailable()) return false;
    bool shown = boxProcessWanted ? showInBoxProcess(box)
                                  : SDL_ShowSimpleMessageBox(boxFlags(box.icon), box.caption.c_str(), box.text.c_str(),
                                                             nullptr) == 0;
    // The picture comes back above everything once the box is gone, in full screen as before.
    if (shown && demoWindowExists()) showAndFocusWindow();
    return shown;
}
