// Windows helper processes: CreateProcessW into a job object of its own, which ends the child and all it
// started when it is killed or when the demo ends however it ends; a pipe to its standard input.
#include "platform/process.h"

#include <windows.h>

#include <io.h>

#include <cstdio>

#include "platform/command_line.h"
#include "platform/system.h"
#include "platform/utf16_windows.h"

// A program by name: beside the demo first, then in the system's folders, the current folder and PATH.
static std::wstring findProgram(const std::string& name) {
    std::wstring wideName = toWide(name);
    std::wstring found(MAX_PATH, L'\0');
    DWORD length =
        SearchPathW(nullptr, wideName.c_str(), L".exe", static_cast<DWORD>(found.size()), found.data(), nullptr);
    if (length >= found.size()) {
        found.resize(length);
        length = SearchPathW(nullptr, wideName.c_str(), L".exe", length, found.data(), nullptr);
    }
    found.resize(length < found.size() ? length : 0);
    return found;
}

// An inheritable copy of one of our standard streams for the child; null when we have none (a GUI program
// started without a console has no descriptor behind them).
static HANDLE inheritableStream(FILE* stream) {
    int descriptor = _fileno(stream);
    HANDLE own = descriptor >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)) : INVALID_HANDLE_VALUE;
    HANDLE copy = nullptr;
    if (own == INVALID_HANDLE_VALUE || own == nullptr ||
        !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

static HANDLE killingJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

// The child inherits exactly its three standard handles, and nothing else of ours: another child holding
// the pipe's write end would keep the encoder waiting for more input.
static bool createWithHandles(const std::wstring& program, std::wstring& line, DWORD flags, HANDLE input,
                              PROCESS_INFORMATION& started) {
    HANDLE handles[3] = {input, inheritableStream(stdout), inheritableStream(stderr)};
    HANDLE inherited[3];
    DWORD count = 0;
    for (HANDLE handle : handles)
        if (handle) inherited[count++] = handle;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributeBlock(size);
    auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBlock.data());
    STARTUPINFOEXW info{};
    info.StartupInfo.cb = sizeof info;
    info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info.StartupInfo.hStdInput = handles[0];
    info.StartupInfo.hStdOutput = handles[1];
    info.StartupInfo.hStdError = handles[2];
    bool created = InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
                   UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                             count * sizeof(HANDLE), nullptr, nullptr);
    if (created) {
        info.lpAttributeList = attributes;
        created = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                 flags | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &info.StartupInfo, &started);
        DeleteProcThreadAttributeList(attributes);
    }
    for (HANDLE handle : {handles[1], handles[2]})
        if (handle) CloseHandle(handle);
    return created;
}

bool startProcess(const std::vector<std::string>& args, ProgramLookup lookup, bool pipeInput, ChildProcess& child) {
    std::wstring program = lookup == PROGRAM_SELF ? toWide(executablePath()) : findProgram(args[0]);
    if (program.empty()) return false;
    std::wstring line = toWide(windowsCommandLine(args));
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (pipeInput && (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0) ||
                      !SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0))) {
        if (readEnd) CloseHandle(readEnd);
        if (writeEnd) CloseHandle(writeEnd);
        return false;
    }
    HANDLE job = killingJob();
    // A group of its own keeps the console's Ctrl-C away from it: the demo decides how it ends. Started
    // from no console, it gets none either, rather than a console window popping up over the demo.
    DWORD flags = CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | (GetConsoleWindow() ? 0 : CREATE_NO_WINDOW);
    PROCESS_INFORMATION started{};
    STARTUPINFOW plain{};
    plain.cb = sizeof plain;
    bool created = job && (pipeInput ? createWithHandles(program, line, flags, readEnd, started)
                                     : CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags,
                                                      nullptr, nullptr, &plain, &started));
    if (readEnd) CloseHandle(readEnd);
    // It runs only once it is in the job, so nothing it starts escapes it.
    if (created && !AssignProcessToJobObject(job, started.hProcess)) {
        TerminateProcess(started.hProcess, 1);
        CloseHandle(started.hProcess);
        CloseHandle(started.hThread);
        created = false;
    }
    if (!created) {
        if (writeEnd) CloseHandle(writeEnd);
        if (job) CloseHandle(job);
        return false;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    child.process = reinterpret_cast<intptr_t>(started.hProcess);
    child.group = reinterpret_cast<intptr_t>(job);
    child.input = pipeInput ? reinterpret_cast<intptr_t>(writeEnd) : -1;
    return true;
}

bool writeToProcess(ChildProcess& child, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    HANDLE input = reinterpret_cast<HANDLE>(child.input);
    while (size > 0) {
        DWORD chunk = size > 1u << 30 ? 1u << 30 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(input, bytes, chunk, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

void closeProcessInput(ChildProcess& child) {
    if (child.input == -1) return;
    CloseHandle(reinterpret_cast<HANDLE>(child.input));
    child.input = -1;
}

// Closing the job ends whatever the child left running.
static int reap(ChildProcess& child) {
    HANDLE process = reinterpret_cast<HANDLE>(child.process);
    DWORD code = 0;
    bool exited = GetExitCodeProcess(process, &code);
    CloseHandle(process);
    CloseHandle(reinterpret_cast<HANDLE>(child.group));
    child.process = child.group = 0;
    // A crash ends a process with its exception code (0xC0000005 and the like), not a status of its own.
    return exited && code < 0xC0000000 ? static_cast<int>(code) : -1;
}

bool processEnded(ChildProcess& child, int& status) {
    if (WaitForSingleObject(reinterpret_cast<HANDLE>(child.process), 0) == WAIT_TIMEOUT) return false;
    status = reap(child);
    return true;
}

int waitForProcess(ChildProcess& child) {
    WaitForSingleObject(reinterpret_cast<HANDLE>(child.process), INFINITE);
    return reap(child);
}

void killProcess(ChildProcess& child) {
    closeProcessInput(child);
    TerminateJobObject(reinterpret_cast<HANDLE>(child.group), 1);
    waitForProcess(child);
}

bool programAvailable(const char* name) { return !findProgram(name).empty(); }

// Nothing to do: the job the demo put the helper in ends it with the demo.
void endWithParent() {}
