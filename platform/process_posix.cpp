// POSIX helper processes: posix_spawn into a process group of its own, a pipe to its standard input.
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

extern char** environ;

// The most an unprivileged process may ask for by default.
static const int PIPE_BYTES = 1 << 20;

static int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

bool startProcess(const std::vector<std::string>& args, ProgramLookup lookup, bool pipeInput, ChildProcess& child) {
    int fds[2] = {-1, -1};
    // Close-on-exec: no other child inherits the write end and keeps the pipe open behind our back.
    if (pipeInput && pipe2(fds, O_CLOEXEC) != 0) return false;
    // A recorded frame goes through in a few large writes instead of many 64 KiB ones, each waking the reader.
    if (pipeInput) fcntl(fds[1], F_SETPIPE_SZ, PIPE_BYTES);
    // A reader that went away then shows as a failed write, not as a signal that kills the demo.
    if (pipeInput) std::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeInput) posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // A group of its own keeps Ctrl-C at the terminal away from it: the demo decides how it ends. The
    // child starts with no signal blocked and the default actions, whatever the demo does with them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = lookup == PROGRAM_SELF
                      ? posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv.data(), environ)
                      : posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipeInput) close(fds[0]);
    if (spawned != 0) {
        if (pipeInput) close(fds[1]);
        return false;
    }
    child.process = pid;
    child.input = pipeInput ? fds[1] : -1;
    return true;
}

bool writeToProcess(ChildProcess& child, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(static_cast<int>(child.input), bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void closeProcessInput(ChildProcess& child) {
    if (child.input < 0) return;
    close(static_cast<int>(child.input));
    child.input = -1;
}

bool processEnded(ChildProcess& child, int& status) {
    int raw = 0;
    pid_t done = waitpid(static_cast<pid_t>(child.process), &raw, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return false;
    status = done < 0 ? -1 : exitStatus(raw);
    return true;
}

int waitForProcess(ChildProcess& child) {
    int raw = 0;
    pid_t done;
    while ((done = waitpid(static_cast<pid_t>(child.process), &raw, 0)) < 0 && errno == EINTR) {}
    return done < 0 ? -1 : exitStatus(raw);
}

void killProcess(ChildProcess& child) {
    closeProcessInput(child);
    kill(-static_cast<pid_t>(child.process), SIGKILL);
    waitForProcess(child);
}

bool programAvailable(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A parent-death signal reaches this process only, not what it forked (SDL draws its box in a child): a
// helper leading its own group takes the whole group with it.
static void endGroup(int) {
    if (getpgrp() == getpid()) kill(0, SIGKILL);
    _exit(1);
}

void endWithParent() {
    pid_t parent = getppid();
    std::signal(SIGTERM, endGroup);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The demo may have gone before the request was made.
    if (getppid() != parent) _exit(1);
}
