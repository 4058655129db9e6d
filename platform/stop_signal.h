// SIGINT, SIGTERM and SIGHUP ask the demo to end through its normal shutdown; a second Ctrl-C ends it at once.
#pragma once

void catchStopSignals();
int stopSignal();           // the signal that asked the demo to end, 0 when none has
void clearStopSignal();     // for tests
int exitStatusAfterStop();  // 128 + the signal's number, 0 when no signal came
