#pragma once
// The map's colours. A node's fill comes from a hash of its path, so a folder
// keeps its colour across scans, zoom levels and depths.

#include <cstddef>
#include <cstdint>

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    bool operator==(const Rgb& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

constexpr Rgb kMapBackground = {0, 0, 0};
constexpr Rgb kFolderFrame = {110, 80, 70};
constexpr Rgb kItemFrame = {80, 113, 70};  // files and the computer root
constexpr Rgb kNodeLabelText = {50, 0, 0};
constexpr Rgb kHoverLabelText = {1, 1, 1};
constexpr Rgb kHoverLabelBackground = {254, 254, 254};
// The words on the empty map before the first scan: light on its black.
constexpr Rgb kGuideText = {200, 200, 200};
// An error line across the top of the map: white on dark red, unlike any fill.
constexpr Rgb kNoticeText = {255, 255, 255};
constexpr Rgb kNoticeBackground = {160, 0, 0};
// The label picture's transparent key. Pure black, so the near-black label
// text stays visible while the rest of the label area vanishes.
constexpr Rgb kLabelKey = {0, 0, 0};

// Bytes from the last to the first, each taken as a signed value; never
// negative.
uint32_t PathHash(const char* text, size_t length);

// Each channel from 127 to 254, from the low seven bits of the hash's bytes.
Rgb FillColour(uint32_t hash);
