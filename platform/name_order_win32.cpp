#include <windows.h>

#include "platform/name_order.h"

int CompareNamesIgnoringCase(const std::string& a, const std::string& b) {
    const int order =
        CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                       b.data(), static_cast<int>(b.size()));
    // Zero is a failure (a length past int), not an order: the plain call then.
    if (order == 0) return lstrcmpiA(a.c_str(), b.c_str());
    return order - CSTR_EQUAL;
}
