#pragma once
// Pixel sizes chosen for 96 dots per inch, drawn at a window's DPI: each is
// multiplied by DPI / 96 and rounded, so at 96 every size is the one chosen.

#include <cstdint>

class PixelScale {
public:
    static constexpr int kBaseDpi = 96;

    PixelScale() = default;
    // A DPI of zero or less (a failed query) counts as 96.
    explicit PixelScale(int dpi) : dpi(dpi > 0 ? dpi : kBaseDpi) {}

    int Dpi() const { return dpi; }
    // The size at this DPI, rounded half away from zero as MulDiv rounds.
    int operator()(int pixels) const {
        const int64_t product = static_cast<int64_t>(pixels) * dpi;
        const int64_t half = kBaseDpi / 2;
        return static_cast<int>(product >= 0 ? (product + half) / kBaseDpi
                                             : (product - half) / kBaseDpi);
    }

private:
    int dpi = kBaseDpi;
};
