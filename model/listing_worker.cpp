#include "model/listing_worker.h"

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/work_pool.h"

namespace {

// A folder of many entries looks at the cancel flag this often while it is
// listed, so that a cancel stops every thread at once.
constexpr uint32_t kEntriesBetweenCancelLooks = 1024;

}  // namespace

void ListingWorker::Run() {
    SharedFolder work;
    while (pool->Take(&work)) {
        TakeUpDescent(work.descent.get());
        EnumerateSubtree(work.folder);
        work = SharedFolder{};
    }
}

void ListingWorker::EnumerateSubtree(FolderNode* node) {
    if (cancelScan) return;
    ListFolder(node);
    node->TrimChildren();
    const int32_t count = node->ChildCount();
    if (count == 0) return;
    // Frames are named by index: sharing out work may grow the stack's block.
    const size_t mine = frames.size();
    frames.push_back(Frame{node, 0, count});
    while (frames[mine].next < frames[mine].end && !cancelScan) {
        const int32_t i = frames[mine].next++;
        if (pool->Hungry()) ShareOut();
        EnumerateSubtree(node->ChildAt(i));
    }
    frames.pop_back();
}

// The folder's own listing, as the scan on one thread reads it: file sizes into
// its figures, one blank child per subfolder. Kept out of line so that the
// listing's buffers are not on the stack while the descent recurses.
__attribute__((noinline)) void ListingWorker::ListFolder(FolderNode* node) {
    node->fileCount = 0;
    node->filesSize = 0.0;
    node->foldersSize = 0.0;
    FilePath full;
    FolderListing listing(node->path);
    uint32_t sinceLook = 0;
    while (listing.Next()) {
        if (++sinceLook == kEntriesBetweenCancelLooks) {
            sinceLook = 0;
            if (cancelScan) break;
        }
        if (!listing.IsFolder()) {
            double size = listing.Size();
            FileIdentity file;
            if (listing.IsLinkedFile(&file.device, &file.inode)) {
                size = linkedFiles->Count(file, node, size, &tally.laterSightings);
            }
            node->filesSize += size;
            node->fileCount += 1;
            bytes += size;
            files += 1;
        } else if (!listing.IsSelfOrParent()) {
            folders += 1;
            JoinChildPath(&full, node->path, listing.Name());
            FolderNode* child = node->AddChild(folderTemplate);
            child->path.Release();
            child->path.Assign(full.Text());
        }
    }
    tally.files.store(files, std::memory_order_relaxed);
    tally.folders.store(folders, std::memory_order_relaxed);
    tally.bytes.store(bytes, std::memory_order_relaxed);
}

void ListingWorker::ShareOut() {
    for (Frame& frame : frames) {
        if (frame.next >= frame.end) continue;
        // The copy is taken here, inside the frame's subtree, where its
        // folder is on this thread's descent.
        SharedDescent descent(CopyDescent(frame.folder->path.Text()), FreeDescentCopy);
        if (!descent) continue;
        for (int hungry = pool->HungryCount(); hungry > 0 && frame.next < frame.end; --hungry) {
            --frame.end;
            pool->Give(SharedFolder{frame.folder->ChildAt(frame.end), descent});
        }
        return;
    }
}
