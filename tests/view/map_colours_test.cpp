// The fill colour of a node comes from its path alone.
#include "view/map_colours.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MapColoursTest, PathHashAndFill) {
    const struct {
        const char* path;
        uint32_t hash;
        Rgb fill;
    } cases[] = {
        {"", 0, {127, 127, 127}},
        {"abc", 1918063320u, {215, 209, 210}},
        {"a", 97, {224, 127, 127}},
        // Bytes of 0x80 and above count as negative: 0xE9 adds -23.
        {"\xE9", 0x7FFFFFE9u, {232, 254, 254}},
        {"a\xE9", 1678968232u, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const uint32_t hash = PathHash(c.path, std::strlen(c.path));
        EXPECT_EQ(hash, c.hash);
        EXPECT_LT(hash, 0x80000000u);
        if (c.fill.red != 0) {
            EXPECT_EQ(FillColour(hash), c.fill);
        }
    }
    // The length given counts, not a terminator: embedded bytes hash too.
    EXPECT_NE(PathHash("ab\0c", 4), PathHash("ab", 2));
}

TEST(MapColoursTest, EveryChannelStaysBetween127And254) {
    for (uint32_t hash : {0u, 0x7Fu, 0x80u, 0x7F7F7Fu, 0x7FFFFFFFu, 0x12345678u}) {
        const Rgb fill = FillColour(hash);
        for (uint8_t channel : {fill.red, fill.green, fill.blue}) {
            EXPECT_GE(channel, 127);
            EXPECT_LE(channel, 254);
        }
    }
}

}  // namespace
