#pragma once
// Shared by the tests of the view window: a top-level window holding the map
// window over a document with its view, and the pictures read back as pixels.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "scan/disk_document.h"
#include "view/map_colours.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"
#include "view_test_support.h"

// A copy of a picture's pixels, taken through a DIB of our own.
class Pixels {
public:
    Pixels(HDC source, int width, int height)
        : width(width), height(height), bits(size_t(width) * height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* data = nullptr;
        HDC copyContext = CreateCompatibleDC(source);
        HBITMAP copy = CreateDIBSection(source, &info, DIB_RGB_COLORS, &data, nullptr, 0);
        HGDIOBJ previous = SelectObject(copyContext, copy);
        BitBlt(copyContext, 0, 0, width, height, source, 0, 0, SRCCOPY);
        GdiFlush();
        if (data) std::memcpy(bits.data(), data, bits.size() * sizeof bits[0]);
        SelectObject(copyContext, previous);
        DeleteDC(copyContext);
        DeleteObject(copy);
    }

    Rgb At(int x, int y) const {
        const uint32_t p = bits[size_t(y) * width + x];
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
    }
    bool IsBlack(int x, int y) const { return At(x, y) == kMapBackground; }
    bool AllBlack() const {
        for (uint32_t p : bits)
            if ((p & 0xFFFFFF) != 0) return false;
        return true;
    }
    // Pixels in the rectangle (right and bottom excluded) of none of the colours.
    int CountOther(int left, int top, int right, int bottom,
                   std::initializer_list<Rgb> colours) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                bool known = false;
                for (const Rgb& c : colours) known = known || At(x, y) == c;
                n += known ? 0 : 1;
            }
        return n;
    }
    int CountOf(int left, int top, int right, int bottom, const Rgb& colour) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    // The first row in the rectangle that holds a pixel of none of the colours; -1 for none.
    int FirstOtherRow(int left, int top, int right, int bottom,
                      std::initializer_list<Rgb> colours) const {
        for (int y = top; y < bottom; ++y)
            if (CountOther(left, y, right, y + 1, colours) > 0) return y;
        return -1;
    }
    int FirstOtherColumn(int left, int top, int right, int bottom,
                         std::initializer_list<Rgb> colours) const {
        for (int x = left; x < right; ++x)
            if (CountOther(x, top, x + 1, bottom, colours) > 0) return x;
        return -1;
    }
    bool operator==(const Pixels& o) const { return bits == o.bits; }

    const int width;
    const int height;

private:
    std::vector<uint32_t> bits;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "RGB(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

inline Rgb NodeFill(const FolderNode& node) {
    return FillColour(PathHash(node.path.Text(), node.path.Length()));
}

inline Pixels ReadPicture(HWND window, ViewPicture picture, int width = 1600, int height = 1200) {
    return Pixels(ViewPictureContext(window, picture), width, height);
}

// The window's client area as its own WM_PRINTCLIENT draws it, also where
// it lies off the screen.
inline Pixels PrintedClient(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    HDC shown = GetDC(window);
    HDC printed = CreateCompatibleDC(shown);
    HBITMAP bitmap = CreateCompatibleBitmap(shown, client.right, client.bottom);
    HGDIOBJ previous = SelectObject(printed, bitmap);
    PatBlt(printed, 0, 0, client.right, client.bottom, WHITENESS);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed), PRF_CLIENT);
    Pixels pixels(printed, client.right, client.bottom);
    SelectObject(printed, previous);
    DeleteObject(bitmap);
    DeleteDC(printed);
    ReleaseDC(window, shown);
    return pixels;
}

// The size of a picture's bitmap.
inline SIZE PictureSize(HWND window, ViewPicture picture) {
    BITMAP bitmap = {};
    GetObjectA(GetCurrentObject(ViewPictureContext(window, picture), OBJ_BITMAP), sizeof bitmap,
               &bitmap);
    return {bitmap.bmWidth, bitmap.bmHeight};
}

// The view window inside a top-level window, over a document whose view is
// 300 rows high.
class ViewWindowTest : public testing::Test {
protected:
    static constexpr char kParentClass[] = "VellumapViewTestParent";

    ViewWindowTest() {
        auto owned = std::make_unique<ZoomView>(&document);
        view = owned.get();
        document.AttachView(std::move(owned));
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = DefWindowProcA;
        parentClass.hInstance = GetModuleHandleA(nullptr);
        parentClass.lpszClassName = kParentClass;
        RegisterClassA(&parentClass);
        parent = CreateWindowExA(0, kParentClass, "Vellumap view test",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 820, 480, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        window = CreateViewWindow(parent, 0, 0, view);
        // 300 rows inside the map window's edge.
        view->Resize(800, 430 + 2 * GetSystemMetrics(SM_CYEDGE));
    }
    ~ViewWindowTest() override {
        DestroyViewWindow(window);
        DestroyWindow(parent);
        SetStatusSink(nullptr);
    }

    void SetUp() override {
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(window, nullptr);
    }

    // Sets the tree and fits it, as a completed scan does.
    FolderNode* Show(FolderNode* root) {
        document.SetRoot(root);
        view->Fit(root);
        return root;
    }

    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    DiskDocument document;
    ZoomView* view = nullptr;
    HWND parent = nullptr;
    HWND window = nullptr;
};
