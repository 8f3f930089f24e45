// The bytes handed to CreateDIBitmap: row strides, padding, channel order, and
// reads that stay inside the decoded pixels.

#include "imaging/picture_dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "picture_fixtures.h"

namespace {

// Every byte differs, so a byte taken from the wrong place shows.
std::vector<unsigned char> CountingPixels(size_t count) {
    std::vector<unsigned char> pixels(count);
    for (size_t i = 0; i < count; ++i) pixels[i] = static_cast<unsigned char>(i + 1);
    return pixels;
}

struct LayoutCase {
    int32_t width;
    int32_t components;
    size_t stride;
};

class PictureDibLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PictureDibLayout, RowsAreBlueGreenRedThenZerosUpToTheStride) {
    const LayoutCase layout = GetParam();
    const int32_t height = 2;
    const std::vector<unsigned char> source =
        CountingPixels(layout.width * height * layout.components);
    // A grey picture holds one byte per pixel: reading three would fault here.
    GuardedBytes pixels(source);
    ASSERT_NE(pixels.Data(), nullptr);
    const JpegPicture picture = {layout.width, height, layout.components, pixels.Data()};

    PictureDib dib;
    ASSERT_TRUE(MakePictureDib(picture, &dib));
    EXPECT_EQ(dib.stride, layout.stride);
    ASSERT_EQ(dib.rows.Size(), layout.stride * height);
    for (int32_t y = 0; y < height; ++y) {
        const unsigned char* row = dib.rows.Bytes() + y * layout.stride;
        for (int32_t x = 0; x < layout.width; ++x) {
            const unsigned char* from = &source[(y * layout.width + x) * layout.components];
            const bool grey = layout.components == 1;
            EXPECT_EQ(row[3 * x], from[grey ? 0 : 2]) << "blue of " << x << "," << y;
            EXPECT_EQ(row[3 * x + 1], from[grey ? 0 : 1]) << "green of " << x << "," << y;
            EXPECT_EQ(row[3 * x + 2], from[0]) << "red of " << x << "," << y;
        }
        for (size_t i = 3 * layout.width; i < layout.stride; ++i) {
            EXPECT_EQ(row[i], 0) << "padding byte " << i << " of row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, PictureDibLayout,
                         testing::Values(LayoutCase{3, 3, 12},  // 9 bytes and 3 of padding
                                         LayoutCase{4, 3, 12},  // no padding
                                         LayoutCase{5, 3, 16},  // 15 bytes and 1 of padding
                                         LayoutCase{3, 1, 12},  // grey: one byte in, three out
                                         LayoutCase{5, 1, 16}));

TEST(PictureDib, RefusesWhatItCannotShowWithoutTouchingThePixels) {
    struct Case {
        const char* what;
        int32_t width, height, components;
    };
    const Case cases[] = {
        {"CMYK", 2, 2, 4},
        {"two components", 2, 2, 2},
        {"no components", 2, 2, 0},
        {"no width", 0, 2, 3},
        {"negative height", 2, -2, 3},
        // 102540-byte rows: 4295092980 bytes, which wraps to 125684 in 32 bits.
        {"rows past 2 GB", 34179, 41887, 3},
    };
    // One byte before the guard: any read of a second pixel faults.
    GuardedBytes pixels({7});
    ASSERT_NE(pixels.Data(), nullptr);
    for (const Case& c : cases) {
        const JpegPicture picture = {c.width, c.height, c.components, pixels.Data()};
        PictureDib dib;
        EXPECT_FALSE(MakePictureDib(picture, &dib)) << c.what;
        EXPECT_FALSE(dib.rows) << c.what;
    }
    const JpegPicture noPixels = {2, 2, 3, nullptr};
    PictureDib dib;
    EXPECT_FALSE(MakePictureDib(noPixels, &dib));
    EXPECT_EQ(JpegPictureToBitmap(nullptr, nullptr), nullptr);
}

}  // namespace
