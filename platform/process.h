// Helper programs started by the demo (ffmpeg for recordings, the box process): each runs in a process
// group of its own, optionally reading its standard input from a pipe of ours, and can be ended with
// everything it started.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChildProcess {
    intptr_t process = 0; // the process id, or its handle where the system gives handles
    intptr_t group = 0;   // where the system needs an object to end a process tree with
    intptr_t input = -1;  // the write end of the pipe to its standard input; -1 without one
};

// How startProcess finds args[0].
enum ProgramLookup {
    PROGRAM_ON_PATH, // by name, on PATH (and beside the demo where that is the custom)
    PROGRAM_SELF,    // the demo's own executable, whatever args[0] says
};

// Starts args[0] with args; with pipeInput its standard input is a pipe that writeToProcess fills.
// Signals are not blocked in the child, and a Ctrl-C at the terminal reaches the demo alone.
bool startProcess(const std::vector<std::string>& args, ProgramLookup lookup, bool pipeInput, ChildProcess& child);
// False once the child has stopped reading; a closed pipe never raises a signal in the demo.
bool writeToProcess(ChildProcess& child, const void* data, size_t size);
void closeProcessInput(ChildProcess& child);
// False while it runs; once it has ended, true with its exit status (-1 when it did not exit by itself),
// and it is reaped.
bool processEnded(ChildProcess& child, int& status);
int waitForProcess(ChildProcess& child); // its exit status, as processEnded gives it
// Ends it and everything it started, and reaps it.
void killProcess(ChildProcess& child);
bool programAvailable(const char* name);

// Called first thing in a helper process started with PROGRAM_SELF: it ends when the demo ends, however
// the demo ends (killed, crashed), instead of staying on screen.
void endWithParent();
