/*
 * Merges the two scans' kept types by extension through a map, adds one entry for the summed rest,
 * and sets each entry's change as after's bytes minus before's. It then drops the entries that
 * neither changed nor appeared or vanished, sorts the rest with ChangedMore and keeps the first
 * count.
 */
#include "saved/type_diff.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

bool ChangedMore(const TypeChange& a, const TypeChange& b) {
    const double x = std::fabs(a.change);
    const double y = std::fabs(b.change);
    if (x != y) return x > y;
    // On equal change a named type ranks before the rest.
    if (a.other != b.other) return b.other;  // the sum of the rest after a type
    return a.extension < b.extension;
}

}  // namespace

std::vector<TypeChange> DiffTypes(const TypeSummary& before, const TypeSummary& after,
                                  size_t count) {
    std::map<std::string, TypeChange> byExtension;
    for (const TypeTotal& type : before.kept) {
        TypeChange& change = byExtension[type.extension];
        change.extension = type.extension;
        change.before = true;
        change.beforeBytes = type.bytes;
    }
    for (const TypeTotal& type : after.kept) {
        TypeChange& change = byExtension[type.extension];
        change.extension = type.extension;
        change.after = true;
        change.afterBytes = type.bytes;
    }
    std::vector<TypeChange> changes;
    TypeChange other;
    other.other = true;
    // The rest counts as present only on a side that summed at least one type.
    other.before = before.otherTypes > 0;
    other.after = after.otherTypes > 0;
    other.beforeBytes = before.other.bytes;
    other.afterBytes = after.other.bytes;
    changes.push_back(other);
    for (auto& entry : byExtension) changes.push_back(std::move(entry.second));
    for (TypeChange& change : changes) {
        change.change =
            static_cast<double>(change.afterBytes) - static_cast<double>(change.beforeBytes);
    }
    // A type that appears or vanishes with zero bytes stays; the rest entry with no types on
    // either side and equal bytes is dropped.
    changes.erase(
        std::remove_if(changes.begin(), changes.end(),
                       [](const TypeChange& c) { return c.change == 0.0 && c.before == c.after; }),
        changes.end());
    std::sort(changes.begin(), changes.end(), ChangedMore);
    if (changes.size() > count) changes.resize(count);
    return changes;
}
