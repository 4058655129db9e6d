// Desktop message boxes: SDL's box, shown by a process of the demo's own so that a stop signal can end it.
#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/stop_signal.h"
#include "platform/video.h"
#include "platform/video_desktop.h"

extern char** environ;

static const char* const BOX_PROCESS_OPTION = "--message-box";
static bool boxProcessWanted = false;

static bool displayAvailable() {
    if (SDL_GetCurrentVideoDriver()) return !headlessVideoDriver();
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

static Uint32 boxFlags(int icon) {
    return icon == BOX_ICON_ERROR     ? SDL_MESSAGEBOX_ERROR
           : icon == BOX_ICON_WARNING ? SDL_MESSAGEBOX_WARNING
                                      : SDL_MESSAGEBOX_INFORMATION;
}

bool isBoxProcess(int argc, char** argv) { return argc == 5 && std::strcmp(argv[1], BOX_PROCESS_OPTION) == 0; }

int runBoxProcess(int, char** argv) {
    return SDL_ShowSimpleMessageBox(boxFlags(std::atoi(argv[4])), argv[2], argv[3], nullptr) == 0 ? 0 : 1;
}

void useBoxProcess() { boxProcessWanted = true; }

// The box process leads a process group of its own: whatever SDL starts to draw the box belongs to it and
// goes with it when a stop signal comes. Returns whether the box was shown.
static bool showInBoxProcess(const ShownBox& box) {
    std::string icon = std::to_string(box.icon);
    char* args[] = {const_cast<char*>("wabbalon"), const_cast<char*>(BOX_PROCESS_OPTION),
                    const_cast<char*>(box.caption.c_str()), const_cast<char*>(box.text.c_str()),
                    const_cast<char*>(icon.c_str()), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t child = 0;
    int spawned = posix_spawn(&child, "/proc/self/exe", nullptr, &attributes, args, environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return false;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (stopSignal()) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            return true;
        }
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

bool showBoxOnDisplay(const ShownBox& box) {
    // Once the demo is asked to stop, nothing waits for a click any more.
    if (stopSignal() || !displayAvailable()) return false;
    bool shown = boxProcessWanted
                     ? showInBoxProcess(box)
                     : SDL_ShowSimpleMessageBox(boxFlags(box.icon), box.caption.c_str(), box.text.c_str(), nullptr) == 0;
    // The picture comes back above everything once the box is gone, in full screen as before.
    if (shown && demoWindowExists()) showAndFocusWindow();
    return shown;
}
