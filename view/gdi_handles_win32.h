#pragma once
// Owners for GDI handles: each deletes its handle once, cannot be copied, and
// a selection puts the context's previous object back when it ends.

#include <windows.h>

#include <utility>

template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }

    Handle Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    void Reset() {
        if (handle) DeleteObject(handle);
        handle = nullptr;
    }

private:
    Handle handle = nullptr;
};

using OwnedBrush = GdiObject<HBRUSH>;
using OwnedBitmap = GdiObject<HBITMAP>;
using OwnedFont = GdiObject<HFONT>;

// Selects an object into a context for one scope.
class SelectedObject {
public:
    SelectedObject(HDC context, HGDIOBJ object)
        : context(context), previous(object ? SelectObject(context, object) : nullptr) {}
    ~SelectedObject() {
        if (previous) SelectObject(context, previous);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC context;
    HGDIOBJ previous;
};

// A window's drawing context for one scope.
class WindowContext {
public:
    explicit WindowContext(HWND window) : window(window), context(GetDC(window)) {}
    ~WindowContext() {
        if (context) ReleaseDC(window, context);
    }
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    HDC Get() const { return context; }

private:
    HWND window;
    HDC context;
};
