// The demo window: full screen or not, GL context and projection, opened once and closed once.
#pragma once
#include "platform/video.h"

extern bool fullscreenFlag; // the window covers the screen at the desktop's own mode, the frame scaled into it
extern bool activeFlag;     // false while the window is minimised

// 1 when the window, the context and the scene are ready; 0 after a failure already shown.
int openDemoWindow();
// Releases whatever exists, in order; correct after a partial open.
void closeDemoWindow();
void resizeViewport(int width, int height);
// The window's share of the event handling: viewport, minimised state, full screen on and off.
void demoWindowProc(const WindowEvent& event);

// Size of the frame drawn by openDemoWindow's window (640x480 unless changed before opening).
void setClientSize(int width, int height);
