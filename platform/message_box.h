// The one sink for every message box: shown modally on a display, written to stderr without one.
#pragma once
#include <string>

enum BoxIcon { BOX_ICON_NONE = 0, BOX_ICON_ERROR = 0x10, BOX_ICON_WARNING = 0x30 };

struct ShownBox {
    std::string caption;
    std::string text;
    int icon;
};

// Boxes go to stderr instead of a window when WABBALON_BOXES=stderr or when there is no display to show them
// on; a box never blocks without a display.
void showMessageBox(const char* text, const char* caption, int icon);

// The platform's part: shows the box and returns once it is dismissed; false when there is no display.
bool showBoxOnDisplay(const ShownBox& box);

// Desktop: boxes are shown by a process of their own, started from the demo's own executable, so a stop
// signal can take a box and everything it started away at once. main() hands its arguments here first.
bool isBoxProcess(int argc, char** argv);
int runBoxProcess(int argc, char** argv);
void useBoxProcess(); // without it (tests, tools) boxes are shown in-process
