// Pictures from the test program's own JPEG_RESOURCE entries (pictures.rc),
// as records and as bitmaps read back from GDI.

#include "imaging/jpeg_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "picture_fixtures.h"
#include "picture_ids.h"

namespace {

// Lets unique_ptr release a decoded picture through FreeJpegPicture.
struct PictureFreer {
    void operator()(JpegPicture* picture) const { FreeJpegPicture(picture); }
};
using OwnedPicture = std::unique_ptr<JpegPicture, PictureFreer>;

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// The About dialog asks with the screen's context; under Wine it needs no display.
class ScreenDc {
public:
    // Holds the screen's device context and releases it on destruction, but only if GetDC gave
    // one.
    ScreenDc() : dc(GetDC(nullptr)) {}
    ~ScreenDc() {
        if (dc != nullptr) ReleaseDC(nullptr, dc);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;

    HDC Get() const { return dc; }

private:
    HDC dc;
};

// JPEG is lossy, so a channel passes when it is within kJpegTolerance of the expected value.
bool Near(int actual, int expected) { return std::abs(actual - expected) <= kJpegTolerance; }

// Returns an AssertionResult, so a failure prints both the colour found and the colour expected.
testing::AssertionResult ColourNear(int red, int green, int blue, Rgb expected) {
    if (Near(red, expected.red) && Near(green, expected.green) && Near(blue, expected.blue)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got " << red << "," << green << "," << blue << " for " << expected.red << ","
           << expected.green << "," << expected.blue;
}

// Heap bytes in use over every heap of the process: GlobalAlloc, the C
// runtime and GDI each allocate from one of them.
uint64_t BusyHeapBytes() {
    uint64_t bytes = 0;
    HANDLE heaps[64];
    // At most 64 heaps are read. The loop also stops at 64 in case the count reported is larger
    // than that.
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i) {
        // Each heap is locked while it is walked so its entries cannot change mid-walk. A heap
        // that cannot be locked is skipped.
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            // Only entries in use count, so free blocks and heap overhead do not affect the total.
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

struct Shape {
    WORD id;
    int32_t width, height, components;  // width -1: the loader gives null
};

TEST(LoadJpegResource, GivesTheHeaderShapeOrNull) {
    // Grey pictures give 1 component and CMYK pictures give 4. Corrupt, truncated and absent
    // resources all give null.
    const Shape shapes[] = {
        {PICTURE_HALVES_W3, 3, 4, 3}, {PICTURE_HALVES_W4, 4, 4, 3},  {PICTURE_HALVES_W5, 5, 4, 3},
        {PICTURE_GREY, 4, 4, 1},      {PICTURE_CMYK, 4, 4, 4},       {PICTURE_NOISE, 32, 32, 3},
        {PICTURE_CORRUPT, -1, 0, 0},  {PICTURE_TRUNCATED, -1, 0, 0}, {PICTURE_ABSENT, -1, 0, 0},
    };
    for (const Shape& shape : shapes) {
        const OwnedPicture picture(LoadJpegResource(shape.id));
        if (shape.width < 0) {
            EXPECT_EQ(picture, nullptr) << "picture " << shape.id;
            continue;
        }
        ASSERT_NE(picture, nullptr) << "picture " << shape.id;
        EXPECT_EQ(picture->width, shape.width) << "picture " << shape.id;
        EXPECT_EQ(picture->height, shape.height) << "picture " << shape.id;
        EXPECT_EQ(picture->components, shape.components) << "picture " << shape.id;
        EXPECT_NE(picture->pixels, nullptr) << "picture " << shape.id;
    }
}

TEST(LoadJpegResource, ColourRowsAreRedGreenBlueTopRowFirst) {
    for (WORD id : {PICTURE_HALVES_W3, PICTURE_HALVES_W4, PICTURE_HALVES_W5}) {
        const OwnedPicture picture(LoadJpegResource(id));
        ASSERT_NE(picture, nullptr) << "picture " << id;
        ASSERT_EQ(picture->components, 3);
        for (int32_t y = 0; y < picture->height; ++y) {
            for (int32_t x = 0; x < picture->width; ++x) {
                // Pixels are packed rows of width × 3 bytes, with no padding, top row first, in
                // red, green, blue order.
                const unsigned char* pixel = picture->pixels + (y * picture->width + x) * 3;
                EXPECT_TRUE(ColourNear(pixel[0], pixel[1], pixel[2],
                                       y < picture->height / 2 ? kTopColour : kBottomColour))
                    << "picture " << id << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(JpegPictureAccessors, GiveTheFieldsOrMinusOneAndNullForNull) {
    EXPECT_EQ(JpegPictureWidth(nullptr), -1);
    EXPECT_EQ(JpegPictureHeight(nullptr), -1);
    EXPECT_EQ(JpegPicturePixels(nullptr), nullptr);
    // FreeJpegPicture accepts null.
    FreeJpegPicture(nullptr);

    const OwnedPicture picture(LoadJpegResource(PICTURE_HALVES_W5));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(JpegPictureWidth(picture.get()), 5);
    EXPECT_EQ(JpegPictureHeight(picture.get()), 4);
    // The pixels accessor returns the record's own pointer, not a copy.
    EXPECT_EQ(JpegPicturePixels(picture.get()), picture->pixels);
}

struct BitmapCase {
    WORD id;
    int32_t width;
    Rgb top, bottom;
};

class JpegBitmap : public testing::TestWithParam<BitmapCase> {};

// Read back as top-down 24-bit rows, the bitmap shows the picture upright and
// in its own colours, whatever the row padding.
TEST_P(JpegBitmap, ShowsTheTopHalfAboveTheBottomInTrueColours) {
    const BitmapCase c = GetParam();
    const int32_t height = 4;
    ScreenDc screen;
    ASSERT_NE(screen.Get(), nullptr);
    const OwnedBitmap bitmap(JpegResourceToBitmap(screen.Get(), c.id));
    ASSERT_NE(bitmap, nullptr);
    BITMAP shape{};
    ASSERT_NE(GetObjectA(bitmap.get(), sizeof(shape), &shape), 0);
    EXPECT_EQ(shape.bmWidth, c.width);
    EXPECT_EQ(shape.bmHeight, height);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = c.width;
    // A negative height asks GetDIBits for rows in top-down order, so row 0 is the picture's top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to 4 bytes. Widths 3 and 4 both give 12 bytes per row, and width 5 gives
    // 15 rounded up to 16.
    const size_t stride = (c.width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> rows(stride * height);
    // GetDIBits returns the number of lines copied, so anything other than 4 means the read-back
    // failed.
    ASSERT_EQ(GetDIBits(screen.Get(), bitmap.get(), 0, height, rows.data(), &info, DIB_RGB_COLORS),
              height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < c.width; ++x) {
            const unsigned char* pixel = &rows[y * stride + x * 3];
            // 24-bit DIB pixels are stored blue, green, red, so the bytes are passed to ColourNear
            // in reverse order.
            EXPECT_TRUE(ColourNear(pixel[2], pixel[1], pixel[0], y < height / 2 ? c.top : c.bottom))
                << "pixel " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, JpegBitmap,
    testing::Values(BitmapCase{PICTURE_HALVES_W3, 3, kTopColour, kBottomColour},
                    BitmapCase{PICTURE_HALVES_W4, 4, kTopColour, kBottomColour},
                    BitmapCase{PICTURE_HALVES_W5, 5, kTopColour, kBottomColour},
                    BitmapCase{PICTURE_GREY, 4, Rgb{kGreyTop, kGreyTop, kGreyTop},
                               Rgb{kGreyBottom, kGreyBottom, kGreyBottom}}));

TEST(JpegResourceToBitmap, GivesNullForWhatCannotBeShown) {
    ScreenDc screen;
    ASSERT_NE(screen.Get(), nullptr);
    // CMYK decodes to a record but still gives no bitmap.
    for (WORD id : {PICTURE_ABSENT, PICTURE_CORRUPT, PICTURE_TRUNCATED, PICTURE_CMYK}) {
        EXPECT_EQ(JpegResourceToBitmap(screen.Get(), id), nullptr) << "picture " << id;
    }
}

TEST(JpegResourceToBitmap, LeavesNothingBehindButTheBitmap) {
    ScreenDc screen;
    ASSERT_NE(screen.Get(), nullptr);
    const WORD ids[] = {PICTURE_HALVES_W5, PICTURE_GREY,      PICTURE_NOISE, PICTURE_CMYK,
                        PICTURE_CORRUPT,   PICTURE_TRUNCATED, PICTURE_ABSENT};
    auto makeAndDeleteAll = [&] {
        for (WORD id : ids) {
            if (HBITMAP bitmap = JpegResourceToBitmap(screen.Get(), id)) DeleteObject(bitmap);
        }
    };
    // The first round lets GDI and the runtimes set up what they keep.
    makeAndDeleteAll();

    // Wine keeps no count of GDI objects (GetGuiResources gives 0), Windows does.
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // A single bitmap must add no GDI objects once it is deleted.
    HBITMAP bitmap = JpegResourceToBitmap(screen.Get(), PICTURE_NOISE);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_TRUE(DeleteObject(bitmap));
    // GetObjectType gives 0 for a handle that no longer refers to an object.
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap outlived DeleteObject";
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);

    const uint64_t heapBefore = BusyHeapBytes();
    // Ten rounds over every resource, including the failing ones, must leave heap usage exactly
    // where it was.
    for (int round = 0; round < 10; ++round) makeAndDeleteAll();
    EXPECT_EQ(BusyHeapBytes(), heapBefore) << "decoding leaks on some path";
}

}  // namespace
