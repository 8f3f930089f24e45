#pragma once
// The sizes of the scans completed in this run, by path: the best guess of
// what a new scan of the same path will find.

#include <string>
#include <vector>

#include "foundation/text_string.h"

class KnownSizes {
public:
    // A later scan of the same path replaces the earlier figure.
    void Remember(const TextString& path, double bytes);
    // False when no scan of the path has completed.
    bool Find(const TextString& path, double* bytes) const;

private:
    struct Entry {
        std::string path;
        double bytes;
    };
    std::vector<Entry> entries;
};
