// Drawn frames read back for recordings: through pixel buffer objects where the driver has them, so a frame
// is copied out while the next one is drawn, else straight into memory. Rows come out top row first.
#pragma once
#include <cstddef>

// Needs the context current; frames of width x height are read as RGB from the window's back buffer, or from
// the off-screen frame where headless runs draw into it.
void startFrameReadback(int width, int height);
// Starts reading the frame just drawn; whenever that fills the frames in flight, take the oldest.
void readFrameBack();
bool readbackFull();
int framesInFlight();
// Copies the oldest frame in flight into height rows stride bytes apart, top row first, and forgets it;
// false when there was none or the driver could not hand it over.
bool takeFrame(unsigned char* rows, size_t stride);
void stopFrameReadback();
