#include "platform/descent_guard_win32.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr uint64_t kHashStart = 1469598103934665603ull;
constexpr uint64_t kHashStep = 1099511628211ull;

uint64_t Hash(const std::string& text, size_t length) {
    uint64_t hash = kHashStart;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(text[i])) * kHashStep;
    return hash;
}

}  // namespace

static_assert(std::is_trivially_destructible<DescentGuard>::value, "see the header");

DescentGuard& DescentGuard::ThisThread() {
    thread_local DescentGuard guard;  // zero-filled: no descent yet
    return guard;
}

DescentGuard::Entry DescentGuard::Enter(const std::string& folder) {
    // The folder lies in a level when the level's path is a prefix of its
    // path ending at a separator. A drive's root is one folder written
    // either way ("D:" and "D:\"): not inside itself.
    while (depth > 0) {
        const Level& level = levels[depth - 1];
        const bool inside = folder.size() > level.length &&
                            ((folder[level.length] == '\\' && folder.size() > level.length + 1) ||
                             (level.length > 0 && folder[level.length - 1] == '\\')) &&
                            Hash(folder, level.length) == level.hash;
        if (inside) break;
        --depth;
    }
    Entry entry = Entry::Root;
    uint32_t nextLink = 0;
    if (depth > 0) {
        Level& parent = levels[depth - 1];
        nextLink = parent.firstLink + parent.linkCount;
        entry = parent.tooManyLinks ? Entry::BelowUnknown : Entry::Below;
        // Sorted once its listing is done, so that each of a wide folder's
        // children is looked up, not compared with every link beside it.
        if (!parent.linksSorted) {
            std::sort(links + parent.firstLink, links + nextLink);
            parent.linksSorted = true;
        }
        if (entry == Entry::Below && std::binary_search(links + parent.firstLink, links + nextLink,
                                                        Hash(folder, folder.size()))) {
            entry = Entry::BelowListedAsLink;
        }
    }
    if (depth == kMaxLevels) return entry;  // deeper than any path: not watched
    const uint32_t volume = Volume();
    levels[depth] = Level{static_cast<uint32_t>(folder.size()),
                          Hash(folder, folder.size()),
                          FolderIdentity{},
                          false,
                          false,
                          nextLink,
                          0,
                          true};
    levels[depth].identity.volume = volume;
    ++depth;
    return entry;
}

void DescentGuard::AddLink(const std::string& folder, const char* name) {
    if (depth == 0) return;
    Level& level = levels[depth - 1];
    // Only the folder entered last notes links: its children come later.
    // Another (a refresh lists on while it enumerates a new folder) can no
    // longer say, and its children are asked about one by one.
    if (level.length != folder.size() || level.hash != Hash(folder, folder.size())) {
        for (int i = depth - 1; i >= 0; --i) {
            if (levels[i].length == folder.size() &&
                levels[i].hash == Hash(folder, folder.size())) {
                levels[i].tooManyLinks = true;
            }
        }
        return;
    }
    const uint32_t at = level.firstLink + level.linkCount;
    if (at >= kMaxLinks) {
        level.tooManyLinks = true;
        return;
    }
    std::string path = folder;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += name;
    links[at] = Hash(path, path.size());
    ++level.linkCount;
    level.linksSorted = false;
}

bool DescentGuard::Identify(const FolderIdentity& identity) {
    if (depth == 0) return true;
    Level& last = levels[depth - 1];
    if (identity.fileId == 0 && identity.created == 0) {
        last.identity.volume = identity.volume;
        return true;
    }
    for (int i = 0; i + 1 < depth; ++i) {
        if (levels[i].identified && levels[i].identity == identity) {
            --depth;
            return false;
        }
    }
    last.identity = identity;
    last.identified = true;
    return true;
}

bool DescentGuard::CopyDownTo(const std::string& folder, DescentGuard* copy) const {
    const uint64_t hash = Hash(folder, folder.size());
    for (int i = depth - 1; i >= 0; --i) {
        if (levels[i].length != folder.size() || levels[i].hash != hash) continue;
        std::copy(levels, levels + i + 1, copy->levels);
        const uint32_t linkEnd = levels[i].firstLink + levels[i].linkCount;
        std::copy(links, links + linkEnd, copy->links);
        copy->depth = i + 1;
        return true;
    }
    return false;
}

void DescentGuard::TakeUp(const DescentGuard& copy) {
    // Only the levels and links in use: a copy is taken up for every piece of work.
    depth = copy.depth;
    if (depth == 0) return;
    std::copy(copy.levels, copy.levels + depth, levels);
    const Level& last = levels[depth - 1];
    std::copy(copy.links, copy.links + last.firstLink + last.linkCount, links);
}
