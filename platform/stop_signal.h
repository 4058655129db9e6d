// Stop requests (Ctrl-C, termination, hang-up) end the demo through its normal shutdown in every mode, live
// play and recording alike, with exit status 128 + the signal's number; a second Ctrl-C ends it at once.
#pragma once

// Routes the system's stop requests to noteStopSignal.
void catchStopSignals();
int stopSignal();          // the signal that asked the demo to end, 0 when none has
int exitStatusAfterStop(); // 128 + the signal's number, 0 when no signal came

// The policy, called from the system's handler: records the first request.
void noteStopSignal(int signal);
// Ends the process at once; safe to call from a handler.
[[noreturn]] void quitAtOnce(int status);
