#pragma once
// One folder's listing read into its node, for the scan on one thread and for
// each listing thread of a parallel scan.

#include <cstdint>

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/folder_node.h"

// Reads the folder's own listing: file sizes into its figures, one blank child
// per subfolder. The sink says where the counts go, with inline members:
//   double CountFile(const FolderListing&, FolderNode*)  the bytes the file adds
//   void CountFolder()                                   a subfolder met
//   void LinkNotEntered()                                the folder is a link
//   static constexpr uint32_t kEntriesBetweenStopLooks   0: it never stops
//   bool StopListing()                                   looked at that often, if not 0
// A template rather than an interface: a call per file through a table
// would cost the scan its pace. Answers false when the sink stopped it; the
// folder is then left without children or files, whole or not at all.
// Kept out of line so that the listing's buffers are not on the stack while
// the descent recurses.
template <class Sink>
__attribute__((noinline)) bool ListFolderInto(FolderNode* node, Sink& sink) {
    FilePath full;
    FolderListing listing(node->path);
    if (LogRefusedFolder(node->path, listing.Refusal())) sink.LinkNotEntered();
    [[maybe_unused]] uint32_t sinceLook = 0;
    while (listing.Next()) {
        if constexpr (Sink::kEntriesBetweenStopLooks != 0) {
            if (++sinceLook == Sink::kEntriesBetweenStopLooks) {
                sinceLook = 0;
                if (sink.StopListing()) {
                    // Whole or not at all, as a cancel on one thread leaves folders.
                    node->ClearChildren();
                    node->fileCount = 0;
                    node->filesSize = 0.0;
                    return false;
                }
            }
        }
        if (!listing.IsFolder()) {
            node->filesSize += sink.CountFile(listing, node);
            node->fileCount += 1;
        } else if (!listing.IsSelfOrParent()) {
            sink.CountFolder();
            JoinChildPath(&full, node->path, listing.Name());
            FolderNode* child = node->AddChild(folderTemplate);
            child->path.Release();
            child->path.Assign(full.Text());
        }
    }
    return true;
}
