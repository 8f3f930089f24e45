/*
 * Starts pthreads with a chosen stack size. The entry function and argument reach the new thread
 * in a heap ThreadStart that RunThread copies and frees before calling main, and the ThreadHandle
 * holds only the pthread id, freed by JoinThread or DetachThread.
 */
#include <pthread.h>

#include <climits>

#include "platform/thread.h"

class ThreadHandle {
public:
    pthread_t id;
};

namespace {

struct ThreadStart {
    ThreadMain main;
    void* argument;
};

void* RunThread(void* start) {
    // The start block is freed before main runs, so a thread that never returns holds no memory
    // for it.
    const ThreadStart s = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    s.main(s.argument);
    return nullptr;
}

}  // namespace

ThreadHandle* StartThread(ThreadMain main, void* argument, size_t stackBytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return nullptr;
    // Smaller sizes make pthread_attr_setstacksize fail, so they are raised to the minimum.
    if (stackBytes < static_cast<size_t>(PTHREAD_STACK_MIN)) stackBytes = PTHREAD_STACK_MIN;
    pthread_attr_setstacksize(&attributes, stackBytes);
    auto* start = new ThreadStart{main, argument};
    auto* thread = new ThreadHandle;
    const bool started = pthread_create(&thread->id, &attributes, RunThread, start) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
        delete start;
        delete thread;
        return nullptr;
    }
    return thread;
}

void JoinThread(ThreadHandle* thread) {
    if (thread == nullptr) return;
    pthread_join(thread->id, nullptr);
    delete thread;
}

void DetachThread(ThreadHandle* thread) {
    if (thread == nullptr) return;
    pthread_detach(thread->id);
    delete thread;
}
