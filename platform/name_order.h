#pragma once
// Names in the order Explorer lists them: letters compared without their
// case, by the user's locale on Windows and by ASCII on the host.

#include <string>

// Below, at or above zero as a comes before, with or after b.
int CompareNamesIgnoringCase(const std::string& a, const std::string& b);
