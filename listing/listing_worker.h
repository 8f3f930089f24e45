#pragma once
// One listing thread of a parallel scan and what it counts by itself.

#include <atomic>
#include <cstdint>
#include <vector>

#include "files/scan_files.h"
#include "listing/linked_file_names.h"
#include "listing/shared_linked_files.h"
#include "listing/work_pool.h"
#include "model/folder_node.h"
#include "model/scan_control.h"

// A listing thread's own figures. The thread publishes its counters after
// each folder, for the scan thread's progress; the rest is read once every
// thread has stopped, and merged in worker order, so that any state added
// here (a per-file observer, say) is merged the same way each time.
struct WorkerTally {
    std::atomic<int32_t> files{0};
    std::atomic<int32_t> folders{0};
    std::atomic<double> bytes{0.0};  // counted so far: linked files once
    int32_t linksNotEntered = 0;
    std::vector<LaterSighting> laterSightings;
    ScanFiles scanFiles;                    // its files' part of the largest files and types
    std::vector<LinkedPath> largestLinked;  // linked files it counted that entered its largest
};

class ListingWorker {
public:
    // number: the thread's place among the scan's listing threads.
    ListingWorker(size_t number, WorkPool* pool, const ScanControl* control,
                  SharedLinkedFiles* linkedFiles, bool keepFiles)
        : number(number),
          pool(pool),
          control(control),
          linkedFiles(linkedFiles),
          keepFiles(keepFiles) {}

    // Takes folders from the pool and enumerates each one's subtree until the
    // pool has none left or the scan is cancelled.
    void Run();

    WorkerTally tally;

private:
    // A folder whose children are being enumerated: [next, end) are still
    // to come; those from end on were handed to other threads.
    struct Frame {
        FolderNode* folder;
        int32_t next;
        int32_t end;
        SharedDescent descent;  // down to the folder, made when first shared
    };

    void EnumerateSubtree(FolderNode* node);
    // The children [first, end) of a listed folder; descent, when known, is
    // a copy of the descent down to it.
    void EnumerateChildren(FolderNode* node, int32_t first, int32_t end, SharedDescent descent);
    // Where this thread counts a folder's listing (model/folder_listing_into.h).
    class TallySink;
    void ListFolder(FolderNode* node);
    // The bytes a file of several names adds to node: its size the first
    // time any thread meets it, else 0.
    double CountLinkedFile(const FolderListing& listing, FolderNode* node, const FileIdentity& file,
                           double size);
    // Hands the second half of the children still waiting in the shallowest
    // frame that has any to a hungry thread: the largest piece, from the end
    // of the order a scan on one thread keeps.
    void ShareOut();

    size_t number;
    WorkPool* pool;
    const ScanControl* control;
    SharedLinkedFiles* linkedFiles;
    bool keepFiles;
    std::vector<Frame> frames;
    int32_t files = 0;
    int32_t folders = 0;
    double bytes = 0.0;
};
