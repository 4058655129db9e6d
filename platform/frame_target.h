// The off-screen frame that live play draws into, and its presentation scaled to the window: 4:3 kept,
// centred, black around it. Presenting touches nothing but the framebuffer bindings.
#pragma once

// Needs the context current. False when the driver has no framebuffer objects with blits, or none of the
// sizes asked for can be made; nothing is left behind then.
bool createFrameTarget(int width, int height, int colourBits, int depthBits);
bool frameTargetExists();

// Copies the frame into the window's back buffer of the given drawable size; the frame stays bound for drawing.
void presentFrameTarget(int drawableWidth, int drawableHeight);
// True on a software renderer: the picture is scaled without filtering, and the bands are blacked only after
// the window's size changes where the driver keeps its back buffer.
bool presentingCheaply();

// Where the frame lands in a window of the given size: the largest 4:3-keeping rectangle, centred.
struct PictureRect {
    int x, y, width, height;
};
PictureRect pictureRect(int frameWidth, int frameHeight, int drawableWidth, int drawableHeight);

// Forgets the objects; they end with the context.
void forgetFrameTarget();

// The size in pixels of the screen full-screen play would present on, when a display can be opened.
bool readScreenSize(int& width, int& height);
