// Windows message boxes: the system's own box, owned by the demo window so that it shows above the full-screen
// picture, in the demo's process. A stop request closes an open box from the box's own message loop.
#include <SDL.h>
#include <SDL_syswm.h>

#include <windows.h>

#include "platform/message_box.h"
#include "platform/stop_signal.h"
#include "platform/utf16_windows.h"
#include "platform/video.h"
#include "platform/video_desktop.h"

// How often an open box looks for a stop request.
static const UINT STOP_CHECK_MS = 20;

// The box process is how POSIX systems end a box on a signal; Windows needs none.
bool isBoxProcess(int, char**) { return false; }
int runBoxProcess(int, char**) { return 1; }
void useBoxProcess() {}

static BOOL CALLBACK closeBox(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wcscmp(className, L"#32770") == 0) EndDialog(window, IDCANCEL);
    return TRUE;
}

static void CALLBACK checkForStop(HWND, UINT, UINT_PTR, DWORD) {
    if (stopSignal()) EnumThreadWindows(GetCurrentThreadId(), closeBox, 0);
}

static HWND demoWindowHandle() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) ? info.info.win.window : nullptr;
}

bool showBoxOnDisplay(const ShownBox& box) {
    // Once the demo is asked to stop, nothing waits for a click any more.
    if (stopSignal() || headlessVideoDriver() || windowKeptHidden()) return false;
    HWND owner = demoWindowHandle();
    // The icon values are the system's own.
    UINT style = MB_OK | static_cast<UINT>(box.icon) | MB_SETFOREGROUND | (owner ? 0 : MB_TOPMOST);
    UINT_PTR timer = SetTimer(nullptr, 0, STOP_CHECK_MS, checkForStop);
    int answer = MessageBoxW(owner, toWide(box.text).c_str(), toWide(box.caption).c_str(), style);
    KillTimer(nullptr, timer);
    // The picture comes back above everything once the box is gone, in full screen as before.
    if (answer != 0 && demoWindowExists()) showAndFocusWindow();
    return answer != 0;
}
