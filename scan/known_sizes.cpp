/*
 * Keeps the sizes in a flat list searched linearly by exact path text, so each path holds at most
 * one entry and every lookup is one pass.
 */
#include "scan/known_sizes.h"

void KnownSizes::Remember(const TextString& path, double bytes) {
    for (Entry& entry : entries) {
        if (entry.path == path.Text()) {
            entry.bytes = bytes;
            return;
        }
    }
    entries.push_back({path.Text(), bytes});
}

bool KnownSizes::Find(const TextString& path, double* bytes) const {
    for (const Entry& entry : entries) {
        if (entry.path == path.Text()) {
            *bytes = entry.bytes;
            return true;
        }
    }
    return false;
}
