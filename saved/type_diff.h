#pragma once
// What changed between two scans' files by type.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_types.h"

struct TypeChange {
    std::string extension;
    bool other = false;   // the types past the kept count, summed
    bool before = false;  // the type is in the old scan
    bool after = false;   // and in the new one
    uint64_t beforeBytes = 0;
    uint64_t afterBytes = 0;
    double change = 0.0;  // afterBytes - beforeBytes
};

// The count types whose bytes changed most, largest absolute change first,
// equal changes by extension; the summed rest ("other") ranks like a type.
std::vector<TypeChange> DiffTypes(const TypeSummary& before, const TypeSummary& after,
                                  size_t count);
