#pragma once
// Threads with a stack size of the caller's choosing (std::thread has no way
// to set one, and a deep folder tree recurses on it).

#include <cstddef>

using ThreadMain = void (*)(void* argument);

class ThreadHandle;

// Starts main(argument) on a new thread with a stack of stackBytes; null when
// the thread cannot be started.
ThreadHandle* StartThread(ThreadMain main, void* argument, size_t stackBytes);

// Waits for the thread to end and releases the handle.
void JoinThread(ThreadHandle* thread);

// Lets the thread end on its own and releases the handle.
void DetachThread(ThreadHandle* thread);
