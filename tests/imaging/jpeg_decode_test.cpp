// Decoding from memory: streams that are cut short, damaged, lie about their
// lengths or their size come back as null, with every read inside the stream
// (each one ends at a page without access) and the process still running.

#include "imaging/jpeg_decode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "picture_fixtures.h"
#include "picture_ids.h"

namespace {

struct PictureFreer {
    void operator()(JpegPicture* picture) const { FreeJpegPicture(picture); }
};
using OwnedPicture = std::unique_ptr<JpegPicture, PictureFreer>;

OwnedPicture DecodeGuarded(const std::vector<unsigned char>& bytes) {
    GuardedBytes guarded(bytes);
    if (guarded.Data() == nullptr) {
        ADD_FAILURE() << "no guarded pages";
        return nullptr;
    }
    return OwnedPicture(DecodeJpeg(guarded.Data(), guarded.Size()));
}

// A baseline stream of one row of blocks, mid-grey, whose frame header claims
// `height` rows. Its Huffman tables hold one code each, "0" for a zero DC
// difference and "0" for end of block, so every block is two zero bits.
std::vector<unsigned char> GreyStrip(unsigned width, unsigned height) {
    std::vector<unsigned char> stream;
    auto put = [&stream](std::initializer_list<unsigned> values) {
        for (unsigned value : values) stream.push_back(static_cast<unsigned char>(value));
    };
    put({0xFF, 0xD8});            // start of image
    put({0xFF, 0xDB, 0, 67, 0});  // quantiser table 0: every step 1
    stream.insert(stream.end(), 64, 1);
    // Baseline frame: 8-bit samples, rows, columns.
    put({0xFF, 0xC0, 0, 17, 8, height >> 8, height & 0xFF, width >> 8, width & 0xFF});
    put({3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});  // three components, none subsampled
    put({0xFF, 0xC4, 0, 38});                      // DC table 0 and AC table 0
    for (unsigned tableClass : {0x00, 0x10}) {
        put({tableClass, 1});  // one code of length 1 ...
        stream.insert(stream.end(), 15, 0);
        put({0});  // ... for the symbol 0
    }
    put({0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0, 3, 0, 0, 63, 0});  // one scan of all three
    const size_t blocks = (width + 7) / 8 * 3;
    stream.insert(stream.end(), (blocks * 2 + 7) / 8, 0);
    put({0xFF, 0xD9});
    return stream;
}

std::vector<unsigned char> Prefix(const std::vector<unsigned char>& bytes, size_t length) {
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + length);
}

TEST(DecodeJpeg, WholeStreamEndingAtTheGuardDecodes) {
    const std::vector<unsigned char> bytes = ResourceBytes(PICTURE_HALVES_W5);
    ASSERT_FALSE(bytes.empty());
    const OwnedPicture picture = DecodeGuarded(bytes);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 5);
    EXPECT_EQ(picture->height, 4);
    EXPECT_EQ(picture->components, 3);
}

// Cuts inside the headers, the tables, the entropy-coded rows and the end marker.
TEST(DecodeJpeg, EveryStreamCutShortGivesNull) {
    for (WORD id : {PICTURE_HALVES_W5, PICTURE_NOISE}) {
        const std::vector<unsigned char> bytes = ResourceBytes(id);
        ASSERT_FALSE(bytes.empty()) << id;
        for (size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_EQ(DecodeGuarded(Prefix(bytes, length)), nullptr)
                << "picture " << id << " cut to " << length << " of " << bytes.size() << " bytes";
        }
    }
}

TEST(DecodeJpeg, DamagedBytesAnywhereGiveNullOrAWholePicture) {
    const std::vector<unsigned char> bytes = ResourceBytes(PICTURE_HALVES_W5);
    ASSERT_FALSE(bytes.empty());
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (unsigned char value : {0x00, 0xFF, bytes[at] ^ 0x55}) {
            std::vector<unsigned char> damaged = bytes;
            damaged[at] = value;
            const OwnedPicture picture = DecodeGuarded(damaged);
            if (picture != nullptr) {
                EXPECT_GT(picture->width, 0) << "byte " << at << " set to " << int{value};
                EXPECT_GT(picture->height, 0) << "byte " << at << " set to " << int{value};
                EXPECT_NE(picture->pixels, nullptr) << "byte " << at << " set to " << int{value};
            }
        }
    }
}

TEST(DecodeJpeg, SegmentLongerThanTheStreamIsSkippedOnlyToItsEnd) {
    // Start of image, then an APP1 segment claiming 16 KB of which 6 bytes follow.
    const std::vector<unsigned char> bytes = {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00,
                                              'E',  'x',  'i',  'f',  0,    0};
    EXPECT_EQ(DecodeGuarded(bytes), nullptr);
}

TEST(DecodeJpeg, PixelCountThatOverflows32BitsIsRefused) {
    // 34179 x 41887 x 3 is 2^32 + 23: a 32-bit product would allocate 23 bytes
    // and the first eight rows would be written far past them.
    const OwnedPicture strip = DecodeGuarded(GreyStrip(34179, 8));
    ASSERT_NE(strip, nullptr) << "the fixture is not a valid stream";
    EXPECT_EQ(strip->width, 34179);
    EXPECT_EQ(DecodeGuarded(GreyStrip(34179, 41887)), nullptr);
}

TEST(DecodeJpeg, NothingToDecodeGivesNull) {
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_EQ(DecodeJpeg(nullptr, 10), nullptr);
    EXPECT_EQ(DecodeJpeg(gif, 0), nullptr);
    EXPECT_EQ(DecodeGuarded(std::vector<unsigned char>(gif, gif + sizeof(gif))), nullptr);
}

}  // namespace
