#include "listing/listing_worker.h"

#include <utility>

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/folder_listing_into.h"
#include "model/node_array.h"
#include "model/partial_sums.h"

void ListingWorker::Run() {
    SharedWork work;
    while (pool->Take(&work)) {
        TakeUpDescent(work.descent.get());
        if (work.descent) {
            EnumerateChildren(work.folder, work.first, work.end, work.descent);
        } else {
            EnumerateSubtree(work.folder);
        }
        work = SharedWork{};
    }
}

void ListingWorker::EnumerateSubtree(FolderNode* node) {
    if (control->Cancelled()) return;
    if (const auto& seam = control->seams.beforeListing) {
        pool->WaitOutsideTree([&] { seam(node->path.Text()); });
    }
    // Between folders: the tree may be lent to the user-interface thread.
    pool->PausePoint();
    ListFolder(node);
    node->TrimChildren();
    MarkListed(node);
    if (node->ChildCount() > 0) EnumerateChildren(node, 0, node->ChildCount(), nullptr);
}

void ListingWorker::EnumerateChildren(FolderNode* node, int32_t first, int32_t end,
                                      SharedDescent descent) {
    // Frames are named by index: the stack's block grows as the descent does.
    const size_t mine = frames.size();
    frames.push_back(Frame{node, first, end, std::move(descent)});
    while (frames[mine].next < frames[mine].end && !control->Cancelled()) {
        const int32_t i = frames[mine].next++;
        if (pool->Hungry()) ShareOut();
        EnumerateSubtree(node->ChildAt(i));
    }
    frames.pop_back();
}

// A thread's counts go to its tally; linked files are counted once among all
// the threads.
class ListingWorker::TallySink {
public:
    // A folder of many entries looks at the cancel flag this often while it
    // is listed, so that a cancel stops every thread at once.
    static constexpr uint32_t kEntriesBetweenStopLooks = 1024;

    explicit TallySink(ListingWorker* worker) : worker(worker) {}

    double CountFile(const FolderListing& listing, FolderNode* node) {
        const double size = listing.Size();
        FileIdentity file{0, 0};
        const bool linked = listing.IsLinkedFile(&file.device, &file.inode) &&
                            (file.device != 0 || file.inode != 0);
        if (linked) return worker->CountLinkedFile(listing, node, file, size);
        if (worker->keepFiles) worker->tally.scanFiles.Add(listing, node->path, size, true);
        return size;
    }
    void CountFolder() { subfolders += 1; }
    void LinkNotEntered() { ++worker->tally.linksNotEntered; }
    bool StopListing() { return worker->control->Cancelled(); }

    int32_t subfolders = 0;

private:
    ListingWorker* worker;
};

// The folder's own listing, as the scan on one thread reads it; its counts
// are published once the folder is whole.
void ListingWorker::ListFolder(FolderNode* node) {
    node->fileCount = 0;
    node->filesSize = 0.0;
    node->foldersSize = 0.0;
    TallySink sink(this);
    if (!ListFolderInto(node, sink)) return;
    files += node->fileCount;
    folders += sink.subfolders;
    bytes += node->filesSize;
    tally.files.store(files, std::memory_order_relaxed);
    tally.folders.store(folders, std::memory_order_relaxed);
    tally.bytes.store(bytes, std::memory_order_relaxed);
}

double ListingWorker::CountLinkedFile(const FolderListing& listing, FolderNode* node,
                                      const FileIdentity& file, double size) {
    const uint64_t bytes = static_cast<uint64_t>(size);
    // Counted as the first name, as nearly every one is; taken back if not.
    FileTypes& types = tally.scanFiles.types;
    const FileTypes::Key type = keepFiles ? types.Add(listing.Name(), bytes) : 0;
    switch (linkedFiles->Count(file, node, size, LinkedTypeKey(number, type))) {
        case SharedLinkedFiles::Sight::First:
            if (keepFiles && tally.scanFiles.largest.Add(bytes, listing.LastWriteTime(), node->path,
                                                         listing.Name())) {
                LinkedPath entered{file, TextString()};
                JoinChildPath(&entered.path, node->path, listing.Name());
                tally.largestLinked.push_back(std::move(entered));
            }
            return size;
        case SharedLinkedFiles::Sight::Later:
            tally.laterSightings.push_back(LaterSighting{file, node, size, LinkedName{}});
            if (keepFiles) {
                tally.laterSightings.back().named =
                    LinkedName{TextString(listing.Name()), listing.LastWriteTime()};
            }
            break;
        case SharedLinkedFiles::Sight::AgainHere:
            break;
    }
    if (keepFiles) types.TakeBytes(types.ExtensionAt(type), bytes);
    return 0.0;
}

void ListingWorker::ShareOut() {
    for (Frame& frame : frames) {
        const int32_t waiting = frame.end - frame.next;
        if (waiting <= 0) continue;
        // Copied here, inside the frame's subtree, where its folder is on this
        // thread's descent; once per frame, however often it shares.
        if (!frame.descent) {
            frame.descent = SharedDescent(CopyDescent(frame.folder->path.Text()), FreeDescentCopy);
            if (!frame.descent) continue;
        }
        const int32_t given = (waiting + 1) / 2;
        frame.end -= given;
        pool->Give(SharedWork{frame.folder, frame.end, frame.end + given, frame.descent});
        return;
    }
}
