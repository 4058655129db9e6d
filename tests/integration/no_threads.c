// Preloaded into a demo under test: no thread can be started, as where a process limit has been reached.
// Only the demo itself is affected: the programs it starts do not inherit the preload.
#define _GNU_SOURCE
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>

__attribute__((constructor)) static void keepToThisProcess(void) { unsetenv("LD_PRELOAD"); }

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
    (void)thread;
    (void)attributes;
    (void)start;
    (void)argument;
    return EAGAIN;
}
