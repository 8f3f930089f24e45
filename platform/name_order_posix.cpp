/*
 * Orders names byte by byte with only ASCII A–Z folded to lower case, so every other byte, UTF-8
 * letters included, compares by its value.
 */
#include "platform/name_order.h"

namespace {

unsigned char Folded(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

int CompareNamesIgnoringCase(const std::string& a, const std::string& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const int difference = Folded(a[i]) - Folded(b[i]);
        if (difference != 0) return difference;
    }
    // When one name is a prefix of the other, the shorter comes first, e.g. "ab" before "abc".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
