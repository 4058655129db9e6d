// Stop requests are only recorded here; the window's event source and the recording loop turn them into
// their normal ends.
#include "platform/stop_signal.h"

#include <csignal>

static volatile sig_atomic_t pendingSignal = 0;

void noteStopSignal(int signal) {
    // Whoever presses Ctrl-C twice does not want to wait for the shutdown.
    if (pendingSignal && signal == SIGINT) quitAtOnce(128 + SIGINT);
    if (!pendingSignal) pendingSignal = signal;
}

int stopSignal() { return pendingSignal; }
int exitStatusAfterStop() { return pendingSignal ? 128 + pendingSignal : 0; }
