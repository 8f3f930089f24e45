/*
 * Turns raw path bytes into well-formed UTF-8 by copying valid sequences and writing every other
 * byte, and '%' itself, as %XX in upper-case hex. DecodePathBytes reverses this, and it accepts
 * hex digits in either case.
 */
#include "saved/path_bytes_encoding.h"

#include <cstddef>

namespace {

bool Between(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at text (RFC 3629: no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0.
size_t SequenceLength(const unsigned char* text) {
    const unsigned char lead = text[0];
    if (lead < 0x80) return 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    size_t length;
    if (Between(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (Between(lead, 0xE0, 0xEF)) {
        length = 3;
        // After E0 the next byte must be A0 or above, which excludes overlong forms. After ED it
        // must be at most 9F, which excludes the surrogates D800 to DFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (Between(lead, 0xF0, 0xF4)) {
        length = 4;
        // F0 needs 90 or above to exclude overlong forms, and F4 allows at most 8F, so no code
        // point past U+10FFFF passes.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The text ends in a NUL, which no continuation byte matches.
    if (!Between(text[1], low, high)) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!Between(text[i], 0x80, 0xBF)) return 0;
    }
    return length;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string EncodePathBytes(const char* bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    while (*at != '\0') {
        // Escaping '%' keeps decoding unambiguous: a literal '%' is written as %25.
        const size_t length = *at == '%' ? 0 : SequenceLength(at);
        if (length > 0) {
            text.append(reinterpret_cast<const char*>(at), length);
            at += length;
        } else {
            text += '%';
            // A lone byte 0xE9 followed by an ASCII letter fails SequenceLength and becomes %E9,
            // high nibble first.
            text += kHex[*at >> 4];
            text += kHex[*at & 0x0F];
            ++at;
        }
    }
    return text;
}

bool DecodePathBytes(const std::string& text, std::string* bytes) {
    bytes->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char byte = text[i];
        if (byte == '%') {
            // Two characters must follow the '%'. For example "%4" (size 2) fails because 0+2 >=
            // 2.
            if (i + 2 >= text.size()) return false;
            const int high = HexValue(text[i + 1]);
            const int low = high < 0 ? -1 : HexValue(text[i + 2]);
            if (low < 0) return false;
            byte = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Refuses both a raw NUL and an escaped %00, so the result holds no embedded NUL.
        if (byte == '\0') return false;
        *bytes += byte;
    }
    return true;
}
