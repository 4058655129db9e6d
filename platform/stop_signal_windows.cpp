// Windows stop requests: the console's Ctrl-C, Ctrl-Break, closing the console, logging off and shutting
// down go to the shared policy under the numbers a POSIX shell would report, so the exit statuses are the same.
#include <windows.h>

#include <csignal>
#include <cstdlib>

#include "platform/stop_signal.h"

// The console's own events have no signal numbers: closing it is the hang-up of a terminal, logging off and
// shutting down a termination; the C runtime numbers Ctrl-Break itself.
static const int HANG_UP = 1;

static int signalOf(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    case CTRL_CLOSE_EVENT: return HANG_UP;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: return SIGTERM;
    default: return 0;
    }
}

// Runs on a thread of its own. After a close, logoff or shutdown event Windows ends the process as soon as
// the handler returns, so it waits there for the normal shutdown to end the process (Windows allows a
// few seconds).
static BOOL WINAPI onConsoleEvent(DWORD event) {
    int signal = signalOf(event);
    if (!signal) return FALSE;
    noteStopSignal(signal);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

void catchStopSignals() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

void quitAtOnce(int status) { std::_Exit(status); }
