#include "platform/descent_guard_win32.h"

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

bool DescentGuard::Enter(const std::string& folder) {
    // The folder lies in a level when the level's path is a prefix of its
    // path ending at a separator.
    while (depth > 0) {
        const Level& level = levels[depth - 1];
        const bool inside = folder.size() > level.length &&
                            (folder[level.length] == '\\' ||
                             (level.length > 0 && folder[level.length - 1] == '\\')) &&
                            Hash(folder, level.length) == level.hash;
        if (inside) break;
        --depth;
    }
    const bool below = depth > 0;
    if (depth == kMaxLevels) return below;  // deeper than any path: not watched
    const uint32_t volume = Volume();
    levels[depth] = Level{static_cast<uint32_t>(folder.size()), Hash(folder, folder.size()),
                          FolderIdentity{}, false};
    levels[depth].identity.volume = volume;
    ++depth;
    return below;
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
