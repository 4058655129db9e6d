// The demo's lifetime: start-up, the message and frame loop, shutdown.
#pragma once
#include <cstdint>

extern bool doneFlag;  // the loop ends after the current iteration
extern bool pauseFlag; // nothing is drawn or presented while set
extern uint64_t framesPresented;

// One turn of the loop: one event, or the keys and one frame when the queue is empty.
void loopIteration();

// Drives the clock from the drawn frames: frame n of the run is shown at floor(n * 1000 / fps) ms,
// so a whole run plays as fast as the machine draws (headless runs, soak and leak checks).
void useFrameClock(int fps);

// At the end, print how many frames each scene presented and at what rate: what this machine really plays.
void reportFramesAtEnd();

// Window, scene and music; 0 when start-up failed (its message has been shown).
int startDemo();
// Shutdown in order; returns the exit status: 0 for every normal end, 128 + the signal's number after a stop signal.
int finishDemo();
// startDemo, the loop until done, finishDemo. A failed start-up exits 1.
int runDemo();
