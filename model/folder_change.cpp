/*
 * Applies a change in one folder's own files to a scanned tree without listing it again. The
 * folder's node is reached along the chain of nodes from the root whose paths contain it. The old
 * and new listings, both sorted by name, are merged into a delta of bytes and file count. The
 * delta goes into the folder's file sums, the scan totals and each ancestor's folder sum, and each
 * changed file is noted in or removed from the types and largest files. The folder's file nodes
 * are then rebuilt and the tree is sorted again.
 */
#include "model/folder_change.h"

#include <algorithm>
#include <cstring>

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/folder_files.h"
#include "model/layout.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether path lies in or below the folder: the folder's text, then a
// separator (or the folder's own trailing one), or nothing more.
bool IsAtOrBelow(const TextString& path, const TextString& folder) {
    // The comparison is byte-wise, so case counts. For folder "C:\a", the path "C:\ab" fails at
    // the 'b', and "C:\a\b" passes. For folder "C:\" with its trailing separator, "C:\x" passes.
    const uint32_t length = folder.Length();
    if (length == 0 || path.Length() < length) return false;
    if (std::memcmp(path.Text(), folder.Text(), length) != 0) return false;
    return path.Length() == length || IsSeparator(path.Text()[length]) ||
           IsSeparator(folder.Text()[length - 1]);
}

}  // namespace

std::vector<FolderNode*> FolderChain(FolderNode* root, const TextString& folder) {
    std::vector<FolderNode*> chain;
    FolderNode* node = root;
    while (node != nullptr && IsAtOrBelow(folder, node->path)) {
        chain.push_back(node);
        // Equal length after IsAtOrBelow means the same text: this is the folder itself.
        if (node->path.Length() == folder.Length()) return chain;
        FolderNode* next = nullptr;
        for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
            // Only the first child whose path contains the folder is followed.
            if (child->Kind() != NodeKind::File && IsAtOrBelow(folder, child->path)) {
                next = child;
                break;
            }
        }
        node = next;
    }
    // Empty when no node along the way has exactly the folder's path.
    return {};
}

namespace {

bool ByName(const ListedFile& a, const ListedFile& b) { return a.name < b.name; }

// What one listed file adds to (sign 1) or takes from (sign -1) the tree.
struct FolderDelta {
    FolderNode* folder;
    ScanTotals* totals;
    double bytes = 0.0;
    int32_t files = 0;

    // counted is false for a file that changed in place: it is still one file.
    void Add(const ListedFile& file, bool counted) {
        bytes += static_cast<double>(file.bytes);
        if (counted) files += 1;
        totals->files.types.Add(file.name.c_str(), file.bytes);
        totals->files.largest.Add(file.bytes, file.modified, folder->path, file.name.c_str());
    }
    void Remove(const ListedFile& file, bool counted) {
        TextString path;
        // Largest files are dropped by full path, which is joined here from the folder and the
        // name.
        JoinChildPath(&path, folder->path, file.name.c_str());
        bytes -= static_cast<double>(file.bytes);
        if (counted) files -= 1;
        totals->files.types.Remove(file.name.c_str(), file.bytes);
        totals->files.largest.Remove(path);
    }
};

}  // namespace

std::vector<ListedFile> ListOwnFiles(const TextString& folder) {
    std::vector<ListedFile> files;
    FolderListing listing(folder);
    while (listing.Next()) {
        if (listing.IsFolder()) continue;
        files.push_back(
            {listing.Name(), static_cast<uint64_t>(listing.Size()), listing.LastWriteTime()});
    }
    std::sort(files.begin(), files.end(), ByName);
    return files;
}

FolderNode* FindFolder(FolderNode* root, const TextString& folder) {
    std::vector<FolderNode*> chain = FolderChain(root, folder);
    return chain.empty() ? nullptr : chain.back();
}

bool ApplyFolderChange(FolderNode* root, const TextString& folder,
                       const std::vector<ListedFile>& before, const std::vector<ListedFile>& after,
                       ScanTotals* totals) {
    std::vector<FolderNode*> chain = FolderChain(root, folder);
    if (chain.empty()) return false;
    FolderDelta delta{chain.back(), totals};
    // Both listings are sorted by name: one merge pass finds what went, came
    // and changed.
    size_t b = 0, a = 0;
    while (b < before.size() || a < after.size()) {
        // A name only in the old listing was removed, and one only in the new listing was added.
        if (a == after.size() || (b < before.size() && before[b].name < after[a].name)) {
            delta.Remove(before[b++], true);
        } else if (b == before.size() || after[a].name < before[b].name) {
            delta.Add(after[a++], true);
        } else {
            // A file under the same name is swapped only when its size or write time differs.
            if (before[b].bytes != after[a].bytes || before[b].modified != after[a].modified) {
                delta.Remove(before[b], false);
                delta.Add(after[a], false);
            }
            ++a;
            ++b;
        }
    }
    FolderNode* changed = chain.back();
    // Clamped at zero, so the sums never go negative when the delta overshoots them.
    changed->filesSize = std::max(0.0, changed->filesSize + delta.bytes);
    changed->fileCount = std::max(0, changed->fileCount + delta.files);
    totals->totalFiles = std::max(0, totals->totalFiles + delta.files);
    // The last entry is the changed folder, whose own files are in filesSize. Every entry above it
    // holds the change inside foldersSize.
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->foldersSize = std::max(0.0, chain[i]->foldersSize + delta.bytes);
    }

    // The folder's file nodes are listed again, within its new span.
    const bool shown = changed->filesShown;
    CollapseFiles(*changed);
    // Sorted again from the root, since sizes changed in every folder of the chain.
    root->Walk(SortChildren, WalkOrder::ParentsFirst);
    // Files are shown again only if they were shown before.
    if (shown) ShowFiles(*changed);
    return true;
}
