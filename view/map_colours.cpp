#include "view/map_colours.h"

uint32_t PathHash(const char* text, size_t length) {
    uint32_t a = 63689;
    const uint32_t b = 378551;
    uint32_t hash = 0;
    for (size_t i = length; i-- > 0;) {
        // Bytes of 0x80 and above add a negative amount, wrapping as unsigned.
        hash = hash * a +
               static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        a *= b;
    }
    return hash & 0x7FFFFFFFu;
}

Rgb FillColour(uint32_t hash) {
    return {static_cast<uint8_t>((hash & 0x7F) + 127),
            static_cast<uint8_t>(((hash >> 8) & 0x7F) + 127),
            static_cast<uint8_t>(((hash >> 16) & 0x7F) + 127)};
}
