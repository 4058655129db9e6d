// Stop signals are only recorded here; the window's event source turns them into a quit request.
#include "platform/stop_signal.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

static volatile sig_atomic_t pendingSignal = 0;

static void onStopSignal(int signal) {
    // Whoever presses Ctrl-C twice does not want to wait for the shutdown.
    if (pendingSignal && signal == SIGINT) _exit(128 + SIGINT);
    if (!pendingSignal) pendingSignal = signal;
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in progress returns, so whoever waits sees the signal at once.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int stopSignal() { return pendingSignal; }
void clearStopSignal() { pendingSignal = 0; }
int exitStatusAfterStop() { return pendingSignal ? 128 + pendingSignal : 0; }
