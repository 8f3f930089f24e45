#pragma once

#include <cstdarg>
#include <cstdio>

// The scan and the views report progress through this seam, so they build
// without the window that shows it (and natively on Linux). A sink is called
// on whichever thread writes, and must not wait for another thread.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void ShowText(int part, const char* text) = 0;
    // The last text of a scan: its completion or its cancel. A sink that
    // shows texts at its own pace shows this one without delay.
    virtual void ShowFinalText(int part, const char* text) { ShowText(part, text); }
    virtual void ShowScanning(bool scanning) = 0;
};

// Status texts are formatted into a buffer of this size, terminator included.
constexpr int kStatusTextBytes = 1028;

// MinGW's plain "printf" archetype checks against msvcrt, but the vsnprintf this
// program calls there is MinGW's C99 one; check formats against what runs.
#if defined(__MINGW_PRINTF_FORMAT)
#define VELLUMAP_STATUS_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define VELLUMAP_STATUS_PRINTF_FORMAT printf
#endif

// A status text or log line as it is formatted, terminator included.
using StatusText = char[kStatusTextBytes];

// Formats into the text; one longer than kStatusTextBytes - 1 is cut and ends
// in "...", since a silently shortened path would look like a real one.
void FormatStatusText(StatusText& text, const char* format, ...)
    __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 2, 3)));
void FormatStatusTextV(StatusText& text, const char* format, va_list args);

// Program-wide; null turns status output off. The sink must outlive every call
// that might still be running on another thread when it is replaced.
void SetStatusSink(StatusSink* sink);

// Returns 0 (and formats nothing) without a sink, else 1. A text longer than
// kStatusTextBytes - 1 is cut and ends in "...".
int SetStatusText(int part, const char* format, ...)
    __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 2, 3)));

// The last text of a scan, shown without delay by a sink that shows texts at
// its own pace; 0 without a sink, else 1.
int ShowFinalStatusText(int part, const char* text);

void SetScanControls(bool scanning);
