// POSIX stop signals: SIGINT, SIGTERM and SIGHUP go to the shared policy.
#include <unistd.h>

#include <csignal>
#include <initializer_list>

#include "platform/stop_signal.h"

static void onStopSignal(int signal) { noteStopSignal(signal); }

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait in progress returns, so whoever waits sees the signal at once.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void quitAtOnce(int status) { _exit(status); }
