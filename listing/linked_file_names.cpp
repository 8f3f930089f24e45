#include "listing/linked_file_names.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/path_ops.h"

namespace {

// Threads number at most 64; the rest of the key is the place of the
// extension in the thread's FileTypes, which 64 MB of extensions fill.
constexpr uint32_t kKeyBits = 26;
constexpr size_t kMostWorkers = size_t{1} << (32 - kKeyBits);

}  // namespace

uint32_t LinkedTypeKey(size_t worker, FileTypes::Key key) {
    if (worker >= kMostWorkers || key >= (uint32_t{1} << kKeyBits)) return kNoLinkedType;
    // The last key of the last thread reads as kNoLinkedType: its bytes stay put.
    return static_cast<uint32_t>(worker << kKeyBits) | key;
}

void SettleLinkedNames(const std::vector<Recount>& recounts,
                       const std::vector<LaterSighting>& later,
                       const std::vector<ThreadFiles>& threads, ScanFiles* files) {
    if (recounts.empty()) return;
    std::unordered_map<FileIdentity, const TextString*, FileIdentityHash> firstPaths;
    for (const Recount& recount : recounts) firstPaths.emplace(recount.file, nullptr);
    for (const ThreadFiles& thread : threads) {
        for (const LinkedPath& linked : *thread.largestLinked) {
            const auto at = firstPaths.find(linked.file);
            if (at != firstPaths.end()) at->second = &linked.path;
        }
    }
    for (const Recount& recount : recounts) {
        const LinkedName& named = later[recount.counting].named;
        const uint64_t bytes = static_cast<uint64_t>(recount.size);
        if (recount.firstType != kNoLinkedType) {
            const size_t worker = recount.firstType >> kKeyBits;
            const FileTypes::Key key = recount.firstType & ((uint32_t{1} << kKeyBits) - 1);
            if (worker < threads.size()) {
                files->types.TakeBytes(threads[worker].types->ExtensionAt(key),
                                       static_cast<uint64_t>(recount.firstSize));
                files->types.AddBytes(ExtensionOf(named.name.Text()).c_str(), bytes);
            }
        }
        LargeFile moved;
        moved.bytes = bytes;
        moved.modified = named.modified;
        FilePath path;
        JoinChildPath(&path, recount.folder->path, named.name.Text());
        moved.path = TextString(path.Text());
        // The first name, where it was kept, gives its place to this one: as
        // large, unless the listings gave the names different sizes.
        const TextString* first = firstPaths[recount.file];
        if (first != nullptr) {
            files->largest.Replace(*first, std::move(moved));
        } else {
            files->largest.Add(std::move(moved));
        }
    }
}
