/*
 * Picks the code page names are handed up in: a test's setting when it is nonzero, else the
 * process's ANSI code page.
 */
#include "platform/name_code_page_win32.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<unsigned> testCodePage{0};

}  // namespace

unsigned NameCodePage() {
    static const unsigned processCodePage = GetACP();
    // Relaxed order is enough, since only this one value is read and nothing else is published
    // with it.
    const unsigned forTest = testCodePage.load(std::memory_order_relaxed);
    return forTest != 0 ? forTest : processCodePage;
}

bool NamesAreUtf8() { return NameCodePage() == CP_UTF8; }

void SetNameCodePageForTest(unsigned codePage) {
    testCodePage.store(codePage, std::memory_order_relaxed);
}
