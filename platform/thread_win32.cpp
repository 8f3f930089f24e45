/*
 * Starts Windows threads with a chosen stack reservation, passing the entry function and argument
 * in a heap ThreadStart that RunThread copies and frees; the ThreadHandle owns the thread's
 * handle, which JoinThread or DetachThread closes.
 */
#include <windows.h>

#include "platform/thread.h"

class ThreadHandle {
public:
    HANDLE handle;
};

namespace {

struct ThreadStart {
    ThreadMain main;
    void* argument;
};

DWORD WINAPI RunThread(void* start) {
    const ThreadStart s = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    s.main(s.argument);
    return 0;
}

}  // namespace

ThreadHandle* StartThread(ThreadMain main, void* argument, size_t stackBytes) {
    auto* start = new ThreadStart{main, argument};
    // The size is the reserve, not the commit, so a large stack costs address
    // space only.
    HANDLE handle = CreateThread(nullptr, stackBytes, RunThread, start,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == nullptr) {
        // The thread never ran, so the start block is freed here instead of by RunThread.
        delete start;
        return nullptr;
    }
    return new ThreadHandle{handle};
}

void JoinThread(ThreadHandle* thread) {
    if (thread == nullptr) return;
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

void DetachThread(ThreadHandle* thread) {
    if (thread == nullptr) return;
    // Closing the handle does not stop the thread, which runs on to its own end.
    CloseHandle(thread->handle);
    delete thread;
}
